// The rank history in a project's SQLite file: what a lookup keeps, the queries of ranks over
// time, the file's mode, damaged files, and the document's New, Save As, seeding and tracked
// sites.

#include "../analysis/SyntheticPages.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "data/EngineNames.h"
#include "data/Stamps.h"
#include "history/LookupRecords.h"
#include "history/ProjectHistory.h"
#include "history/RankHistory.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QDateTime At(int day, int hour = 6)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC);
}

// A Google lookup whose results are `urls` (titles "T1", "T2" ...).
LookupRecord Lookup(const QString &keyword, int engine, const QDateTime &time,
    const QStringList &urls, const QString &uid = QString())
{
    LookupRecord record;
    record.uid = uid.isEmpty()
        ? QStringLiteral("%1-%2-%3").arg(keyword).arg(engine).arg(time.toMSecsSinceEpoch())
        : uid;
    record.time = time;
    record.engine = engine;
    record.keyword = keyword;
    record.region = U("us:United States");
    record.status = U("results");
    record.urls = urls;
    for (qsizetype i = 0; i < urls.size(); ++i)
        record.titles.append(QStringLiteral("T%1").arg(i + 1));
    record.depth = int(urls.size());
    return record;
}

// Three Google lookups of a keyword: the tracked site absent, then third, then first.
std::vector<LookupRecord> ThreeLookups(const QString &keyword)
{
    return {
        Lookup(keyword, kGoogle, At(1), { U("http://a.net/"), U("http://b.net/") }),
        Lookup(keyword, kGoogle, At(2),
            { U("http://a.net/"), U("http://b.net/"), U("https://www.mine.com/shoes") }),
        Lookup(keyword, kGoogle, At(3),
            { U("https://shop.mine.com/"), U("http://a.net/"), U("https://www.mine.com/x") }),
    };
}

std::vector<std::optional<int>> RanksOf(const std::vector<SiteRank> &ranks)
{
    std::vector<std::optional<int>> out;
    for (const SiteRank &rank : ranks)
        out.push_back(rank.rank);
    return out;
}

class HistoryFile : public ::testing::Test
{
protected:
    std::unique_ptr<CHistoryStore> Open()
    {
        QString error;
        auto store = CHistoryStore::OpenSqlite(Path(), &error);
        EXPECT_TRUE(store) << error.toStdString();
        return store;
    }
    QString Path() const { return m_dir.filePath(U("history.sqlite")); }
    QString Folder() const { return m_dir.path() + QLatin1Char('/'); }

    QTemporaryDir m_dir;
};

TEST_F(HistoryFile, KeepsEveryResultAndGivesASitesRanksInTimeOrder)
{
    auto store = Open();
    ASSERT_TRUE(store);
    // Stored out of time order, and a second keyword and engine in between.
    const auto lookups = ThreeLookups(U("Red Shoes"));
    ASSERT_TRUE(store->Append(lookups[2]));
    ASSERT_TRUE(store->Append(Lookup(U("blue shoes"), kGoogle, At(2), { U("http://mine.com/") })));
    ASSERT_TRUE(store->Append(lookups[0]));
    ASSERT_TRUE(store->Append(Lookup(U("red shoes"), kBing, At(2), { U("http://mine.com/") })));
    ASSERT_TRUE(store->Append(lookups[1]));

    HistoryFilter filter;
    filter.keyword = U("RED SHOES");
    filter.engine = kGoogle;
    filter.withTitles = true;
    std::vector<LookupRecord> read;
    ASSERT_TRUE(store->Read(filter, read));
    ASSERT_EQ(read.size(), 3u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].time, lookups[i].time);
        EXPECT_EQ(read[i].urls, lookups[i].urls);
        EXPECT_EQ(read[i].titles, lookups[i].titles);
        EXPECT_EQ(read[i].keyword, U("Red Shoes"));
        EXPECT_EQ(read[i].region, U("us:United States"));
    }

    const auto ranks = SiteRanks(read, { U("mine.com") });
    EXPECT_EQ(RanksOf(ranks), (std::vector<std::optional<int>> { std::nullopt, 3, 1 }));
    EXPECT_EQ(ranks[1].url, U("https://www.mine.com/shoes"));
    EXPECT_EQ(ranks[2].url, U("https://shop.mine.com/")); // the best of its two ranks

    const auto trends = RankTrends(ranks);
    EXPECT_FALSE(trends[1].change); // absent before: no change to show
    EXPECT_EQ(trends[2].change, 2);
    EXPECT_FALSE(trends[0].best);
    EXPECT_EQ(trends[1].best, 3);
    EXPECT_EQ(trends[2].best, 1);

    struct FilterCase
    {
        QString keyword;
        int engine;
        QDateTime since;
        size_t count;
    };
    const FilterCase cases[] = {
        { QString(), -1, QDateTime(), 5 },
        { U("red shoes"), -1, QDateTime(), 4 },
        { QString(), kBing, QDateTime(), 1 },
        { QString(), -1, At(2), 4 },
        { U("red shoes"), kGoogle, At(3), 1 },
        { U("green shoes"), -1, QDateTime(), 0 },
    };
    for (const FilterCase &c : cases) {
        HistoryFilter f;
        f.keyword = c.keyword;
        f.engine = c.engine;
        f.since = c.since;
        ASSERT_TRUE(store->Read(f, read));
        EXPECT_EQ(read.size(), c.count) << c.keyword.toStdString() << ' ' << c.engine;
        for (size_t i = 1; i < read.size(); ++i)
            EXPECT_LE(read[i - 1].time, read[i].time);
        for (const LookupRecord &record : read)
            EXPECT_TRUE(record.titles.isEmpty()); // titles only when asked for
    }
}

