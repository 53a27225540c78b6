/*
 * Exercises the result tables built on the generic table: the stamp rules that decide whether a
 * stored date counts and how many minutes have passed, the keyword table that records per-engine
 * lookups, the saved key of pivoted tables, the row URL finder, the site table's store and delete
 * routines, and the threaded string converter. Tests that depend on "now" derive from FixedClock,
 * which points the stamp clock at a member the test can move, so a lookup's age can be set to the
 * millisecond. Rows are addressed by index and cells by column heading, and new rows appear as
 * cells are set.
 */
#include "data/ArchiveReader.h"
#include "data/ArchiveWriter.h"
#include "data/PivotedTableData.h"
#include "data/RowUrl.h"
#include "data/SearchResultTableData.h"
#include "data/SitePopData.h"
#include "data/Stamps.h"
#include "data/StringDataConvert.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

using namespace zv;

namespace {

// Builds a QString from UTF-8 so tests can write plain literals, including non-ASCII ones.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// The "now" each FixedClock test starts from; it has no zone given, so it is a local time.
const QDateTime kNow(QDate(2024, 5, 17), QTime(14, 30, 0));

// Fixes "now" for the stamp rules while a test runs.
class FixedClock : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda captures this rather than a copy of the time, so later assignments to m_now
        // move the clock within the same test.
        SetStampClock([this] { return m_now; });
    }
    // An empty function hands the stamp rules back their default clock, so tests run later do not
    // see the fixed time.
    void TearDown() override { SetStampClock({}); }

    QDateTime m_now = kNow;
};

// A stamp at noon of the given day, used to probe the year bounds of the stamp rules.
CGenericData DateOf(int year, int month, int day)
{
    return CGenericData::DateTime(QDateTime(QDate(year, month, day), QTime(12, 0)));
}

bool WriteFile(const QString &path)
{
    QFile file(path);
    // Success needs the file to open and all three placeholder bytes to be written.
    return file.open(QIODevice::WriteOnly) && file.write("jpg") == 3;
}

} // namespace

using Stamps = FixedClock;

// The year bounds are inclusive: the first day of 1971 and the last day of 2049 pass. An empty
// value, text that is not a date and an infinite number fail.
TEST_F(Stamps, ValidYearsAre1971To2049)
{
    EXPECT_FALSE(IsValidStamp(DateOf(1970, 12, 31)));
    EXPECT_TRUE(IsValidStamp(DateOf(1971, 1, 1)));
    EXPECT_TRUE(IsValidStamp(DateOf(2049, 12, 31)));
    EXPECT_FALSE(IsValidStamp(DateOf(2050, 1, 1)));
    EXPECT_FALSE(IsValidStamp(CGenericData()));
    EXPECT_FALSE(IsValidStamp(CGenericData::Text(U("soon"))));
    EXPECT_FALSE(IsValidStamp(CGenericData::Double(std::numeric_limits<double>::infinity())));
    // Numbers and date texts convert to dates.
    EXPECT_TRUE(IsValidStamp(CGenericData::Double(45000.25)));
    EXPECT_TRUE(IsValidStamp(CGenericData::Text(U("2024-05-17T10:00:00"))));
}

// The expected values match rounding the age to whole seconds with halves away from zero, then
// truncating to minutes toward zero: 659500 ms becomes 660 s and 11 minutes, 659499 ms stays 659 s
// and 10, −119500 ms becomes −120 s and −2, and −89500 ms becomes −90 s, which truncates to −1.
TEST_F(Stamps, WholeMinutesRoundTheHalfSecond)
{
    const struct
    {
        int msecsAgo;
        qint64 minutes;
    } cases[] = { { 659000, 10 }, { 659499, 10 }, { 659500, 11 }, { 0, 0 }, { 29999, 0 },
        { -60000, -1 }, { -89500, -1 }, { -119500, -2 } };
    for (const auto &c : cases) {
        // The age is subtracted from now, so the negative cases are stamps in the future.
        const double stamp = DateTimeToDays(kNow.addMSecs(-c.msecsAgo));
        EXPECT_EQ(MinutesSince(stamp), c.minutes) << c.msecsAgo;
    }
    // An empty cell counts as zero minutes old.
    EXPECT_EQ(MinutesSince(CGenericData()), 0);
}

