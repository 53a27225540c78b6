// The Excel workbook of a list: numbers as numbers, the header row frozen and bold, columns sized,
// and the limits of a sheet; read back from the written file's sheet XML.

#include "lists/ListWorkbook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// The text of one part of the workbook (a zip file), or empty.
QString ReadPart(const QString &workbook, const char *part)
{
    if (QStandardPaths::findExecutable(U("unzip")).isEmpty())
        return QString();
    QProcess unzip;
    unzip.start(U("unzip"), { U("-p"), workbook, U(part) });
    if (!unzip.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

TEST(ListWorkbook, NumbersAreCellTextsThatANumberKeepsAsTheyAre)
{
    const std::pair<const char *, bool> cases[] = {
        { "12", true }, { "-3", true }, { "0", true }, { "0.25", true }, { "1e3", true },
        { "255", true }, { "007", false }, { "+1", false }, { "1,5", false }, { " 2", false },
        { "2 ", false }, { "1.", false }, { ".5", false }, { "1234567890123456", false },
        { "1e9999", false }, { "|||||", false }, { "http://a.example/1", false }, { "", false },
        { "\u0661\u0662", false }, // Arabic-Indic digits
    };
    for (const auto &[text, number] : cases)
        EXPECT_EQ(IsWorkbookNumber(U(text)), number) << text;
    double value = 0;
    ASSERT_TRUE(IsWorkbookNumber(U("-0.5"), &value));
    EXPECT_DOUBLE_EQ(value, -0.5);
}

TEST(ListWorkbook, WritesHeaderNumbersAndTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(U("sites.xlsx"));
    const QStringList columns { U("Site"), U("Strength"), U("Google #") };
    const QList<QStringList> rows {
        { U("shoes.example"), U("100"), U("1") }, { U("a&b <c>.example"), U("||||"), U("") },
        { U("007.example") }, // a short row
    };
    QString error;
    ASSERT_TRUE(WriteListWorkbook(path, U("Top Sites: [View]"), columns, rows, &error))
        << error.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { U("sites.xlsx") });

    const QString sheet = ReadPart(path, "xl/worksheets/sheet1.xml");
    if (sheet.isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    // The header row stays in view: frozen below row 1.
    EXPECT_TRUE(sheet.contains(U("state=\"frozen\""))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(U("ySplit=\"1\"")));
    EXPECT_TRUE(sheet.contains(U("<cols>")));
    // Numbers as numbers, texts as texts (escaped), empty cells left out.
    EXPECT_TRUE(sheet.contains(U("<c r=\"B2\"><v>100</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(U("<c r=\"C2\"><v>1</v></c>")));
    EXPECT_FALSE(sheet.contains(U("r=\"C3\"")));
    EXPECT_TRUE(sheet.contains(U("a&amp;b &lt;c&gt;.example")));
    EXPECT_TRUE(sheet.contains(U("007.example")));
    EXPECT_FALSE(sheet.contains(U("<c r=\"B3\"><v>")));
    const QString book = ReadPart(path, "xl/workbook.xml");
    EXPECT_TRUE(book.contains(U("name=\"Top Sites View\""))) << book.toStdString();
    const QString styles = ReadPart(path, "xl/styles.xml");
    EXPECT_TRUE(styles.contains(U("<b/>")));
}

TEST(ListWorkbook, RefusesWhatASheetCannotHoldAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(U("kept.xlsx"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString error;
    EXPECT_FALSE(WriteListWorkbook(path, U("x"), {}, { { U("1") } }, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteListWorkbook(
        dir.filePath(U("missing/folder/x.xlsx")), U("x"), { U("A") }, {}, &error));
    EXPECT_TRUE(error.contains(U("missing"))) << error.toStdString();
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));

    // A header without rows is a workbook too.
    EXPECT_TRUE(WriteListWorkbook(path, QString(), { U("A") }, {}, &error));
}

} // namespace
