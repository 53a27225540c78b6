/*
 * Tests the text that list rows become when copied, exported or printed by the command line. The
 * cases cover quoting a single CSV field, joining chosen columns of chosen rows, progress and
 * cancel callbacks, the UTF-16 export file, and the two command-line table formats. Cells come
 * from the fixed kCells grid through Cell, which has the row-and-column callback shape that
 * BuildRowsText expects.
 */
#include "lists/ListText.h"

#include "store/TextFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv;

namespace {

// A small list: the displayed texts of three columns.
const QStringList kHeaders { QStringLiteral("#"), QStringLiteral("Site"), QStringLiteral("Note") };
// The second row holds a comma and quotes, and the third holds a CR LF, so that quoting and
// line-break handling are both exercised.
const QList<QStringList> kCells {
    { QStringLiteral("1"), QStringLiteral("a.example"), QStringLiteral("plain") },
    { QStringLiteral("2"), QStringLiteral("b.example"), QStringLiteral("a,\"b\"") },
    { QStringLiteral("3"), QStringLiteral("c.example"), QStringLiteral("two\r\nlines") },
};

QString Cell(int row, int column)
{
    return kCells.at(row).at(column);
}

TEST(CsvQuote, QuotesOnlyWhatNeedsIt)
{
    // A field is quoted only when it holds a comma, a double quote, a CR or an LF, and inner
    // quotes are doubled. For example, a,"b" becomes "a,""b""". A semicolon and a tab alone leave
    // the field unquoted.
    const struct
    {
        const char *value;
        const char *quoted;
    } cases[] = {
        { "plain", "plain" },
        { "", "" },
        { "a,\"b\"", "\"a,\"\"b\"\"\"" },
        { "say \"hi\"", "\"say \"\"hi\"\"\"" },
        { "cr\rhere", "\"cr\rhere\"" },
        { "lf\nhere", "\"lf\nhere\"" },
        { "semi;colon\ttab", "semi;colon\ttab" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CsvQuote(QString::fromUtf8(c.value)), QString::fromUtf8(c.quoted)) << c.value;
}

TEST(BuildRowsText, QuotesOnlyWithTwoOrMoreColumns)
{
    // One column: unquoted even with commas and quotes.
    EXPECT_EQ(BuildRowsText(kHeaders, Cell, QStringLiteral("Note"), { 1 }),
        QStringLiteral("a,\"b\"\r\n"));
    // Two columns: the CSV rule; names matched ignoring case; rows in the order given.
    EXPECT_EQ(BuildRowsText(kHeaders, Cell, QStringLiteral("site,NOTE"), { 2, 1 }),
        QStringLiteral("c.example,\"two\r\nlines\"\r\nb.example,\"a,\"\"b\"\"\"\r\n"));
}

TEST(BuildRowsText, MissingColumnsKeepTheirPlace)
{
    // Column names are split on commas, semicolons and tabs. "Missing;#\tOther" therefore asks for
    // three columns: the two unknown ones give empty fields, and "#" gives "1", so the row is
    // ",1,". Every row ends with CR LF.
    EXPECT_EQ(BuildRowsText(kHeaders, Cell, QStringLiteral("Missing;#\tOther"), { 0 }),
        QStringLiteral(",1,\r\n"));
    // A single unknown column still yields one empty line per row, not an empty result.
    EXPECT_EQ(BuildRowsText(kHeaders, Cell, QStringLiteral("Missing"), { 0, 1 }),
        QStringLiteral("\r\n\r\n"));
}

TEST(BuildRowsText, EmptyWithoutRowsOrNames)
{
    EXPECT_EQ(BuildRowsText(kHeaders, Cell, QStringLiteral("Site"), {}), QString());
    // A name list made only of separators names no column, so the result is empty even though a
    // row is given.
    EXPECT_EQ(BuildRowsText(kHeaders, Cell, QStringLiteral(",;"), { 0 }), QString());
}

TEST(BuildRowsText, ReportsProgressAndStopsOnCancel)
{
    QList<int> percents;
    // The callback receives a percentage for each row. The values 0, 33 and 66 match the row index
    // times 100 divided by 3, truncated. Returning true keeps going.
    const QString all
        = BuildRowsText(kHeaders, Cell, QStringLiteral("#"), AllRowIndexes(3), [&](int percent) {
              percents.append(percent);
              return true;
          });
    EXPECT_EQ(all, QStringLiteral("1\r\n2\r\n3\r\n"));
    EXPECT_EQ(percents, (QList<int> { 0, 33, 66 }));

    // Cancel after the second row: the rows gathered so far are used.
    const QString part = BuildRowsText(kHeaders, Cell, QStringLiteral("#"), AllRowIndexes(3),
        [](int percent) { return percent < 33; });
    // The report of 33 returns false, yet the second row is still in the text; only the third row
    // is left out.
    EXPECT_EQ(part, QStringLiteral("1\r\n2\r\n"));
}

TEST(BuildRowsText, ProgressThreshold)
{
    EXPECT_FALSE(RowsTextNeedsProgress(0));
    EXPECT_FALSE(RowsTextNeedsProgress(100));
    // Progress is shown only above 100 rows. A negative count yields no indexes rather than
    // failing.
    EXPECT_TRUE(RowsTextNeedsProgress(101));
    EXPECT_EQ(AllRowIndexes(0), QList<int>());
    EXPECT_EQ(AllRowIndexes(-4), QList<int>());
}

// The export file is the column line, left unquoted, followed by the row text. It is written as
// UTF-16 with an FF FE byte-order mark.
TEST(CsvExport, FileBytesAreUtf16WithBomCrLfAndAnUnquotedColumnLine)
{
    const QString columns = QStringLiteral("#,Site,Note");
    const QString rows = BuildRowsText(kHeaders, Cell, columns, AllRowIndexes(3));
    EXPECT_EQ(rows,
        QStringLiteral("1,a.example,plain\r\n2,b.example,\"a,\"\"b\"\"\"\r\n"
                       "3,c.example,\"two\r\nlines\"\r\n"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(WriteCsvExportFile(path, columns, rows));
    const auto utf16WithBom = [](const QString &text) {
        QByteArray bytes("\xFF\xFE", 2);
        // The raw UTF-16 code units are copied as stored, which gives the little-endian bytes that
        // follow an FF FE mark on a little-endian host.
        bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return bytes;
    };
    EXPECT_EQ(zvtest::ReadFileBytes(path),
        utf16WithBom(QStringLiteral("#,Site,Note\r\n1,a.example,plain\r\n2,b.example,"
                                    "\"a,\"\"b\"\"\"\r\n3,c.example,\"two\r\nlines\"\r\n")));

    // Line breaks inside cells: a CR LF stays, a lone LF gets its CR, a lone CR stays.
    ASSERT_TRUE(WriteCsvExportFile(
        path, QStringLiteral("Note"), QStringLiteral("\na\r\nb\rc\n\r\n\n\r\n")));
    // Trace: the leading LF becomes CR LF, "a\r\n" stays, the lone CR after "b" stays, and each
    // following LF gains a CR.
    EXPECT_EQ(zvtest::ReadFileBytes(path),
        utf16WithBom(QStringLiteral("Note\r\n\r\na\r\nb\rc\r\n\r\n\r\n\r\n")));

    // Nothing to export: nothing is written.
    const QString never = dir.filePath(QStringLiteral("never.csv"));
    QString error;
    // An empty row text makes the call fail with an error message, and no file is created.
    EXPECT_FALSE(WriteCsvExportFile(never, columns, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(never));
}

TEST(CommandLineTables, CsvQuotesEveryFieldAndTheColumnLine)
{
    const QStringList columns { QStringLiteral("Site"), QStringLiteral("Say, \"what\"") };
    const QList<QStringList> rows { { QStringLiteral("a.example"), QStringLiteral("x\ny") },
        { QString(), QStringLiteral("7") } };
    // These lines end with LF only, not CR LF. Only fields that need quoting are quoted, and an
    // empty cell leaves a leading comma. With no rows, only the header line remains.
    EXPECT_EQ(TableToCsv(columns, rows),
        QStringLiteral("Site,\"Say, \"\"what\"\"\"\na.example,\"x\ny\"\n,7\n"));
    EXPECT_EQ(TableToCsv(columns, {}), QStringLiteral("Site,\"Say, \"\"what\"\"\"\n"));
}

TEST(CommandLineTables, AlignedTextPadsAllButTheLastColumn)
{
    const QStringList columns { QStringLiteral("#"), QStringLiteral("Site"),
        QStringLiteral("Note") };
    const QList<QStringList> rows {
        { QStringLiteral("1"), QStringLiteral("longer.example"), QStringLiteral("a\tb") },
        { QStringLiteral("10"), QStringLiteral("x"), QStringLiteral("two\r\nlines") },
    };
    // Each column except the last is padded to its widest text plus two spaces. "#" and "10" give
    // a width of 4, and "longer.example" gives 16. A tab becomes one space, and CR LF becomes two
    // spaces.
    EXPECT_EQ(TableToAlignedText(columns, rows),
        QStringLiteral("#   Site            Note\n"
                       "1   longer.example  a b\n"
                       "10  x               two  lines\n"));
}

} // namespace