// 1970 and non-dates show a dash, but the midnight stamp in 2050 is still formatted, as the
// locale's short date and short time joined by one space. So only the lower year bound of
// IsValidStamp shows up here.
TEST_F(Stamps, FormatShowsDateAndTimeOrADash)
{
    const QLocale c(QLocale::C);
    EXPECT_EQ(FormatStamp(DateOf(1970, 6, 1), c), U("-"));
    EXPECT_EQ(FormatStamp(CGenericData(), c), U("-"));
    EXPECT_EQ(FormatStamp(CGenericData::Text(U("x")), c), U("-"));
    const QDateTime midnight(QDate(2050, 3, 4), QTime(0, 0));
    EXPECT_EQ(FormatStamp(CGenericData::DateTime(midnight), c),
        c.toString(midnight.date(), QLocale::ShortFormat) + U(" ")
            + c.toString(QTime(0, 0), QLocale::ShortFormat));
}

using KeywordTable = FixedClock;

// The ten-minute rule rests on MinutesSince: at 10 min 59 s the stamp counts as 10 minutes old and
// needs no lookup, while at 10 min 59.5 s it rounds to 11 and does. Keyword and engine are matched
// ignoring case, and an engine with no stamp in the row needs a lookup.
TEST_F(KeywordTable, NeedsLookupAtTheTenMinuteBoundary)
{
    CSearchResultTableData table;
    EXPECT_TRUE(table.NeedsLookup(U("shoes"), U("Google"), 10));
    table.StoreEngineResult(U("Shoes"), U("Google"), U("page"));
    ASSERT_EQ(table.GetRowCount(), 1);
    // Storing a result also stamps the engine's lookup time as a date cell.
    EXPECT_EQ(table.GetValue(0, u"Google Lookup At").GetTag(), CGenericData::VT_DATE);

    m_now = kNow.addMSecs(10 * 60000 + 59000);
    EXPECT_FALSE(table.NeedsLookup(U("SHOES"), U("google"), 10));
    m_now = kNow.addMSecs(10 * 60000 + 59500);
    EXPECT_TRUE(table.NeedsLookup(U("shoes"), U("Google"), 10));
    EXPECT_TRUE(table.NeedsLookup(U("shoes"), U("Yahoo"), 10));

    // A stamp dated 1970 or 2050 counts as never looked up.
    for (const CGenericData &stamp : { DateOf(1970, 1, 2), DateOf(2050, 1, 2) }) {
        // Overwriting the stamp with an out-of-range date makes the row count as never looked up.
        // HasGoogleResult then reports no result either, even though the data cell is still there.
        table.SetValue(0, U("Google Lookup At"), stamp);
        EXPECT_TRUE(table.NeedsLookup(U("shoes"), U("Google"), 10));
        EXPECT_FALSE(table.HasGoogleResult(U("shoes")));
    }
}

// Rows are found by keyword ignoring case, and the first spelling stays in the Keyword cell. A
// store with an empty keyword or an empty engine adds no row. One or two engines' results are not
// enough for IsFullyLookedUp, and an unknown keyword is never fully looked up.
TEST_F(KeywordTable, StoreFindsTheRowIgnoringCaseAndSkipsEmptyNames)
{
    CSearchResultTableData table;
    table.StoreEngineResult(U("Blue Hat"), U("Google"), U("g"));
    table.StoreEngineResult(U("blue hat"), U("Yahoo"), U("y"));
    table.StoreEngineResult(QString(), U("Bing"), U("b"));
    table.StoreEngineResult(U("x"), QString(), U("b"));
    ASSERT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetText(0, u"Keyword"), U("Blue Hat"));
    EXPECT_EQ(table.GetText(0, u"Yahoo Data"), U("y"));
    EXPECT_TRUE(table.HasGoogleResult(U("BLUE HAT")));
    EXPECT_FALSE(table.IsFullyLookedUp(U("blue hat")));
    EXPECT_FALSE(table.IsFullyLookedUp(U("missing")));
}

