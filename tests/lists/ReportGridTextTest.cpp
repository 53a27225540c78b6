/*
 * Tests how report grid captions, which may be element markup, become plain text, CSV rows and an
 * export file. Grid holds the cells and exposes them as a ListCellText callback. ReportRowsText
 * and ReportExportText read captions through that callback for the chosen rows. The export text is
 * then written with WriteUnicodeTextFile and checked byte by byte.
 */
#include "lists/ReportGridText.h"
#include "store/TextFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// A grid of three columns whose cells are given as captions.
struct Grid
{
    QStringList columns { U("#"), U("Title and Text"), U("Display URL") };
    QList<QStringList> rows;

    // The callback captures this, so it must not be used after the Grid it came from is gone.
    ListCellText Captions() const
    {
        return [this](int row, int column) { return rows.at(row).at(column); };
    }
};

} // namespace

// Each tag becomes a blank and entities are decoded once, so "&amp;lt;" ends as "&lt;". A "<" with
// no later ">" is left as text, and trailing blanks are trimmed.
TEST(ReportGridText, PlainTextOfCaptions)
{
    const struct
    {
        const char *caption;
        const char *plain;
    } cases[] = {
        { "plain", "plain" },
        { "trailing blanks \t\r\n", "trailing blanks" },
        { "<TextBlock><Bold>Tom &amp; Jerry</Bold><LineBreak/>one<LineBreak/>two</TextBlock>",
            "  Tom & Jerry \none\ntwo" }, // each tag leaves a blank
        { "&lt;b&gt; &quot;q&quot; &apos;a&apos; &amp;lt;", "<b> \"q\" 'a' &lt;" },
        { "a < b", "a < b" }, // no closing ">": not a tag
        { "x<y>z", "x z" },
        { "<TextBlock><Bold>Ad</Bold>Text&#233;</TextBlock>", "  Ad Text\u00e9" }, // decoded
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportCellPlainText(U(c.caption)), U(c.plain)) << c.caption;
}

TEST(ReportGridText, RowsOfChosenColumnsAreQuotedAndJoined)
{
    Grid grid;
    grid.rows = {
        { U("1"), U("<TextBlock><Bold>T</Bold><LineBreak/>x</TextBlock>"), U("a.com") },
        { U("2"), U("a,\"b\""), U("b.com") },
    };
    const QList<int> both { 0, 1 };
    // An empty name list takes every column. A field is quoted when its plain text holds a comma,
    // a quote or a line break, such as the newline left by LineBreak.
    EXPECT_EQ(ReportRowsText(grid.columns, grid.Captions(), QString(), both),
        U("1,\"  T \nx\",a.com\r\n2,\"a,\"\"b\"\"\",b.com\r\n"));
    // Chosen columns come in column order, names ignore case; a single column is still quoted.
    EXPECT_EQ(
        ReportRowsText(grid.columns, grid.Captions(), U("display url,#"), { 1 }), U("2,b.com\r\n"));
    // Unlike BuildRowsText, a single chosen column is still quoted when its text needs it.
    EXPECT_EQ(ReportRowsText(grid.columns, grid.Captions(), U("Title and Text"), { 1 }),
        U("\"a,\"\"b\"\"\"\r\n"));
    // No matching column, or no rows, gives empty text rather than a run of empty lines.
    EXPECT_EQ(ReportRowsText(grid.columns, grid.Captions(), U("Nothing"), both), QString());
    EXPECT_EQ(ReportRowsText(grid.columns, grid.Captions(), QString(), {}), QString());
}

TEST(ReportGridText, ExportFileBytes)
{
    Grid grid;
    grid.rows = {
        { U("1"), U("<TextBlock><Bold>T</Bold><LineBreak/>x</TextBlock>"), U("a.com") },
        { U("2"), U("plain"), U("b.com") },
    };
    // The export text starts with a header line and ends each line with LF alone.
    const QString text = ReportExportText(grid.columns, grid.Captions(), { 0, 1 });
    EXPECT_EQ(text, U("#,Title and Text,Display URL\n1,\"  T \nx\",a.com\n2,plain,b.com\n"));
    EXPECT_EQ(ReportExportText(grid.columns, grid.Captions(), {}), QString());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(U("ads.csv"));
    // Writing turns each LF into CR LF, including the one inside the quoted cell, and stores
    // UTF-16 with an FF FE mark.
    ASSERT_TRUE(WriteUnicodeTextFile(path, text));
    const QString expected = U("#,Title and Text,Display URL\r\n1,\"  T \r\nx\",a.com\r\n"
                               "2,plain,b.com\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    // Each code unit is appended low byte first, so the expected bytes are little-endian whatever
    // the host order.
    for (const QChar c : expected) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    EXPECT_EQ(zvtest::ReadFileBytes(path), bytes);
}
