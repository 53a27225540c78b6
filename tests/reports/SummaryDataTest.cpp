/*
 * Checks how report data is gathered from a document's search-result tables. FillDocument stores
 * the three worked-example pages for "red shoes" under its three engines. The tests then compare
 * what GatherSummaryData and GatherTableReportRows return against the document's site, title and
 * suggestion tables, read back cell by cell. A null table pointer and a small hand-built table
 * cover the edge cases.
 */
#include "../analysis/SyntheticPages.h"

#include "app/KovitaDoc.h"
#include "reports/PdfReports.h"
#include "reports/SummaryData.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Short helper so the tests can write UTF-8 literals as QString.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// A document whose current keyword "red shoes" has the three pages of the worked example.
void FillDocument(CKovitaDoc &document)
{
    const zvtest::WorkedPages pages = zvtest::WorkedExamplePages();
    // The keyword is selected before its results are stored, so it is the current keyword, which
    // GatherSummaryData reports.
    document.SelectKeyword(U("red shoes"));
    document.StoreKeywordResult(U("red shoes"), U("Google"), pages.google);
    document.StoreKeywordResult(U("red shoes"), U("Yahoo"), pages.yahoo);
    document.StoreKeywordResult(U("red shoes"), U("Bing"), pages.bing);
}

TEST(SummaryData, NothingWithoutTables)
{
    QString keyword = U("kept");
    QStringList words { U("kept") }, sites, titles;
    // With no tables the call fails and leaves its out-parameters untouched, which the "kept"
    // values below prove.
    EXPECT_FALSE(GatherSummaryData(nullptr, keyword, words, sites, titles));
    EXPECT_EQ(keyword, U("kept"));
    EXPECT_EQ(words, QStringList { U("kept") });
}

TEST(SummaryData, ListsFollowTheCompetitionTablesInTableOrder)
{
    CKovitaDoc document;
    FillDocument(document);
    const CSearchResultTableData &results = document.SearchResults();
    // More than a hundred site rows, so the lists are checked on a table of real size rather than
    // on a few rows.
    ASSERT_GT(results.SiteTable().GetRowCount(), 100);

    CSummaryData data;
    ASSERT_TRUE(GatherSummaryData(&document.SearchResults(), data));
    EXPECT_EQ(data.keyword, U("red shoes"));
    EXPECT_EQ(data.sites.size(), results.SiteTable().GetRowCount());
    EXPECT_EQ(data.titles.size(), results.TitleTable().GetRowCount());
    EXPECT_EQ(data.words.size(), results.SuggestionTable().GetRowCount());
    for (int row = 0; row < results.SiteTable().GetRowCount(); ++row)
        EXPECT_EQ(data.sites.at(row), results.SiteTable().GetText(row, U("Site")));
    for (int row = 0; row < results.TitleTable().GetRowCount(); ++row)
        EXPECT_EQ(data.titles.at(row), results.TitleTable().GetText(row, U("Title")));
    for (int row = 0; row < results.SuggestionTable().GetRowCount(); ++row)
        EXPECT_EQ(data.words.at(row), results.SuggestionTable().GetText(row, U("Keyword")));
}

TEST(SummaryData, TableRowsKeepStrengthQuartersAndRankBytes)
{
    CKovitaDoc document;
    FillDocument(document);
    const CPivotedTableData &sites = document.SearchResults().SiteTable();
    const CTableReportRows rows = GatherTableReportRows(sites, U("Site"));
    ASSERT_EQ(rows.Count(), sites.GetRowCount());
    for (int row = 0; row < sites.GetRowCount(); ++row) {
        EXPECT_EQ(rows.names.at(row), sites.GetText(row, U("Site")));
        // Each row keeps a quarter of the table's strength cell by integer division, so a cell of
        // 100 reports 25.
        EXPECT_EQ(rows.strengths.at(row), sites.GetValue(row, U("Strength")).ToInt64() / 4);
        EXPECT_EQ(rows.googleRanks.at(row), sites.GetValue(row, U("Google #")).ToInt64());
        EXPECT_EQ(rows.bingRanks.at(row), sites.GetValue(row, U("Bing #")).ToInt64());
    }
    EXPECT_EQ(rows.strengths.first(), 25);

    // Out-of-range values keep their low bits; missing cells are 0.
    CGenericTableData table;
    table.SetText(0, U("URL"), U("http://a.example/"));
    // Traced: 300 / 4 is 75, and only the low six bits survive, giving 75 & 63; rank 261 keeps its
    // low byte, 5.
    table.SetShort(0, U("Strength"), 300);
    table.SetLong(0, U("Google #"), 261);
    table.SetText(1, U("URL"), U("http://b.example/"));
    // A strength stored as the text "42" still reads as a number, 42 / 4 = 10. Row 1 has no Google
    // cell, so its rank is 0, and neither row has a Yahoo cell.
    table.SetText(1, U("Strength"), U("42"));
    const CTableReportRows odd = GatherTableReportRows(table, U("URL"));
    EXPECT_EQ(odd.strengths, (QList<int> { 75 & 63, 10 }));
    EXPECT_EQ(odd.googleRanks, (QList<int> { 5, 0 }));
    EXPECT_EQ(odd.yahooRanks, (QList<int> { 0, 0 }));
}

} // namespace
