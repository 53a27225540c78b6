/*
 * Tests the SERP statistics built from a site table that holds one "Site" text and up to three
 * engine rank bytes per row. The statistics count sites by domain suffix and by hyphens, and list
 * the sites ranked by all three engines. They come in two forms: the command text, a CRLF report
 * using one suffix list, and view rows using a longer suffix list. FillSites appends the rows,
 * BuildSerpStatistics counts them, and FormatSerpStatisticsText or SerpStatisticsRows presents the
 * result.
 */
#include "analysis/SerpStatistics.h"
#include "data/SearchResultTableData.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

struct SiteRow
{
    const char *site;
    int google; // 0: no cell
    int yahoo;
    int bing;
};

// Each row goes at the current row count, so repeated calls keep appending. Ranks are stored as
// bytes, and a zero rank leaves the engine's cell unset.
void FillSites(CGenericTableData &table, std::initializer_list<SiteRow> rows)
{
    for (const SiteRow &r : rows) {
        const int row = table.GetRowCount();
        table.SetText(row, U("Site"), U(r.site));
        if (r.google)
            table.SetByte(row, U("Google #"), quint8(r.google));
        if (r.yahoo)
            table.SetByte(row, U("Yahoo #"), quint8(r.yahoo));
        if (r.bing)
            table.SetByte(row, U("Bing #"), quint8(r.bing));
    }
}

} // namespace

TEST(SerpStatistics, EmptySiteTable)
{
    CSearchResultTableData results;
    results.SetCurrentKey(U("blue hats"));
    // Even an empty table lists every command suffix with zero and ends each line in CRLF. The
    // "Ranked in All Three SEs" section then names no site.
    EXPECT_EQ(SerpStatisticsCommandText(results),
        U("SERP Statistics For \"blue hats\"\r\n\r\nTotal Domains: 0\r\n\r\n"
          ".com Domains: 0\r\n.net Domains: 0\r\n.org Domains: 0\r\n.edu Domains: 0\r\n"
          ".biz Domains: 0\r\n.info Domains: 0\r\n.us Domains: 0\r\n.co.uk Domains: 0\r\n"
          "Other Domains: 0\r\n\r\n"
          "Domains with single hyphen: 0\r\nDomains with multiple hyphens: 0\r\n\r\n"
          "Ranked in All Three SEs: 0\r\n\r\n"));

    const SerpStatisticsView view = BuildSerpStatisticsView(results);
    // The 13 view rows are the nine view suffixes (rows 0 to 8, ending in ".gov"), "other", two
    // hyphen rows and "Total", and all counts are zero.
    ASSERT_EQ(view.rows.size(), 13);
    EXPECT_EQ(view.rows.at(0).label, U(".com domains"));
    EXPECT_EQ(view.rows.at(8).label, U(".gov domains"));
    EXPECT_EQ(view.rows.at(9).label, U("other domains"));
    EXPECT_EQ(view.rows.at(10).label, U("domains with single hyphen (-)"));
    EXPECT_EQ(view.rows.at(11).label, U("domains with multiple hyphens (-)"));
    EXPECT_EQ(view.rows.at(12).label, U("Total"));
    for (const SerpStatisticsRow &row : view.rows) {
        EXPECT_EQ(row.CountText(), U("0"));
        EXPECT_FALSE(row.hasSite);
    }
    EXPECT_TRUE(view.text.contains(U(".uk Domains: 0\r\n.gov Domains: 0\r\n")));
}

