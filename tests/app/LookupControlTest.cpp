#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "data/EngineNames.h"
#include "data/Stamps.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

using zvtest::WaitUntil;

// A control with its own settings file, a fixed clock for stamps and pacing, and a document.
class LookupControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_now = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
        SetStampClock([this] { return m_now; });
        m_settings = std::make_unique<CSettingsStore>(m_dir.filePath(U("settings.ini")));
        // Every service on a closed port: requests fail at once.
        for (const char *host :
            { "Google", "Yahoo", "Bing", "Blekko", "Altavista", "Alexa", "PageRank" })
            m_settings->SetText(section::Hosts, U(host), U("127.0.0.1:1"));
        m_control = std::make_unique<CLookupControl>(
            *m_settings, [this] { return m_now; }, [] { return 0; });
        m_control->SetDocument(&m_doc);
    }
    void TearDown() override { SetStampClock({}); }

    QStringList QueuedKinds() const
    {
        QStringList kinds;
        for (const QString &entry : m_control->LookupQueue())
            kinds.append(entry.section(U("::"), -1));
        return kinds;
    }

    QTemporaryDir m_dir;
    QDateTime m_now;
    std::unique_ptr<CSettingsStore> m_settings;
    CKovitaDoc m_doc;
    std::unique_ptr<CLookupControl> m_control;
};

} // namespace

TEST(LookupTag, SplitsAtTheFirstSeparator)
{
    const LookupTag tag = SplitLookupTag(U("red shoes::::Google::::x"));
    EXPECT_EQ(tag.key, U("red shoes"));
    EXPECT_EQ(tag.kind, U("Google::::x"));
    const LookupTag none = SplitLookupTag(U("red shoes::Google"));
    EXPECT_TRUE(none.key.isEmpty());
    EXPECT_TRUE(none.kind.isEmpty());
    EXPECT_EQ(MakeLookupTag(U("k"), U("bing")), U("k::::bing"));
}

TEST(SiteCheckNames, FromLookupNames)
{
    const std::pair<const char *, const char *> cases[] = {
        { "Alexa", "alexa" },
        { "Google PR", "pr" },
        { "Google SitePop", "google" },
        { "Blekko SitePop", "blekko" },
        { " Yahoo ", "yahoo" },
        { "Altavista SitePop", "altavista" },
        { "html", "html" },
        { "SitePop", "" },
    };
    for (const auto &[name, check] : cases)
        EXPECT_EQ(SiteCheckName(U(name)), U(check)) << name;
}

TEST_F(LookupControl, QueueLookupKeepsOneEntryRegardlessOfCase)
{
    EXPECT_TRUE(m_control->QueueLookup(U("Google"), U("red"), U("http://h/a"), false));
    EXPECT_TRUE(m_control->QueueLookup(U("GOOGLE"), U("RED"), U("http://H/A"), false));
    EXPECT_TRUE(m_control->QueueLookup(U("Bing"), U("red"), U("http://h/b"), true));
    EXPECT_EQ(m_control->LookupQueue(),
        QStringList({ U("http://h/b::red::Bing"), U("http://h/a::red::Google") }));
    m_control->StopAllLookups();
    EXPECT_TRUE(m_control->LookupQueue().isEmpty());
    // After emptying, the same entry may be queued again.
    m_control->QueueLookup(U("Google"), U("red"), U("http://h/a"), false);
    EXPECT_EQ(m_control->LookupQueue().size(), 1);
}

TEST_F(LookupControl, EntriesThatCannotBeSplitBackAreRefused)
{
    EXPECT_FALSE(m_control->QueueLookup(U("Google"), U("a::b"), U("http://h/a"), false));
    EXPECT_FALSE(m_control->QueueLookup(U("Google"), U("a:"), U("http://h/a"), false));
    EXPECT_FALSE(m_control->QueueLookup(U("Google"), U("a"), U("http://[::1]/a"), false));
    EXPECT_EQ(m_control->LookupKeyword(U("c++ :: d"), U("All"), false, false), 0);
    EXPECT_TRUE(m_control->LookupQueue().isEmpty());
    EXPECT_EQ(m_control->LookupKeyword(U("c++ : d"), U("All"), false, false), 3);
}