// Results stored under Live complete the set that IsFullyLookedUp wants. ResetKeyword matches
// ignoring case and returns false for an unknown keyword. On a match it clears the lookup stamps
// to empty cells and turns the Live data and the suggestions into empty texts, not empty cells,
// while the Google data stays.
TEST_F(KeywordTable, LiveStandsInForBingAndResetClearsStampsOnly)
{
    CSearchResultTableData table;
    table.StoreEngineResult(U("k"), U("Google"), U("g"));
    table.StoreEngineResult(U("k"), U("Yahoo"), U("y"));
    table.StoreEngineResult(U("k"), U("Live"), U("l"));
    EXPECT_TRUE(table.IsFullyLookedUp(U("k")));
    table.SetText(0, CSearchResultTableData::SuggestionsColumn(), U("a b|2*"));

    EXPECT_FALSE(table.ResetKeyword(U("none")));
    ASSERT_TRUE(table.ResetKeyword(U("K")));
    EXPECT_FALSE(table.IsFullyLookedUp(U("k")));
    EXPECT_FALSE(table.HasGoogleResult(U("k")));
    EXPECT_EQ(table.GetText(0, u"Google Data"), U("g"));
    EXPECT_TRUE(table.GetValue(0, u"Live Data").IsText());
    EXPECT_EQ(table.GetText(0, u"Live Data"), QString());
    EXPECT_TRUE(table.GetValue(0, u"Live Lookup At").IsEmpty());
    EXPECT_EQ(table.GetText(0, u"Keyword Suggestions"), QString());
    EXPECT_TRUE(table.GetValue(0, u"Keyword Suggestions").IsText());
}

// The simple and the full pivoted table get the same cell and key. Only the full one writes the
// key: the simple one saves exactly what a plain table would. A search result table can read the
// pivoted bytes and gets back both the key and the cells.
TEST(PivotedTables, OnlyThePivotedTableSavesItsKey)
{
    CSimplePivotedTableData simple;
    CPivotedTableData pivoted;
    for (CSimplePivotedTableData *table :
        { &simple, static_cast<CSimplePivotedTableData *>(&pivoted) }) {
        table->SetText(0, U("URL"), U("http://a.com/"));
        table->SetCurrentKey(U("http://a.com/"));
    }
    CGenericTableData plain;
    plain.SetText(0, U("URL"), U("http://a.com/"));
    EXPECT_EQ(simple.SaveToBytes(), plain.SaveToBytes());

    // The key is written ahead of the body, so these bytes open differently from what the simple
    // table saved.
    const QByteArray bytes = pivoted.SaveToBytes();
    EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("fffeff0d")));
    CSearchResultTableData loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    EXPECT_EQ(loaded.GetCurrentKey(), U("http://a.com/"));
    EXPECT_EQ(loaded.GetText(0, u"URL"), U("http://a.com/"));
}

TEST(RowUrl, FirstAddressColumnWithScheme)
{
    const struct
    {
        const char *column;
        const char *text;
        bool ok;
        const char *url;
    } cases[] = {
        { "Site", "abc", false, "" },
        { "Host Name", "example.com", true, "http://example.com" },
        { "URL", "https://secure.example.com/", true, "https://secure.example.com/" },
        { "Domain", "see HTTP://x.org", true, "see HTTP://x.org" },
        { "IP Address", "10.0.0.1", true, "http://10.0.0.1" },
        { "Title", "not an address", false, "" },
    };
    for (const auto &c : cases) {
        CGenericTableData table;
        table.SetText(0, U(c.column), U(c.text));
        QString url = U("untouched");
        EXPECT_EQ(GetRowUrl(table, 0, &url), c.ok) << c.column;
        EXPECT_EQ(url, c.ok ? U(c.url) : U("untouched")) << c.column;
    }
    // Order: "Full URL" before "URL"; empty cells are passed over.
    CGenericTableData table;
    table.SetText(0, U("URL"), U("http://second.com"));
    table.SetText(0, U("Full URL"), QString());
    table.SetText(0, U("Site"), U("third.com"));
    QString url;
    ASSERT_TRUE(GetRowUrl(table, 0, &url));
    EXPECT_EQ(url, U("http://second.com"));
    EXPECT_FALSE(GetRowUrl(table, 5, &url));
}