TEST_F(HistoryFile, StoresALookupOnceAndKeepsUrlsOnce)
{
    auto store = Open();
    ASSERT_TRUE(store);
    const LookupRecord lookup
        = Lookup(U("k"), kGoogle, At(1), { U("http://a.net/"), U("http://a.net/") });
    ASSERT_TRUE(store->Append(lookup));
    ASSERT_TRUE(store->Append(lookup)); // the same uid again: nothing new
    EXPECT_EQ(store->LookupCount(), 1);
    ASSERT_TRUE(store->Append(Lookup(U("k"), kGoogle, At(2), { U("http://a.net/") })));
    QSqlQuery query(store->Database());
    ASSERT_TRUE(query.exec(U("SELECT COUNT(*) FROM zv_urls")) && query.next());
    EXPECT_EQ(query.value(0).toInt(), 1);
}

TEST_F(HistoryFile, RunsInWalModeAndRefusesLookupsWithoutKeyword)
{
    auto store = Open();
    ASSERT_TRUE(store);
    QSqlQuery query(store->Database());
    ASSERT_TRUE(query.exec(U("PRAGMA journal_mode")) && query.next());
    EXPECT_EQ(query.value(0).toString(), U("wal"));
    EXPECT_FALSE(store->Append(Lookup(QString(), kGoogle, At(1), {})));
    EXPECT_EQ(store->LookupCount(), 0);
}

TEST_F(HistoryFile, LastTwoLookupsOfEachKeywordAndEngineGiveTheChange)
{
    CProjectHistory history;
    CSettingsStore settings(m_dir.filePath(U("settings.ini")));
    history.SetSettingsStore(&settings);
    ASSERT_TRUE(history.StartEmpty(Folder()));
    for (const LookupRecord &lookup : ThreeLookups(U("red shoes")))
        history.Append(lookup);
    history.Append(Lookup(U("blue"), kBing, At(1), { U("http://mine.com/") }));
    std::vector<RankChange> changes;
    ASSERT_TRUE(LastTwoRanks(history, { U("mine.com"), U("a.net") }, changes));
    ASSERT_EQ(changes.size(), 4u);
    // Keywords in the order the lookups read come in (by time): "blue" first.
    EXPECT_EQ(changes[0].keyword, U("blue"));
    EXPECT_FALSE(changes[0].hasPrevious); // looked up once only
    EXPECT_FALSE(changes[0].Changed());
    EXPECT_EQ(changes[0].to, 1);
    EXPECT_FALSE(changes[1].to);
    EXPECT_EQ(changes[2].keyword, U("red shoes"));
    EXPECT_EQ(changes[2].site, U("mine.com"));
    EXPECT_EQ(changes[2].from, 3);
    EXPECT_EQ(changes[2].to, 1);
    EXPECT_TRUE(changes[2].Changed());
    EXPECT_EQ(changes[2].fromTime, At(2));
    EXPECT_EQ(changes[2].toTime, At(3));
    EXPECT_EQ(changes[3].site, U("a.net"));
    EXPECT_EQ(changes[3].from, 1);
    EXPECT_EQ(changes[3].to, 2);
    EXPECT_TRUE(history.Problems().isEmpty()) << history.Problems().join(U("\n")).toStdString();
}

