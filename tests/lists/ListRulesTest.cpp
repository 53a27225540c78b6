/*
 * Checks which list commands are enabled for a given row, selection and column context, and how
 * cell texts are turned into a column index, a URL to open and a row to select. Each test runs a
 * table of cases through one free function with EXPECT_EQ. The inputs are streamed into the
 * failure message, so a failing case identifies itself.
 */
#include "lists/ListCommands.h"
#include "lists/ListFind.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

TEST(ListCommands, EnablingRules)
{
    using namespace listcmd;
    // Pairs a command id with the context it is judged in and whether the command should be
    // enabled there.
    struct Case
    {
        int id;
        CListCommandContext context;
        bool enabled;
    };
    const CListCommandContext empty {};
    // Judging by the cases, the first two values are the row count and the selected count, and the
    // two flags say whether a URL and a keyword column are present. Five rows with nothing
    // selected enables the all-rows commands but not the selected-rows ones.
    const CListCommandContext rowsNoSelection { 5, 0, false, false };
    const CListCommandContext oneSelected { 5, 1, false, false };
    const CListCommandContext oneWithUrlAndKeyword { 5, 1, true, true };
    const CListCommandContext twoWithUrlAndKeyword { 5, 2, true, true };
    // From the table: all-rows commands need rows, and selected-rows commands need at least one
    // selected row. Opening in a browser or searching needs exactly one selected row plus the URL
    // and keyword flags. Setup and print commands are enabled even for an empty list, and an id
    // outside the command set is never enabled.
    const Case cases[] = {
        { CopyAllRows, empty, false }, { CopyAllRows, rowsNoSelection, true },
        { CopyColumnsAllRows, rowsNoSelection, true }, { SelectAll, empty, false },
        { SelectAll, rowsNoSelection, true }, { InvertSelection, rowsNoSelection, true },
        { ExportAllRows, empty, false }, { ExportAllRows, rowsNoSelection, true },
        { CopySelectedRows, rowsNoSelection, false }, { CopySelectedRows, oneSelected, true },
        { CopyColumnsSelectedRows, oneSelected, true }, { UnselectAll, rowsNoSelection, false },
        { UnselectAll, oneSelected, true }, { DeleteSelected, oneSelected, true },
        { ExportSelectedRows, rowsNoSelection, false },
        { ExportSelectedRows, twoWithUrlAndKeyword, true }, { OpenInBrowser, oneSelected, false },
        { OpenInBrowser, oneWithUrlAndKeyword, true },
        { OpenInBrowser, twoWithUrlAndKeyword, false },
        { SearchGoogle, oneWithUrlAndKeyword, true }, { SearchYahoo, oneSelected, false },
        { SearchBing, twoWithUrlAndKeyword, false }, { SetupColorsAndFont, empty, true },
        { SetupColumns, empty, true }, { Print, empty, true }, { PrintPreview, empty, true },
        { 2239, oneWithUrlAndKeyword, false }, // not a list command
    };
    // The message names the command id and the two counts, because the table itself gives no case
    // index.
    for (const Case &c : cases) {
        EXPECT_EQ(IsListCommandEnabled(c.id, c.context), c.enabled)
            << c.id << " rows " << c.context.rowCount << " selected " << c.context.selectedCount;
    }
    // IsListCommand is what makes id 2239 fall outside the rules above.
    EXPECT_TRUE(IsListCommand(CopyAllRows));
    EXPECT_FALSE(IsListCommand(2239));
}

TEST(ListCommands, UrlAndKeywordColumnsAndTexts)
{
    // Header order decides the result: "Domain" at index 2 is found before "URL" at index 3.
    const QStringList headers { QStringLiteral("#"), QStringLiteral("word"),
        QStringLiteral("Domain"), QStringLiteral("URL") };
    // The first header in list order that is one of the names.
    EXPECT_EQ(FindFirstColumnOf(headers, UrlColumnNames()), 2);
    EXPECT_EQ(FindFirstColumnOf(headers, KeywordColumnNames()), 1);
    // "Site" is not among the URL names, so the result is -1.
    EXPECT_EQ(FindFirstColumnOf({ QStringLiteral("Site") }, UrlColumnNames()), -1);

    const struct
    {
        const char *cell;
        const char *url;
    } urls[] = {
        { "a.ex", "http://a.ex" },
        { "a.e", "a.e" },
        { "", "" },
        { "HTTPS://a.example/", "HTTPS://a.example/" },
        { "see http://a.example", "see http://a.example" },
    };
    for (const auto &c : urls)
        EXPECT_EQ(UrlToOpen(QString::fromUtf8(c.cell)), QString::fromUtf8(c.url)) << c.cell;
}

TEST(ListFind, ExactMatchFirstThenContainsAfterTheSelectionWithWrap)
{
    const QStringList texts { QStringLiteral("shoe shop"), QStringLiteral("Shoes"),
        QStringLiteral("red shoes"), QStringLiteral("blue shoes"), QStringLiteral("hats") };
    // The search reads row texts only through this callback, so it never needs the list itself.
    const auto cell = [&](int row) { return texts.at(row); };
    const int n = int(texts.size());
    struct Case
    {
        const char *text;
        int firstSelected;
        Qt::CaseSensitivity cs;
        int expected;
    };
    // Tracing "shoe" with row 3 selected: the search starts at row 4 "hats", finds no match, wraps
    // to row 0 "shoe shop" and returns 0. The same text with a case-sensitive "SHOE" matches no
    // row, so the result is -1.
    const Case cases[] = {
        { "shoes", 3, Qt::CaseInsensitive, 1 }, // equal ignoring case wins, from row 0
        { "shoe", -1, Qt::CaseInsensitive, 0 }, // contains, from row 0 without selection
        { "shoe", 0, Qt::CaseInsensitive, 1 }, // from the row after the selection
        { "shoe", 3, Qt::CaseInsensitive, 0 }, // wraps to row 0
        { "SHOE", 1, Qt::CaseInsensitive, 2 }, { "SHOE", 1, Qt::CaseSensitive, -1 },
        { "hat", 4, Qt::CaseInsensitive, 4 }, // wraps around to the selected row itself
        { "gloves", 0, Qt::CaseInsensitive, -1 }, { "", 0, Qt::CaseInsensitive, -1 },
        { "shoe", 99, Qt::CaseInsensitive, 0 }, // a selection outside the list: from row 0
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            FindRowToSelect(n, cell, QString::fromUtf8(c.text), c.firstSelected, c.cs), c.expected)
            << c.text << " after " << c.firstSelected;
    }
    // An empty list returns -1 before the callback is ever called with a row.
    EXPECT_EQ(FindRowToSelect(0, cell, QStringLiteral("x"), -1, Qt::CaseInsensitive), -1);
}

} // namespace