using SiteTable = FixedClock;

// Each store routine finds the row by exact URL text, appends a row when none matches, and returns
// the row's index. A page rank of -1 leaves the rank cell empty but still stamps the check time. 7
// is stored as an unsigned byte, and the later 11 is refused, so 7 stays.
TEST_F(SiteTable, StoreRoutinesKeepCellsTheyShouldNotSet)
{
    CSitePopData table;
    EXPECT_EQ(table.StorePageRank(U("http://a.com/"), -1), 0);
    EXPECT_TRUE(table.GetValue(0, u"PR").IsEmpty());
    EXPECT_TRUE(IsValidStamp(table.GetValue(0, u"PR Checked At")));
    EXPECT_EQ(table.StorePageRank(U("http://a.com/"), 7), 0);
    EXPECT_EQ(table.GetValue(0, u"PR").GetTag(), CGenericData::VT_UI1);
    table.StorePageRank(U("http://a.com/"), 11);
    EXPECT_EQ(table.GetValue(0, u"PR").ToInt64(), 7);

    // URLs are found by exact text.
    EXPECT_EQ(table.StoreAlexa(U("http://A.com/"), -1, 250), 1);
    EXPECT_TRUE(table.GetValue(1, u"Alexa Rank").IsEmpty());
    EXPECT_EQ(table.GetValue(1, u"Alexa Links").ToInt64(), 250);
    // A link count of -1 is not left empty like a rank: it is written as a 32-bit value together
    // with a check stamp.
    EXPECT_EQ(table.StoreLinkCount(U("http://a.com/"), U("Blekko"), -1), 0);
    EXPECT_EQ(table.GetValue(0, u"Blekko Links").GetTag(), CGenericData::VT_I4);
    EXPECT_EQ(table.GetValue(0, u"Blekko Links").ToInt64(), -1);
    EXPECT_TRUE(IsValidStamp(table.GetValue(0, u"Blekko Checked At")));
    table.StorePage(U("http://a.com/"), U("<html>"), U("HTTP/1.1 200 OK"));
    EXPECT_EQ(table.GetText(0, u"Header"), U("HTTP/1.1 200 OK"));
    EXPECT_TRUE(IsValidStamp(table.GetValue(0, u"URL Checked At")));

    // The text is split at the first "->": what comes before goes to Keywords and the rest, arrows
    // included, goes to Text. Text without an arrow changes nothing and returns false, and an
    // unknown URL is refused without adding a row.
    EXPECT_TRUE(table.StorePageKeywords(U("http://a.com/"), U("red 3->text a->b")));
    EXPECT_EQ(table.GetText(0, u"Keywords"), U("red 3"));
    EXPECT_EQ(table.GetText(0, u"Text"), U("text a->b"));
    EXPECT_FALSE(table.StorePageKeywords(U("http://a.com/"), U("no arrow")));
    EXPECT_EQ(table.GetText(0, u"Keywords"), U("red 3"));
    EXPECT_FALSE(table.StorePageKeywords(U("http://new.com/"), U("a->b")));
    EXPECT_EQ(table.GetRowCount(), 2);
}