TEST_F(HistoryFile, ADamagedOrForeignFileIsSetAsideAndANewOneStarted)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        { "not a database",
            [](const QString &path) { zvtest::WriteFileBytes(path, QByteArray(8192, 'x')); } },
        { "another program's database",
            [](const QString &path) {
                QSqlDatabase db = QSqlDatabase::addDatabase(U("QSQLITE"), U("foreign"));
                db.setDatabaseName(path);
                ASSERT_TRUE(db.open());
                QSqlQuery(db).exec(U("CREATE TABLE notes (text TEXT)"));
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(U("foreign"));
            } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString path = folder + CProjectHistory::FileName();
        c.make(path);
        const QByteArray before = zvtest::ReadFileBytes(path);
        CProjectHistory history;
        CSettingsStore settings(dir.filePath(U("settings.ini")));
        history.SetSettingsStore(&settings);
        ASSERT_TRUE(history.Open(folder));
        ASSERT_EQ(history.Problems().size(), 1);
        EXPECT_TRUE(history.Problems().first().contains(U("set aside")))
            << history.Problems().first().toStdString();
        const QString aside = path + U(".damaged-") + QDate::currentDate().toString(Qt::ISODate);
        EXPECT_EQ(zvtest::ReadFileBytes(aside), before);
        history.Append(Lookup(U("k"), kGoogle, At(1), { U("http://a.net/") }));
        std::vector<LookupRecord> read;
        ASSERT_TRUE(history.Read({}, read));
        EXPECT_EQ(read.size(), 1u);
    }
}

// The document with a data store in a temporary folder and a fixed clock.
class HistoryDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_settings = std::make_unique<CSettingsStore>(m_dir.filePath(U("settings.ini")));
        m_settings->SetText(section::Settings, key::DataDirectory, m_dir.filePath(U("store")));
        m_doc.SetSettingsStore(m_settings.get());
        SetStampClock([this] { return m_now; });
    }
    void TearDown() override { SetStampClock({}); }

    // Stores a Google page of the keyword as a lookup does, an hour after the last one.
    void LookUp(const QString &keyword, const QList<zvtest::PageResult> &results)
    {
        m_now = m_now.addSecs(3600);
        m_doc.StoreKeywordResult(keyword, U("Google"), zvtest::GooglePage(results));
    }
    static QList<zvtest::PageResult> Results(bool withMine)
    {
        QList<zvtest::PageResult> results { { U("http://a.net/"), U("A"), U("a") } };
        if (withMine)
            results.append({ U("http://www.mine.com/"), U("Mine"), U("m") });
        return results;
    }
    size_t LookupsIn(const QString &projectName)
    {
        CProjectHistory history;
        history.SetSettingsStore(m_settings.get());
        const QString folder = ProjectFolderOf(
            CProjectStore(*m_settings).BuildProjectPath(projectName, QString(), true));
        if (!QFileInfo::exists(folder + CProjectHistory::FileName()))
            return 0;
        EXPECT_TRUE(history.Open(folder));
        std::vector<LookupRecord> read;
        EXPECT_TRUE(history.Read({}, read));
        return read.size();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CSettingsStore> m_settings;
    QDateTime m_now = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    CKovitaDoc m_doc;
};

TEST_F(HistoryDocument, EveryStoredPageIsAppendedWithItsResults)
{
    ASSERT_TRUE(m_doc.NewProject(U("Shoes")));
    LookUp(U("red shoes"), Results(false));
    LookUp(U("red shoes"), Results(true));
    m_doc.StoreKeywordResult(U("red shoes"), U("Google"), U("Couldn't connect"), false);
    std::vector<LookupRecord> read;
    ASSERT_TRUE(m_doc.History().Read({}, read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].time, m_now.addSecs(-3600).toUTC());
    EXPECT_EQ(read[1].urls, (QStringList { U("http://a.net/"), U("http://www.mine.com/") }));
    EXPECT_EQ(read[1].status, U("results"));
    EXPECT_EQ(read[1].depth, 2);
    EXPECT_EQ(read[2].status, U("failed"));
    EXPECT_TRUE(read[2].urls.isEmpty());
    const auto ranks = SiteRanks(read, { U("mine.com") });
    EXPECT_EQ(RanksOf(ranks), (std::vector<std::optional<int>> { std::nullopt, 2, std::nullopt }));
}