TEST_F(LookupControl, KeywordLookupsFreshnessAndForce)
{
    EXPECT_EQ(m_control->LookupKeyword(U("red shoes"), U("All"), false, true), 3);
    EXPECT_EQ(QueuedKinds(), QStringList({ U("Google"), U("Yahoo"), U("Bing") }));
    for (const QString &entry : m_control->LookupQueue()) {
        EXPECT_TRUE(entry.contains(U("red+shoes"))) << entry.toStdString();
        EXPECT_TRUE(entry.contains(U("::red shoes::"))) << entry.toStdString();
    }
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.SearchResults().FindKeywordRow(U("red shoes")), 0);
    // Still queued: nothing new.
    EXPECT_EQ(m_control->LookupKeyword(U("red shoes"), U("All"), false, true), 0);

    m_control->StopAllLookups();
    for (const QString &engine : EngineNames())
        m_doc.StoreKeywordResult(U("red shoes"), engine, U("page"));
    m_now = m_now.addSecs(9 * 60);
    EXPECT_EQ(m_control->LookupKeyword(U("red shoes"), U("All"), false, false), 0);
    EXPECT_EQ(m_control->LookupKeyword(U("red shoes"), U("All"), true, false), 3);
    m_control->StopAllLookups();
    // Force cleared the stamps: a later plain lookup is due again.
    EXPECT_EQ(m_control->LookupKeyword(U("red shoes"), U("All"), false, false), 3);
}

TEST_F(LookupControl, EngineFilterAndFutureStamps)
{
    EXPECT_EQ(m_control->LookupKeyword(U("blue"), U("bing"), false, false), 1);
    EXPECT_EQ(QueuedKinds(), QStringList({ U("Bing") }));
    m_control->StopAllLookups();

    m_doc.StoreKeywordResult(U("blue"), U("Google"), U("page"));
    m_now = m_now.addDays(-30); // the stamp now lies in the future
    EXPECT_EQ(m_control->LookupKeyword(U("blue"), U("google"), false, false), 0);
    EXPECT_EQ(m_control->LookupKeyword(U("blue"), U("google"), true, false), 1);
}

TEST_F(LookupControl, WithoutDocumentNothingIsQueuedOrStored)
{
    m_control->SetDocument(nullptr);
    EXPECT_EQ(m_control->LookupKeyword(U("red"), U("All"), false, true), 0);
    EXPECT_EQ(m_control->AddSiteUrl(U("www.example.com")), 0);
    EXPECT_FALSE(m_control->OnLookupResult(U("red"), U("Google"), U("x"), QString(), true));
}

TEST_F(LookupControl, RoutesAnswersByKind)
{
    EXPECT_TRUE(m_control->OnLookupResult(U("red"), U("yahoo"), U("page"), QString(), true));
    EXPECT_EQ(m_doc.SearchResults().GetText(0, U("Yahoo Data")), U("page"));
    EXPECT_TRUE(IsValidStamp(m_doc.SearchResults().GetValue(0, U("Yahoo Lookup At"))));

    const QString url = U("http://www.example.com");
    EXPECT_TRUE(m_control->OnLookupResult(url, U("googpr"), U("Rank_1:1:6"), QString(), true));
    EXPECT_TRUE(
        m_control->OnLookupResult(url, U("googpr"), U("Couldn't connect"), QString(), false));
    const CSitePopData &sites = m_doc.SiteTable();
    EXPECT_EQ(sites.GetText(0, U("PR")), U("6")); // a failed answer keeps the old rank
    EXPECT_TRUE(IsValidStamp(sites.GetValue(0, U("PR Checked At"))));

    EXPECT_TRUE(m_control->OnLookupResult(
        url, U("YAHOOLINK"), U("<!-- RESULTS OF COUNT --> 1 - 10 of 12K results"), {}, true));
    EXPECT_EQ(sites.GetText(0, U("Blekko Links")), U("12000"));
    EXPECT_TRUE(m_control->OnLookupResult(url, U("alexa"), U("garbage"), {}, false));
    EXPECT_TRUE(IsValidStamp(sites.GetValue(0, U("Alexa Checked At"))));
    EXPECT_TRUE(sites.GetText(0, U("Alexa Rank")).isEmpty());

    EXPECT_FALSE(m_control->OnLookupResult(QString(), QString(), U("x"), {}, true));
    EXPECT_FALSE(m_control->OnLookupResult(U("k"), U("unknown"), U("x"), {}, true));
}