TEST(SerpStatistics, SuffixesHyphensAndBothEntryForms)
{
    CGenericTableData sites;
    FillSites(sites,
        { { "my-shop.co.uk", 0, 0, 0 }, { "WWW.SHOUT.COM", 3, 7, 1 }, { ".com", 0, 0, 0 },
            { "/a-b-c.org/", 2, 2, 2 }, { "no-yahoo.net", 1, 0, 1 },
            { "gov.example.gov", 0, 0, 0 } });

    const SerpStatistics command
        = BuildSerpStatistics(sites, CommandTldList(), SerpEntryForm::CommandText);
    EXPECT_EQ(command.total, 6);
    // The counts follow the command suffix order .com, .net, .org, .edu, .biz, .info, .us, .co.uk.
    EXPECT_EQ(command.tldCounts, (QList<int> { 1, 1, 1, 0, 0, 0, 0, 1 }));
    EXPECT_EQ(command.other, 2); // ".com" itself and the ".gov" site
    EXPECT_EQ(command.singleHyphen, 2);
    EXPECT_EQ(command.multipleHyphens, 1);
    const QString text = FormatSerpStatisticsText(U("k"), command, CommandTldList());
    // Each all-three site is listed with its ranks in the order G, B, Y, so Bing's rank comes
    // before Yahoo's: "G:3 B:1 Y:7".
    EXPECT_TRUE(text.endsWith(U("Ranked in All Three SEs: 2\r\n\tWWW.SHOUT.COM G:3 B:1 Y:7\r\n"
                                "\ta-b-c.org G:2 B:2 Y:2\r\n\r\n")))
        << qPrintable(text);
    EXPECT_TRUE(text.contains(U(".co.uk Domains: 1\r\nOther Domains: 2\r\n\r\n")));

    const SerpStatistics view = BuildSerpStatistics(sites, ViewTldList(), SerpEntryForm::ViewRow);
    // The view list has a ninth suffix, so "gov.example.gov" leaves "other", which drops from 2 to
    // 1.
    EXPECT_EQ(view.tldCounts, (QList<int> { 1, 1, 1, 0, 0, 0, 0, 1, 1 }));
    EXPECT_EQ(view.other, 1);
    ASSERT_EQ(view.allThree.size(), 2);
    EXPECT_EQ(view.allThree.at(0).text, U("WWW.SHOUT.COM"));
    EXPECT_EQ(view.allThree.at(0).googleRank, 3);
    EXPECT_EQ(view.allThree.at(0).yahooRank, 7);
    EXPECT_EQ(view.allThree.at(0).bingRank, 1);
    // In view form the entries hold only the site names, with no ranks.
    EXPECT_TRUE(FormatSerpStatisticsText(U("k"), view, ViewTldList())
                    .contains(U("\tWWW.SHOUT.COM\r\n\ta-b-c.org\r\n\r\n")));
}

TEST(SerpStatistics, APercentInASiteNameIsNotAPlaceholder)
{
    CGenericTableData sites;
    FillSites(sites, { { "x%2y%3.com", 1, 2, 3 } });
    const SerpStatistics stats
        = BuildSerpStatistics(sites, CommandTldList(), SerpEntryForm::CommandText);
    // The site name is kept literally. "%2" and "%3" inside it are not replaced by the rank
    // values.
    EXPECT_EQ(stats.allThree.at(0).text, U("x%2y%3.com G:1 B:3 Y:2"));
}

TEST(SerpStatistics, ViewRowsGrowWithTheAllThreeEntries)
{
    CGenericTableData sites;
    for (int i = 0; i < 20; ++i) {
        const QByteArray name = QStringLiteral("s%1.com").arg(i).toUtf8();
        FillSites(sites, { { name.constData(), 1, 1, 1 } });
    }
    const SerpStatistics stats = BuildSerpStatistics(sites, ViewTldList(), SerpEntryForm::ViewRow);
    const QList<SerpStatisticsRow> rows = SerpStatisticsRows(stats, ViewTldList());
    // Twenty all-three sites stretch the view to 20 rows. Rows 13 to 19 have no label and a "-"
    // count but carry the sites s13 to s19.
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows.at(12).label, U("Total"));
    EXPECT_EQ(rows.at(12).CountText(), U("20"));
    EXPECT_EQ(rows.at(0).CountText(), U("20"));
    for (int k = 13; k < 20; ++k) {
        EXPECT_EQ(rows.at(k).label, QString());
        EXPECT_EQ(rows.at(k).CountText(), U("-"));
        EXPECT_TRUE(rows.at(k).hasSite);
        EXPECT_EQ(rows.at(k).site, QStringLiteral("s%1.com").arg(k));
    }
}