// DeleteRow removes the snapshot and thumbnail under the image folder's screen subfolder,
// including a thumbnail whose row has no snapshot. A path that climbs out with .. and a file lying
// directly in the image folder are kept. Each delete uses index 0 because removing a row moves the
// later rows up.
TEST(SiteTableFiles, DeletingARowDeletesItsImagesInTheImageFolderOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString images = dir.filePath(U("images"));
    ASSERT_TRUE(QDir().mkpath(images + U("/screen/thumbs")));
    const QString snapshot = images + U("/screen/000000000001.jpg");
    const QString thumbnail = images + U("/screen/thumbs/000000000001.jpg");
    const QString outside = dir.filePath(U("precious.txt"));
    const QString lonelyThumb = images + U("/screen/thumbs/000000000002.jpg");
    for (const QString &path : { snapshot, thumbnail, outside, lonelyThumb })
        ASSERT_TRUE(WriteFile(path));

    CSitePopData table;
    table.SetImageFolder(images);
    table.SetText(0, U("URL"), U("http://a.com/"));
    table.SetText(0, U("Snapshot"), snapshot);
    table.SetText(0, U("Thumbnail"), thumbnail);
    table.SetText(1, U("URL"), U("http://b.com/"));
    table.SetText(1, U("Snapshot"), QString());
    table.SetText(1, U("Thumbnail"), lonelyThumb);
    // A project file may name any path; files outside the image folder stay.
    table.SetText(2, U("URL"), U("http://c.com/"));
    // Once .. is resolved, this path points at the file outside the image folder.
    table.SetText(2, U("Snapshot"), images + U("/../precious.txt"));
    // Nor do other files of the application-data folder, outside the snapshot folder.
    const QString settings = images + U("/settings.ini");
    ASSERT_TRUE(WriteFile(settings));
    table.SetText(3, U("URL"), U("http://d.com/"));
    table.SetText(3, U("Snapshot"), settings);

    QString snap, thumb;
    // GetSnapshotFiles finds the row by URL and fills both paths; an unknown URL returns false.
    ASSERT_TRUE(table.GetSnapshotFiles(U("http://a.com/"), snap, thumb));
    EXPECT_EQ(snap, snapshot);
    EXPECT_FALSE(table.GetSnapshotFiles(U("http://zzz/"), snap, thumb));

    // Index 4 is past the four rows, so nothing is deleted.
    EXPECT_FALSE(table.DeleteRow(4));
    ASSERT_TRUE(table.DeleteRow(0));
    EXPECT_FALSE(QFile::exists(snapshot));
    EXPECT_FALSE(QFile::exists(thumbnail));
    ASSERT_TRUE(table.DeleteRow(0));
    EXPECT_FALSE(QFile::exists(lonelyThumb));
    ASSERT_TRUE(table.DeleteRow(0));
    EXPECT_TRUE(QFile::exists(outside));
    ASSERT_TRUE(table.DeleteRow(0));
    EXPECT_TRUE(QFile::exists(settings));
    EXPECT_EQ(table.GetRowCount(), 0);
}

// The converter runs its function on another thread, and IsDone turns true once Run has finished,
// with Output holding the function's result. The array takes ownership of each converter added;
// Remove succeeds once and returns false when the converter is no longer held.
TEST(StringDataConvert, WorkerRunsTheConversionAndSetsDone)
{
    CStringDataConvertArray converters;
    CStringDataConvert *convert
        = converters.Add(std::make_unique<CStringDataConvert>(U("http://a.com/::::page"),
            U("input"), [](const QString &in, QString &out) { out = in.toUpper() + U("->text"); }));
    EXPECT_FALSE(convert->IsDone());
    std::thread worker([convert] { convert->Run(); });
    worker.join();
    EXPECT_TRUE(convert->IsDone());
    EXPECT_EQ(convert->Output(), U("INPUT->text"));
    EXPECT_EQ(converters.GetSize(), 1);
    EXPECT_TRUE(converters.Remove(convert));
    EXPECT_FALSE(converters.Remove(convert));
    EXPECT_EQ(converters.GetSize(), 0);
}