TEST_F(HistoryDocument, SaveAsCopiesTheHistoryAndNewStartsAnEmptyOne)
{
    ASSERT_TRUE(m_doc.NewProject(U("First")));
    LookUp(U("red shoes"), Results(true));
    m_doc.TrackedSites().Add({ U("mine.com"), U("a.net") });
    ASSERT_TRUE(m_doc.DoFileSave());
    ASSERT_TRUE(m_doc.SaveProjectAs(U("Second")));
    LookUp(U("red shoes"), Results(false)); // goes into the copy only
    EXPECT_EQ(LookupsIn(U("First")), 1u);
    EXPECT_EQ(LookupsIn(U("Second")), 2u);

    // New over an existing project's folder: its history goes too.
    ASSERT_TRUE(m_doc.DoFileSave());
    ASSERT_TRUE(m_doc.NewProject(U("First"))) << m_doc.LastError().toStdString();
    EXPECT_TRUE(m_doc.TrackedSites().IsEmpty());
    EXPECT_EQ(LookupsIn(U("First")), 0u);
    std::vector<LookupRecord> read;
    ASSERT_TRUE(m_doc.History().Read({}, read));
    EXPECT_TRUE(read.empty());

    // The tracked sites were saved with the project.
    ASSERT_TRUE(m_doc.OpenProject(U("Second"))) << m_doc.LastError().toStdString();
    EXPECT_EQ(m_doc.TrackedSites().Domains(), (QStringList { U("mine.com"), U("a.net") }));
}

TEST_F(HistoryDocument, AnUntitledProjectsLookupsGoIntoItsFirstSave)
{
    LookUp(U("red shoes"), Results(true));
    LookUp(U("blue shoes"), Results(false));
    EXPECT_EQ(m_doc.History().UnsavedCount(), 2u);
    ASSERT_TRUE(m_doc.SaveProjectAs(U("Later")));
    EXPECT_EQ(LookupsIn(U("Later")), 2u);
}

TEST_F(HistoryDocument, AnOlderProjectIsSeededOnceFromItsStoredPages)
{
    ASSERT_TRUE(m_doc.NewProject(U("Old")));
    LookUp(U("red shoes"), Results(false));
    const QDateTime firstStamp = m_now;
    LookUp(U("blue shoes"), Results(true));
    m_now = m_now.addSecs(60);
    m_doc.StoreKeywordResult(U("blue shoes"), U("Bing"), zvtest::BingFeed(Results(true)));
    ASSERT_TRUE(m_doc.DoFileSave());
    const QString path = m_doc.GetPathName();
    // As a project saved before it had a history.
    m_doc.ResetData();
    const QString history = ProjectFolderOf(path) + CProjectHistory::FileName();
    ASSERT_TRUE(QFile::remove(history));
    QFile::remove(history + U("-wal"));
    QFile::remove(history + U("-shm"));

    for (int open = 0; open < 2; ++open) {
        CKovitaDoc doc;
        doc.SetSettingsStore(m_settings.get());
        ASSERT_TRUE(doc.OnOpenDocument(path));
        std::vector<LookupRecord> read;
        HistoryFilter filter;
        filter.withTitles = true;
        ASSERT_TRUE(doc.History().Read(filter, read));
        ASSERT_EQ(read.size(), 3u) << "open " << open;
        EXPECT_EQ(read[0].keyword, U("red shoes"));
        EXPECT_EQ(read[0].time, firstStamp.toUTC());
        EXPECT_EQ(read[1].urls.value(1), U("http://www.mine.com/"));
        EXPECT_EQ(read[1].titles.value(1), U("Mine"));
        EXPECT_EQ(read[2].engine, kBing);
        EXPECT_EQ(read[2].status, U("results"));
    }
}

} // namespace
