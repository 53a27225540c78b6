/*
 * Checks CSettingsStore, which reads and writes values by section and key in a settings file, and
 * the default table behind it. Names match without regard to case and keep the spelling first
 * written. Ints, texts and raw bytes survive closing and reopening the file. Reads given no
 * default fall back to the program's table, which also covers any host section and the file
 * prompts in the documents folder. When the store's folder cannot be made, Sync reports the
 * failure.
 */
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zv;

namespace {

class SettingsStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The "sub" folder does not exist yet, so the store must create it before it can write.
    QString Path() const { return dir.filePath(QStringLiteral("sub/settings.ini")); }
};

TEST_F(SettingsStoreTest, ReadsGiveTheDefaultUntilAValueIsWritten)
{
    CSettingsStore store(Path());
    // Each kind of read returns the default it is given for a key never written, and HasValue
    // stays false.
    EXPECT_EQ(store.GetInt(QStringLiteral("Settings"), QStringLiteral("Nothing"), 42), 42);
    EXPECT_EQ(store.GetText(QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_EQ(store.GetBytes(QStringLiteral("X"), QStringLiteral("Y"), "ab"), QByteArray("ab"));
    EXPECT_FALSE(store.HasValue(QStringLiteral("X"), QStringLiteral("Y")));
}

TEST_F(SettingsStoreTest, NamesMatchWithoutRegardToCaseAndKeepTheFirstSpelling)
{
    {
        CSettingsStore store(Path());
        ASSERT_TRUE(store.SetInt(QStringLiteral("Settings"), QStringLiteral("HTTP Timeout"), 30));
        // The same names in another case overwrite the value, so the reopened store reads 31, yet
        // Keys still lists the spelling first written.
        ASSERT_TRUE(store.SetInt(QStringLiteral("SETTINGS"), QStringLiteral("http timeout"), 31));
        ASSERT_TRUE(store.SetText(
            QStringLiteral("www.Example.com"), QStringLiteral("Note"), QStringLiteral("a, b; c")));
    }
    CSettingsStore reopened(Path());
    EXPECT_EQ(reopened.GetInt(QStringLiteral("settings"), QStringLiteral("Http TimeOut"), 0), 31);
    EXPECT_EQ(
        reopened.Keys(QStringLiteral("settings")), QStringList { QStringLiteral("HTTP Timeout") });
    EXPECT_EQ(reopened.GetText(QStringLiteral("WWW.EXAMPLE.COM"), QStringLiteral("note"), {}),
        QStringLiteral("a, b; c"));
}

TEST_F(SettingsStoreTest, ValuesOfEveryKindSurviveAReopen)
{
    // The explicit length 14 keeps the leading zero byte and everything after it, where a C-string
    // constructor would stop.
    const QByteArray bytes("\x00\x01\xff placement", 14);
    // Quotes, "=", "@", commas, slashes and non-ASCII letters must all round-trip through the
    // file.
    const QString text = QStringLiteral("Grüße \"quoted\" = @value, with/slash");
    {
        CSettingsStore store(Path());
        store.SetInt(QStringLiteral("S"), QStringLiteral("Negative"), -7);
        store.SetText(QStringLiteral("S"), QStringLiteral("Text"), text);
        store.SetBytes(QStringLiteral("S"), QStringLiteral("Bytes"), bytes);
        // Slashes and a backslash in names are kept as written and still match without regard to
        // case.
        store.SetText(QStringLiteral("a/b"), QStringLiteral("c\\d"), QStringLiteral("slashes"));
    }
    CSettingsStore store(Path());
    EXPECT_EQ(store.GetInt(QStringLiteral("S"), QStringLiteral("Negative"), 0), -7);
    EXPECT_EQ(store.GetText(QStringLiteral("S"), QStringLiteral("Text"), {}), text);
    EXPECT_EQ(store.GetBytes(QStringLiteral("S"), QStringLiteral("Bytes")), bytes);
    EXPECT_EQ(store.GetText(QStringLiteral("A/B"), QStringLiteral("C\\D"), {}),
        QStringLiteral("slashes"));
    // A text where a number is expected reads as the default.
    EXPECT_EQ(store.GetInt(QStringLiteral("S"), QStringLiteral("Text"), 5), 5);
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesOnlyThatKey)
{
    CSettingsStore store(Path());
    store.SetInt(QStringLiteral("H"), QStringLiteral("1"), 1);
    store.SetInt(QStringLiteral("H"), QStringLiteral("2"), 2);
    // The first delete finds the key and returns true; the second finds nothing and returns false.
    // Key "2" is left untouched.
    EXPECT_TRUE(store.DeleteKey(QStringLiteral("h"), QStringLiteral("1")));
    EXPECT_FALSE(store.DeleteKey(QStringLiteral("h"), QStringLiteral("1")));
    EXPECT_EQ(store.Keys(QStringLiteral("H")), QStringList { QStringLiteral("2") });
}

TEST_F(SettingsStoreTest, TableDefaultsApplyToReadsWithoutDefault)
{
    CSettingsStore store(Path());
    struct Case
    {
        const char *section;
        const char *key;
        int expected;
    } const ints[] = {
        { "Settings", "Run Count", 0 },
        { "settings", "enable auto docload", 1 },
        { "Settings", "HTTP Timeout", 180 },
        { "Settings", "Max Simul Http Connections", 4 },
        { "Settings", "Web Visibility Refresh (Minutes)", 1440 },
        { "Settings", "Show Web Screen Snaps", 1 },
        { "Settings", "Enable Web Page Preview", 0 },
        { "Settings", "Lookup Tick (ms)", 3000 },
        { "www.bing.com", "Connection Min Wait", 5 },
        { "127.0.0.1:8080", "Connection Max Wait", 20 },
        { "Base Keyword List", "Count", 0 },
        { "Main Splitter", "Height", 250 },
        { "Main Splitter", "Width", 235 },
    };
    for (const Case &c : ints) {
        EXPECT_EQ(store.GetInt(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.expected)
            << c.section << " / " << c.key;
    }
    EXPECT_EQ(store.GetText(QStringLiteral("PDF Custom Text"), QStringLiteral("Watermark")),
        QStringLiteral("SEO Report."));
    EXPECT_EQ(store.GetText(QStringLiteral("PDF Report Translations"), QStringLiteral("Strength")),
        QStringLiteral("Strength"));
    EXPECT_EQ(store.GetText(QStringLiteral("Hosts"), QStringLiteral("Google uk")),
        QStringLiteral("www.google.co.uk"));
    // A recent-file entry that was never written reads as empty.
    EXPECT_EQ(
        store.GetText(QStringLiteral("Recent File List"), QStringLiteral("File3")), QString());
    // The file prompts start in the documents folder.
    EXPECT_EQ(store.GetText(QStringLiteral("File Path"), QStringLiteral("csv")),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
            + QStringLiteral("/*.csv"));
    // A written value overrides the table default, again matched without regard to case.
    store.SetText(
        QStringLiteral("hosts"), QStringLiteral("GOOGLE UK"), QStringLiteral("127.0.0.1:9000"));
    EXPECT_EQ(store.GetText(QStringLiteral("Hosts"), QStringLiteral("Google uk")),
        QStringLiteral("127.0.0.1:9000"));
}

TEST(SettingsTableTest, EveryRegionHasAGoogleHostAndTheDialogRowsAreComplete)
{
    // Each region code must have a non-empty Google host in the default table, under "Google "
    // followed by the code.
    const QStringList codes = { QStringLiteral("uk"), QStringLiteral("fr"), QStringLiteral("de"),
        QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("ca"), QStringLiteral("au"),
        QStringLiteral("in"), QStringLiteral("nl"), QStringLiteral("ie"), QStringLiteral("nz"),
        QStringLiteral("fi"), QStringLiteral("se"), QStringLiteral("is"), QStringLiteral("za"),
        QStringLiteral("no"), QStringLiteral("cn"), QStringLiteral("be-nl"),
        QStringLiteral("be-fr"), QStringLiteral("gr"), QStringLiteral("pl") };
    for (const QString &code : codes)
        EXPECT_FALSE(
            DefaultText(QStringLiteral("Hosts"), QStringLiteral("Google ") + code).isEmpty())
            << code.toStdString();
    EXPECT_EQ(SettingsDialogRows().size(), 19);
    // Row 9 of the program's table is a category row, and the last row's default is the watermark
    // text.
    EXPECT_EQ(SettingsDialogRows().at(9).type, QStringLiteral("CATEGORY"));
    EXPECT_EQ(SettingsDialogRows().last().defaultValue, QStringLiteral("SEO Report."));
}

TEST_F(SettingsStoreTest, UnwritableFileIsReported)
{
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A store whose folder is a plain file cannot be written.
    CSettingsStore store(dir.filePath(QStringLiteral("blocker/settings.ini")));
    store.SetInt(QStringLiteral("S"), QStringLiteral("K"), 1);
    // SetInt's result is ignored here; the failure must show when Sync writes the file.
    EXPECT_FALSE(store.Sync());
}

} // namespace