TEST_F(LookupControl, SiteUrlQueuesSevenThenOnlyThePage)
{
    EXPECT_EQ(m_control->AddSiteUrl(U("ex.com")), 7); // "http://ex.com"
    EXPECT_EQ(m_doc.SiteTable().GetRowCount(), 1);
    EXPECT_EQ(QueuedKinds(),
        QStringList({ U("alexa"), U("googpr"), U("googlink"), U("blekkolink"), U("binglink"),
            U("altavlink"), U("URL_NOHCW") }));
    // Added again while waiting: still 7, no new entries, no second row.
    EXPECT_EQ(m_control->AddSiteUrl(U("http://ex.com/")), 7);
    EXPECT_EQ(m_control->LookupQueue().size(), 7);
    EXPECT_EQ(m_doc.SiteTable().GetRowCount(), 1);

    m_control->StopAllLookups();
    const QString url = U("http://ex.com");
    m_doc.StoreAlexa(url, 5, 6);
    m_doc.StorePageRank(url, 3);
    for (const char *service : { "Google", "Blekko", "Bing", "Altavista" })
        m_doc.StoreLinkCount(url, U(service), 1);
    m_doc.StorePage(url, U("<html></html>"), QString());
    EXPECT_EQ(m_control->AddSiteUrl(url), 1);
    EXPECT_EQ(QueuedKinds(), QStringList({ U("URL_NOHCW") }));

    EXPECT_EQ(m_control->AddSiteUrl(U(" ")), 0); // "http://": shorter than 8 characters
    EXPECT_EQ(m_doc.SiteTable().GetRowCount(), 1);
}

TEST_F(LookupControl, YahooLookupNameQueuesBlekko)
{
    EXPECT_TRUE(m_control->QueueSiteLookup(U("http://ex.com"), U("Yahoo")));
    EXPECT_EQ(QueuedKinds(), QStringList({ U("blekkolink") }));
    EXPECT_FALSE(m_control->QueueSiteLookup(U("http://ex.com"), U("Lycos")));
}

TEST_F(LookupControl, SnapshotsNeedTheSettingAndTheFacility)
{
    EXPECT_EQ(m_control->QueueSnapshot(U("http://ex.com"), true), 0); // no facility
    m_settings->SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
    m_control->EnableSnapshots(SnapshotOptions {});
    EXPECT_EQ(m_control->QueueSnapshot(U("http://ex.com"), true), 0);
}

TEST_F(LookupControl, FailedKeywordLookupStoresItsErrorLineAndStamps)
{
    m_settings->SetInt(section::Settings, key::HttpTimeout, 5);
    QStringList statuses;
    QObject::connect(m_control.get(), &CLookupControl::LookupStatus, m_control.get(),
        [&](const QString &, const QString &, const QString &text) { statuses.append(text); });
    QList<bool> busy;
    QObject::connect(m_control.get(), &CLookupControl::BusyChanged, m_control.get(),
        [&](bool state) { busy.append(state); });
    ASSERT_EQ(m_control->LookupKeyword(U("red"), U("google"), false, false), 1);
    EXPECT_TRUE(m_control->IsBusy());
    m_control->OnLookupTick();
    EXPECT_TRUE(m_control->LookupQueue().isEmpty());
    EXPECT_EQ(m_control->Pool().ActiveCount(), 1);
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 10000));

    const QString stored = m_doc.SearchResults().GetText(0, U("Google Data"));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(U("\r\n")));
    EXPECT_TRUE(IsValidStamp(m_doc.SearchResults().GetValue(0, U("Google Lookup At"))));
    EXPECT_EQ(m_control->LookupKeyword(U("red"), U("google"), false, false), 0);

    // The host was stamped: with a wait of 60 s the next entry must wait and rotates.
    m_settings->SetInt(U("127.0.0.1:1"), key::ConnectionMinWait, 60);
    m_control->QueueLookup(U("Bing"), U("x"), U("http://127.0.0.1:1/a"), false);
    m_control->OnLookupTick();
    EXPECT_EQ(m_control->LookupQueue().size(), 1);
    EXPECT_TRUE(statuses.contains(CLookupControl::HttpConnectionWaitText()));
    m_control->StopAllLookups();
    m_control->OnLookupTick();
    EXPECT_EQ(busy, QList<bool>({ true, false }));
}

TEST_F(LookupControl, StopAllLookupsLeavesRunningRequests)
{
    m_settings->SetInt(section::Settings, key::HttpTimeout, 5);
    for (const char *keyword : { "a", "b", "c" }) {
        m_control->LookupKeyword(U(keyword), U("google"), false, false);
        m_control->OnLookupTick();
    }
    m_control->LookupKeyword(U("d"), U("google"), false, false);
    EXPECT_EQ(m_control->Pool().ActiveCount(), 3);
    EXPECT_TRUE(m_control->CanStopAllLookups());
    m_control->StopAllLookups();
    EXPECT_FALSE(m_control->CanStopAllLookups());
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 10000));
    for (const char *keyword : { "a", "b", "c" })
        EXPECT_FALSE(m_doc.SearchResults().NeedsLookup(U(keyword), U("Google"), 10)) << keyword;
    EXPECT_EQ(m_doc.SearchResults().FindKeywordRow(U("d")), -1);
}

namespace {

// A stand-in for zentravox-snap that writes the image and reports a page of 800 x 600 with two
// links.
QString WriteFakeSnapHelper(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(U("fake-snap"));
    const QByteArray script
        = "#!/bin/sh\n"
          "case \"$1\" in\n"
          "--version) echo 'zentravox-snap test' ;;\n"
          "capture) echo image > \"$3\"; echo '{\"width\":800,\"height\":600,\"status\":\"ok\","
          "\"links\":[\"http://l2.com/\",\"http://l1.com/\"]}' ;;\n"
          "scale) echo thumb > \"$3\"; echo \"{\\\"width\\\":$4,\\\"height\\\":$5,"
          "\\\"links\\\":[],\\\"status\\\":\\\"ok\\\"}\" ;;\n"
          "esac\n";
    EXPECT_TRUE(zvtest::WriteFileBytes(path, script));
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

} // namespace

TEST_F(LookupControl, SnapshotStepTakesTheQueueHeadAndStoresTheJob)
{
    SnapshotOptions options;
    options.helperProgram = WriteFakeSnapHelper(m_dir);
    options.appDataFolder = m_dir.filePath(U("appdata"));
    options.captureAllowanceMs = 300;
    options.clock = [this] { return m_now; };
    m_control->EnableSnapshots(options);
    const QString url = U("http://ex.com");
    m_doc.SiteTable().SetText(0, U("URL"), url);
    m_doc.SiteTable().SetCurrentKey(url);
    QList<int> panes;
    QObject::connect(m_control.get(), &CLookupControl::RefreshPanes, m_control.get(),
        [&](int pane) { panes.append(pane); });

    EXPECT_EQ(m_control->QueueSnapshot(url, false), 1);
    EXPECT_EQ(m_control->QueueSnapshot(U("HTTP://EX.COM"), true), 0); // already queued
    m_control->OnLookupTick();
    EXPECT_TRUE(m_control->SnapshotQueue().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 20000));

    const CSitePopData &sites = m_doc.SiteTable();
    EXPECT_EQ(sites.GetText(0, U("Page Width")), U("800"));
    EXPECT_EQ(sites.GetText(0, U("Page Height")), U("600"));
    EXPECT_EQ(sites.GetText(0, U("Link #")), U("2"));
    EXPECT_EQ(sites.GetText(0, U("Links")), U("http://l1.com/\r\nhttp://l2.com/"));
    EXPECT_TRUE(IsValidStamp(sites.GetValue(0, U("Last Snap"))));
    const QString snapshot = sites.GetText(0, U("Snapshot"));
    EXPECT_TRUE(QFileInfo::exists(snapshot)) << snapshot.toStdString();
    EXPECT_EQ(panes, QList<int>({ 166, -1 }));
    EXPECT_TRUE(m_control->SnapshotFacility()->RunningJobs().isEmpty());

    // Fresh now: not queued again without force; with force the old images go at the start.
    EXPECT_EQ(m_control->QueueSnapshot(url, false), 0);
    m_now = m_now.addSecs(1);
    EXPECT_EQ(m_control->QueueSnapshot(url, true), 1);
    m_control->OnLookupTick();
    EXPECT_FALSE(QFileInfo::exists(snapshot));
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 20000));
    EXPECT_TRUE(QFileInfo::exists(sites.GetText(0, U("Snapshot"))));
}
