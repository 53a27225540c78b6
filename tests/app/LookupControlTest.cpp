/*
 * Tests the lookup control, which queues keyword lookups per engine and site lookups per service
 * as "url::key::kind" entries with escaped keys. On each timer tick it starts at most one request
 * and routes the answers into the document with stamps. The fixture gives the control its own
 * settings file, with every service pointed at a closed port so requests fail at once. A fixed
 * clock, m_now, is shared by the stamp code and the control and is moved forward or back by the
 * tests. Snapshot tests add a shell-script helper that reports fixed page sizes and links.
 */
#include "support/TestSupport.h"

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "app/SiteAnalyzer.h"
#include "data/EngineNames.h"
#include "data/Stamps.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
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
        // Both clocks read m_now through the captured fixture, so changing it moves time for
        // stamps and for the control together.
        m_now = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
        SetStampClock([this] { return m_now; });
        m_settings = std::make_unique<CSettingsStore>(m_dir.filePath(U("settings.ini")));
        // Every service on a closed port: requests fail at once.
        zvtest::PointServicesAt(*m_settings, U("127.0.0.1:1"));
        // Google over libcurl like the others (the browser fetch has tests of its own).
        m_settings->SetInt(section::Settings, key::FetchGoogleThroughBrowser, 0);
        m_control = std::make_unique<CLookupControl>(
            *m_settings, [this] { return m_now; }, [] { return 0; });
        m_control->SetDocument(&m_doc);
    }
    // The stamp clock captures this fixture, so it must be reset before the fixture is destroyed.
    void TearDown() override { SetStampClock({}); }

    // Entries end with "::kind" (see the queue compared in
    // QueueLookupKeepsOneEntryRegardlessOfCase), so the last section is the kind.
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
    // Splitting happens at the first "::::", and the kind keeps any later ones. A text with only
    // "::" yields an empty key and an empty kind.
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
    // The name is trimmed and lowercased. "Google PR" becomes "pr", and "<Engine> SitePop" becomes
    // the engine name, while a bare "SitePop" gives nothing.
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
    // The second call matches the first ignoring case in kind, key and URL, so it adds nothing.
    // The Bing entry, queued with the last argument true, goes ahead of it.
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

TEST(LookupEntries, KeysTravelEscapedAndComeBackWhole)
{
    // Escaping must remove every ':' so a key cannot contain the separator. "%" is escaped too,
    // which is why "100%3A" and "%" come back whole, and a key without either is left as it is.
    for (const char *key :
        { "red shoes", "a::b", "a:", "c++ :: d", "100%3A", "%", "http://[::1]/", "" }) {
        const QString escaped = EscapeLookupKey(U(key));
        EXPECT_FALSE(escaped.contains(u':')) << key;
        EXPECT_EQ(UnescapeLookupKey(escaped), U(key)) << key;
        EXPECT_EQ(SplitLookupTag(MakeLookupTag(U(key), U("Google"))).key, U(key)) << key;
    }
    EXPECT_EQ(EscapeLookupKey(U("red shoes")), U("red shoes"));
}

TEST(LookupEntries, RequestUrlsAreWrittenWithoutTheSeparator)
{
    // IPv6 literals are written out with all groups, so "::" disappears, and "::" in the path or
    // fragment is percent-encoded. A trailing ':' is encoded or, after the host, dropped. An
    // address that cannot be parsed gives an empty string.
    const std::pair<const char *, const char *> cases[] = {
        { "http://h/a?q=b:c", "http://h/a?q=b:c" }, // nothing to do
        { "http://[::1]/a", "http://[0:0:0:0:0:0:0:1]/a" },
        { "http://[::1]:8080/p::q", "http://[0:0:0:0:0:0:0:1]:8080/p%3A%3Aq" },
        { "https://[2001:db8::7]/", "https://[2001:db8:0:0:0:0:0:7]/" },
        { "http://[fe80::1%25eth0]/", "http://[fe80:0:0:0:0:0:0:1%25eth0]/" },
        { "http://[::ffff:1.2.3.4]/", "http://[0:0:0:0:0:ffff:1.2.3.4]/" },
        { "http://[::]/", "http://[0:0:0:0:0:0:0:0]/" },
        { "http://h/a::b?q=c:", "http://h/a%3A%3Ab?q=c%3A" }, { "http://h:", "http://h" },
        { "http://h/x#a::b", "http://h/x#a%3A%3Ab" }, { "http://[1::2::3]/", "" }, // not an address
        { "http://[1:2:3:4::5:6:7:8]/", "" }, // nine groups
    };
    for (const auto &[url, queued] : cases)
        EXPECT_EQ(QueueableRequestUrl(U(url)), U(queued)) << url;
}

TEST_F(LookupControl, EntriesHoldingTheSeparatorAreQueuedAndAnsweredUnderTheirKey)
{
    QStringList refused;
    QObject::connect(m_control.get(), &CLookupControl::LookupRefused, m_control.get(),
        [&](const QString &key, const QString &, const QString &reason) {
            refused.append(key + U(": ") + reason);
        });
    // The keyword holds "::" yet is queued as one Google entry under its escaped key.
    EXPECT_EQ(m_control->LookupKeyword(U("c++ :: d"), U("google"), false, false), 1);
    const QString url = U("http://[::1]:1/page:");
    // The URL is rewritten before queuing, so both entries hold exactly two separators and the
    // repeat is recognised as the same entry.
    EXPECT_TRUE(m_control->QueueLookup(U("URL_NOHCW"), url, url, false));
    EXPECT_TRUE(m_control->QueueLookup(U("URL_NOHCW"), url, url, false)); // still one entry
    ASSERT_EQ(m_control->LookupQueue().size(), 2);
    for (const QString &entry : m_control->LookupQueue())
        EXPECT_EQ(entry.count(U("::")), 2) << entry.toStdString();
    EXPECT_TRUE(refused.isEmpty()) << refused.join(u'\n').toStdString();

    // Both fail at once (closed ports); their error lines are stored under the keys as given.
    m_control->OnLookupTick();
    m_control->OnLookupTick();
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 10000));
    // The failures are stored under the original key with "::", and the stamps are set although no
    // page arrived.
    const int keywordRow = m_doc.SearchResults().FindKeywordRow(U("c++ :: d"));
    ASSERT_GE(keywordRow, 0);
    EXPECT_TRUE(IsValidStamp(m_doc.SearchResults().GetValue(keywordRow, U("Google Lookup At"))));
    const int siteRow = m_doc.SiteTable().FindRowByText(U("URL"), url);
    ASSERT_GE(siteRow, 0);
    EXPECT_TRUE(IsValidStamp(m_doc.SiteTable().GetValue(siteRow, U("URL Checked At"))));

    // What cannot be written without the separator is refused, and said so.
    EXPECT_FALSE(m_control->QueueLookup(U("URL_NOHCW"), U("k"), U("http://[1::2::3]/"), false));
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().startsWith(U("k: "))) << refused.first().toStdString();
    EXPECT_TRUE(m_control->LookupQueue().isEmpty());
}

TEST_F(LookupControl, KeywordLookupsFreshnessAndForce)
{
    // "All" queues the three engines in the order Google, Yahoo, Bing. The query is '+'-encoded in
    // the URL while the key stays "red shoes", and a keyword row is added.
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
    // Results stored nine minutes ago are still fresh, so nothing is queued. Force (third
    // argument) queues all three again and clears their stamps.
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
    // A stamp in the future counts as fresh, so only a forced lookup is queued.
    m_now = m_now.addDays(-30); // the stamp now lies in the future
    EXPECT_EQ(m_control->LookupKeyword(U("blue"), U("google"), false, false), 0);
    EXPECT_EQ(m_control->LookupKeyword(U("blue"), U("google"), true, false), 1);
}

TEST_F(LookupControl, WithoutDocumentNothingIsQueuedOrStored)
{
    // Without a document, every call reports that nothing was queued or stored.
    m_control->SetDocument(nullptr);
    EXPECT_EQ(m_control->LookupKeyword(U("red"), U("All"), false, true), 0);
    EXPECT_EQ(m_control->AddSiteUrl(U("www.example.com")), 0);
    EXPECT_FALSE(m_control->OnLookupResult(U("red"), U("Google"), U("x"), QString(), true));
}

TEST_F(LookupControl, RoutesAnswersByKind)
{
    // The kind is matched ignoring case, and the page lands in "Yahoo Data" of a newly added
    // keyword row, with a stamp.
    EXPECT_TRUE(m_control->OnLookupResult(U("red"), U("yahoo"), U("page"), QString(), true));
    EXPECT_EQ(m_doc.SearchResults().GetText(0, U("Yahoo Data")), U("page"));
    EXPECT_TRUE(IsValidStamp(m_doc.SearchResults().GetValue(0, U("Yahoo Lookup At"))));

    const QString url = U("http://www.example.com");
    // The rank is taken from "Rank_1:1:6" as 6. The failed answer that follows stamps again but
    // leaves the 6 in place.
    EXPECT_TRUE(m_control->OnLookupResult(url, U("googpr"), U("Rank_1:1:6"), QString(), true));
    EXPECT_TRUE(
        m_control->OnLookupResult(url, U("googpr"), U("Couldn't connect"), QString(), false));
    const CSitePopData &sites = m_doc.SiteTable();
    EXPECT_EQ(sites.GetText(0, U("PR")), U("6")); // a failed answer keeps the old rank
    EXPECT_TRUE(IsValidStamp(sites.GetValue(0, U("PR Checked At"))));

    // A "YAHOOLINK" answer fills "Blekko Links", and "12K results" is read as 12000.
    EXPECT_TRUE(m_control->OnLookupResult(
        url, U("YAHOOLINK"), U("<!-- RESULTS OF COUNT --> 1 - 10 of 12K results"), {}, true));
    EXPECT_EQ(sites.GetText(0, U("Blekko Links")), U("12000"));
    EXPECT_TRUE(m_control->OnLookupResult(url, U("alexa"), U("garbage"), {}, false));
    EXPECT_TRUE(IsValidStamp(sites.GetValue(0, U("Alexa Checked At"))));
    EXPECT_TRUE(sites.GetText(0, U("Alexa Rank")).isEmpty());

    // An empty or unknown kind is not routed, and false is returned.
    EXPECT_FALSE(m_control->OnLookupResult(QString(), QString(), U("x"), {}, true));
    EXPECT_FALSE(m_control->OnLookupResult(U("k"), U("unknown"), U("x"), {}, true));
}

TEST_F(LookupControl, SiteUrlQueuesSevenThenOnlyThePage)
{
    m_settings->SetInt(section::Settings, key::LookUpClosedServices, 1);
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
    // Every service now has a fresh answer, and only the page check is queued again.
    EXPECT_EQ(m_control->AddSiteUrl(url), 1);
    EXPECT_EQ(QueuedKinds(), QStringList({ U("URL_NOHCW") }));

    EXPECT_EQ(m_control->AddSiteUrl(U(" ")), 0); // "http://": shorter than 8 characters
    EXPECT_EQ(m_doc.SiteTable().GetRowCount(), 1);
}

TEST_F(LookupControl, SiteLookupStampsAreReadLikeKeywordStamps)
{
    const QString url = U("http://ex.com");
    const int refresh = 1440; // one day
    struct Case
    {
        const char *name;
        CGenericData stamp;
        bool due;
    };
    // Stamps may be stored as a date, as ISO text or as a day number, and all are read alike. An
    // hour old is fresh and two days old is due, while the future is not due. Unreadable text and
    // a 1970 date are due.
    const Case cases[] = {
        { "date an hour old", CGenericData::DateTime(m_now.addSecs(-3600)), false },
        { "date two days old", CGenericData::DateTime(m_now.addDays(-2)), true },
        { "date in the future", CGenericData::DateTime(m_now.addDays(3)), false },
        { "text an hour old", CGenericData::Text(U("2024-05-01T11:00:00")), false },
        { "text two days old", CGenericData::Text(U("2024-04-29T12:00:00")), true },
        { "text in the future", CGenericData::Text(U("2024-05-04T12:00:00")), false },
        { "number an hour old", CGenericData::Double(DateTimeToDays(m_now.addSecs(-3600))), false },
        { "text that is no date", CGenericData::Text(U("yesterday-ish")), true },
        { "date of 1970", CGenericData::DateTime(QDateTime(QDate(1970, 6, 1), QTime(0, 0))), true },
    };
    m_doc.SiteTable().SetText(0, U("URL"), url);
    for (const Case &c : cases) {
        m_doc.SiteTable().SetValue(0, U("Alexa Checked At"), c.stamp);
        EXPECT_EQ(m_control->IsSiteLookupDue(url, U("alexa"), refresh), c.due) << c.name;
        // Checking whether a lookup is due adds no keyword row.
        EXPECT_EQ(m_doc.SearchResults().GetRowCount(), 0);
    }
}

TEST_F(LookupControl, YahooLookupNameQueuesBlekko)
{
    m_settings->SetInt(section::Settings, key::LookUpClosedServices, 1);
    // "Yahoo" is taken as the Blekko link count, following SiteCheckName. An unknown name is
    // refused.
    EXPECT_TRUE(m_control->QueueSiteLookup(U("http://ex.com"), U("Yahoo")));
    EXPECT_EQ(QueuedKinds(), QStringList({ U("blekkolink") }));
    EXPECT_FALSE(m_control->QueueSiteLookup(U("http://ex.com"), U("Lycos")));
}

TEST_F(LookupControl, SnapshotsNeedTheSettingAndTheFacility)
{
    // A snapshot needs both the facility from EnableSnapshots and the ShowWebScreenSnaps setting.
    EXPECT_EQ(m_control->QueueSnapshot(U("http://ex.com"), true), 0); // no facility
    m_settings->SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
    m_control->EnableSnapshots(SnapshotOptions {});
    EXPECT_EQ(m_control->QueueSnapshot(U("http://ex.com"), true), 0);
}

// A lookup set to go through the browser whose helper is missing says so in its status and in
// the stored page status, never as a silent zero; only the engines set so go that way.
TEST_F(LookupControl, BrowserLookupWithoutHelperSaysSo)
{
    // The browser setting covers only the Google keyword engine, not Bing and not the "googlink"
    // site check.
    m_settings->SetInt(section::Settings, key::FetchGoogleThroughBrowser, 1);
    const QString missing = m_dir.filePath(U("no-such-helper"));
    m_control->SetBrowserFetchOptions({ missing, m_dir.filePath(U("browser")), 0 });
    EXPECT_TRUE(m_control->FetchesThroughBrowser(U("Google")));
    EXPECT_FALSE(m_control->FetchesThroughBrowser(U("Bing")));
    EXPECT_FALSE(m_control->FetchesThroughBrowser(U("googlink")));
    QStringList statuses;
    QObject::connect(m_control.get(), &CLookupControl::LookupStatus, m_control.get(),
        [&](const QString &, const QString &, const QString &text) { statuses.append(text); });

    ASSERT_EQ(m_control->LookupKeyword(U("red"), U("google"), false, false), 1);
    m_control->OnLookupTick();
    ASSERT_EQ(m_control->Pool().ActiveCount(), 1);
    // The one request started is the browser fetch, whose helper program does not exist.
    EXPECT_TRUE(m_control->Pool().ActiveRequests().GetAt(0)->IsBrowserFetch());
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 10000));

    const QString reason = U("Browser fetch failed: %1 is missing").arg(missing);
    EXPECT_TRUE(statuses.contains(reason)) << statuses.join(U("\n")).toStdString();
    const CSearchResultTableData &results = m_doc.SearchResults();
    // The failure is shown as the engine status and as a "not fetched" line with the reason, and
    // the lookup is still stamped.
    EXPECT_EQ(results.EngineStatus(U("red"), U("Google")), U("failed"));
    EXPECT_EQ(EngineStatusLines(results, U("red")),
        QStringList { U("google: not fetched (%1)").arg(reason) });
    EXPECT_TRUE(IsValidStamp(results.GetValue(0, U("Google Lookup At"))));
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
    // The control counts as busy as soon as an entry is queued, before any tick.
    EXPECT_TRUE(m_control->IsBusy());
    m_control->OnLookupTick();
    EXPECT_TRUE(m_control->LookupQueue().isEmpty());
    EXPECT_EQ(m_control->Pool().ActiveCount(), 1);
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 10000));

    const QString stored = m_doc.SearchResults().GetText(0, U("Google Data"));
    EXPECT_FALSE(stored.isEmpty());
    // The stored error is a single line with no CRLF.
    EXPECT_FALSE(stored.contains(U("\r\n")));
    EXPECT_TRUE(IsValidStamp(m_doc.SearchResults().GetValue(0, U("Google Lookup At"))));
    // The failed lookup was stamped, so it is fresh and not queued again.
    EXPECT_EQ(m_control->LookupKeyword(U("red"), U("google"), false, false), 0);

    // The host was stamped: with a wait of 60 s the next entry must wait and rotates.
    m_settings->SetInt(U("127.0.0.1:1"), key::ConnectionMinWait, 60);
    m_control->QueueLookup(U("Bing"), U("x"), U("http://127.0.0.1:1/a"), false);
    m_control->OnLookupTick();
    EXPECT_EQ(m_control->LookupQueue().size(), 1);
    EXPECT_TRUE(statuses.contains(CLookupControl::HttpConnectionWaitText()));
    m_control->StopAllLookups();
    m_control->OnLookupTick();
    // BusyChanged fired only twice: true at the first queue, and false once the queue emptied and
    // a tick ran.
    EXPECT_EQ(busy, QList<bool>({ true, false }));
}

// The timer cycle: at most one request per tick, up to four tries past hosts that must wait,
// and no tick inside a tick.
class LookupTick : public LookupControl
{
protected:
    // Twenty connections keep the pool limit out of the way, and every wait status is counted.
    void SetUp() override
    {
        LookupControl::SetUp();
        m_settings->SetInt(section::Settings, key::HttpTimeout, 5);
        m_settings->SetInt(section::Settings, key::MaxSimulHttpConnections, 20);
        QObject::connect(m_control.get(), &CLookupControl::LookupStatus, m_control.get(),
            [this](const QString &, const QString &, const QString &text) {
                if (text == CLookupControl::HttpConnectionWaitText())
                    ++m_waits;
            });
    }
    // Running requests are stopped and awaited before the clock is reset in the base class.
    void TearDown() override
    {
        m_control->StopAllLookups();
        EXPECT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 10000));
        LookupControl::TearDown();
    }

    // An entry for a host that answers nowhere (closed port).
    void Queue(const QString &host)
    {
        // The host serves as both the key and the URL's host, and the kind is Google.
        const QString url = U("http://") + host + U("/x");
        ASSERT_TRUE(m_control->QueueLookup(U("Google"), host, url, false));
    }
    // A host that was just asked and must wait a minute.
    void MakeWait(const QString &host)
    {
        // The host is given a 60 second wait and is stamped as just asked, so its next entry must
        // wait.
        m_settings->SetInt(host, key::ConnectionMinWait, 60);
        m_control->Pool().StampHost(host);
    }
    QStringList QueuedHosts() const
    {
        QStringList hosts;
        for (const QString &entry : m_control->LookupQueue())
            hosts.append(UnescapeLookupKey(entry.section(U("::"), 1, 1)));
        return hosts;
    }

    int m_waits = 0;
};

TEST_F(LookupTick, AtMostOneRequestStartsPerTick)
{
    // Three free hosts: each tick starts the entry at the head, in queue order.
    for (const char *host : { "127.0.0.1:1", "127.0.0.2:1", "127.0.0.3:1" })
        Queue(U(host));
    m_control->OnLookupTick();
    EXPECT_EQ(m_control->Pool().ActiveCount(), 1);
    EXPECT_EQ(QueuedHosts(), QStringList({ U("127.0.0.2:1"), U("127.0.0.3:1") }));
    m_control->OnLookupTick();
    EXPECT_EQ(m_control->Pool().ActiveCount(), 2);
    EXPECT_EQ(QueuedHosts(), QStringList({ U("127.0.0.3:1") }));
    EXPECT_EQ(m_waits, 0);
}

TEST_F(LookupTick, UpToFourTriesRotatePastWaitingHosts)
{
    struct Case
    {
        int waiting; // hosts that must wait, queued before the free one
        int started;
        int waits;
    };
    // With 3 waiting heads, three tries each emit a wait and move the head to the end, and the
    // fourth try starts the free entry. With 4 waiting heads, all four tries wait, so the free
    // entry ends up at the head, not started.
    for (const Case &c : { Case { 3, 1, 3 }, Case { 4, 0, 4 } }) {
        SCOPED_TRACE(c.waiting);
        m_control->StopAllLookups();
        m_waits = 0;
        QStringList expected;
        for (int i = 1; i <= c.waiting; ++i) {
            const QString host = QStringLiteral("wait%1.example:1").arg(i);
            MakeWait(host);
            Queue(host);
            expected.append(host);
        }
        // The request from the first case may still be active, so only the difference is compared.
        const qsizetype activeBefore = m_control->Pool().ActiveCount();
        Queue(U("127.0.0.1:1"));
        m_control->OnLookupTick();
        EXPECT_EQ(m_control->Pool().ActiveCount() - activeBefore, c.started);
        EXPECT_EQ(m_waits, c.waits);
        // Each waiting head went to the end; the free entry was reached only within four tries.
        if (c.started == 0)
            expected.prepend(U("127.0.0.1:1"));
        EXPECT_EQ(QueuedHosts(), expected);
    }
    // The next tick takes the free entry at once.
    m_control->OnLookupTick();
    EXPECT_EQ(QueuedHosts().size(), 4);
    EXPECT_FALSE(QueuedHosts().contains(U("127.0.0.1:1")));
}

TEST_F(LookupTick, ATickInsideATickIsRefused)
{
    for (const char *host : { "127.0.0.1:1", "127.0.0.2:1", "127.0.0.3:1" })
        Queue(U(host));
    int inner = 0;
    // A handler that runs the event loop (a message box would) lets the timer fire again.
    QObject::connect(m_control.get(), &CLookupControl::BusyChanged, m_control.get(), [&](bool) {
        ++inner;
        m_control->OnLookupTick();
    });
    m_control->OnLookupTick();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(m_control->Pool().ActiveCount(), 1);
    EXPECT_EQ(m_control->LookupQueue().size(), 2);
}

TEST_F(LookupControl, StopAllLookupsLeavesRunningRequests)
{
    m_settings->SetInt(section::Settings, key::HttpTimeout, 5);
    // Each keyword is ticked into a running request, while "d" is only queued.
    for (const char *keyword : { "a", "b", "c" }) {
        m_control->LookupKeyword(U(keyword), U("google"), false, false);
        m_control->OnLookupTick();
    }
    m_control->LookupKeyword(U("d"), U("google"), false, false);
    EXPECT_EQ(m_control->Pool().ActiveCount(), 3);
    // Stopping is offered while entries are queued. After the stop the running requests still
    // finish and stamp their keywords, and the queued-only "d" leaves no row.
    EXPECT_TRUE(m_control->CanStopAllLookups());
    m_control->StopAllLookups();
    EXPECT_FALSE(m_control->CanStopAllLookups());
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 10000));
    for (const char *keyword : { "a", "b", "c" })
        EXPECT_FALSE(m_doc.SearchResults().NeedsLookup(U(keyword), U("Google"), 10)) << keyword;
    EXPECT_EQ(m_doc.SearchResults().FindKeywordRow(U("d")), -1);
}

namespace {

// What the stand-in helper reports for a capture: a page of 800 x 600 with two links.
const QByteArray kPageOf800x600
    = R"({"width":800,"height":600,"status":"ok","links":["http://l2.com/","http://l1.com/"]})";

// A stand-in for zentravox-snap that writes the image and reports `capture` for it; its scaled
// copies are logged, one "WIDTH HEIGHT" line each, to the file "scaled" beside it.
QString WriteFakeSnapHelper(const QTemporaryDir &dir, const QByteArray &capture = kPageOf800x600)
{
    // The script answers "--version" and "capture", which writes the image to $3 and prints the
    // given JSON. For "scale" it writes a thumbnail, appends "$4 $5" to "scaled" and reports that
    // size.
    const QString path = dir.filePath(U("fake-snap"));
    const QByteArray script = "#!/bin/sh\n"
                              "case \"$1\" in\n"
                              "--version) echo 'zentravox-snap test' ;;\n"
                              "capture) echo image > \"$3\"; echo '"
        + capture
        + "' ;;\n"
          "scale) echo thumb > \"$3\"; echo \"$4 $5\" >> \"$(dirname \"$0\")/scaled\";"
          " echo \"{\\\"width\\\":$4,\\\"height\\\":$5,"
          "\\\"links\\\":[],\\\"status\\\":\\\"ok\\\"}\" ;;\n"
          "esac\n";
    EXPECT_TRUE(zvtest::WriteFileBytes(path, script));
    // Without the owner's execute bit the helper could not be started.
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
    // Row 0 holds the URL and is current, so storing the job's result refreshes the panes.
    m_doc.SiteTable().SetText(0, U("URL"), url);
    m_doc.SiteTable().SetCurrentKey(url);
    QList<int> panes;
    QObject::connect(m_control.get(), &CLookupControl::RefreshPanes, m_control.get(),
        [&](int pane) { panes.append(pane); });

    EXPECT_EQ(m_control->QueueSnapshot(url, false), 1);
    // The uppercase URL matches the queued one, so nothing is added.
    EXPECT_EQ(m_control->QueueSnapshot(U("HTTP://EX.COM"), true), 0); // already queued
    m_control->OnLookupTick();
    EXPECT_TRUE(m_control->SnapshotQueue().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 20000));

    const CSitePopData &sites = m_doc.SiteTable();
    EXPECT_EQ(sites.GetText(0, U("Page Width")), U("800"));
    EXPECT_EQ(sites.GetText(0, U("Page Height")), U("600"));
    EXPECT_EQ(sites.GetText(0, U("Link #")), U("2"));
    // The links are stored sorted and joined by CRLF, and their count is 2.
    EXPECT_EQ(sites.GetText(0, U("Links")), U("http://l1.com/\r\nhttp://l2.com/"));
    EXPECT_TRUE(IsValidStamp(sites.GetValue(0, U("Last Snap"))));
    const QString snapshot = sites.GetText(0, U("Snapshot"));
    EXPECT_TRUE(QFileInfo::exists(snapshot)) << snapshot.toStdString();
    EXPECT_EQ(panes, QList<int>({ 166, -1 }));
    EXPECT_TRUE(m_control->SnapshotFacility()->RunningJobs().isEmpty());

    // Fresh now: not queued again without force; with force the old images go at the start.
    EXPECT_EQ(m_control->QueueSnapshot(url, false), 0);
    m_now = m_now.addSecs(1);
    // A second later a forced snapshot is queued. Its tick deletes the old image before the new
    // one is written.
    EXPECT_EQ(m_control->QueueSnapshot(url, true), 1);
    m_control->OnLookupTick();
    EXPECT_FALSE(QFileInfo::exists(snapshot));
    ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 20000));
    EXPECT_TRUE(QFileInfo::exists(sites.GetText(0, U("Snapshot"))));
}

// The snapshot step's edge cases, with the stand-in helper.
class SnapshotStep : public LookupControl
{
protected:
    // Each call writes a helper with the given capture answer and puts kUrl into site row 0.
    void Enable(const QByteArray &capture = kPageOf800x600)
    {
        SnapshotOptions options;
        options.helperProgram = WriteFakeSnapHelper(m_dir, capture);
        options.appDataFolder = AppData();
        options.captureAllowanceMs = 300;
        options.clock = [this] { return m_now; };
        m_control->EnableSnapshots(options);
        m_doc.SiteTable().SetText(0, U("URL"), kUrl);
    }
    QString AppData() const { return m_dir.filePath(U("appdata")); }
    void RunOneJob()
    {
        ASSERT_EQ(m_control->QueueSnapshot(kUrl, true), 1);
        m_control->OnLookupTick();
        ASSERT_TRUE(WaitUntil([&] { return !m_control->HasPendingWork(); }, 20000));
    }

    const QString kUrl = U("http://ex.com");
};

TEST_F(SnapshotStep, AJobWithoutWidthOrHeightChangesNoCell)
{
    for (const char *answer : { R"({"width":0,"height":600,"status":"ok","links":["http://l/"]})",
             R"({"width":800,"height":0,"status":"ok","links":[]})" }) {
        SCOPED_TRACE(answer);
        // A fresh control is made for each answer so that EnableSnapshots can take the new helper.
        m_control = std::make_unique<CLookupControl>(
            *m_settings, [this] { return m_now; }, [] { return 0; });
        m_control->SetDocument(&m_doc);
        Enable(answer);
        const int columns = m_doc.SiteTable().GetColumnCount();
        m_doc.SetModifiedFlag(false);
        RunOneJob();
        EXPECT_EQ(m_doc.SiteTable().GetColumnCount(), columns);
        EXPECT_TRUE(m_doc.SiteTable().GetText(0, U("Last Snap")).isEmpty());
        EXPECT_TRUE(m_control->SnapshotQueue().isEmpty());
        // A zero width or height adds no column and sets no Last Snap, yet the document is still
        // marked.
        EXPECT_TRUE(m_doc.IsModified()); // the views were told all the same
    }
}

TEST_F(SnapshotStep, AJobThatCannotStartStaysAtTheHeadAndSaysWhy)
{
    Enable();
    // A file where the snapshot folder should be: no folder can be made.
    ASSERT_TRUE(QDir().mkpath(AppData()));
    ASSERT_TRUE(zvtest::WriteFileBytes(AppData() + U("/screen"), "not a folder"));
    QStringList statuses;
    QObject::connect(m_control.get(), &CLookupControl::LookupStatus, m_control.get(),
        [&](const QString &key, const QString &kind, const QString &text) {
            statuses.append(key + U(" ") + kind + U(": ") + text);
        });
    QList<int> attempts;
    QStringList failed;
    QObject::connect(m_control.get(), &CLookupControl::SnapshotNotStarted, m_control.get(),
        [&](const QString &url, const QString &reason, int count) {
            EXPECT_TRUE(reason.contains(U("screen"))) << reason.toStdString();
            failed.append(url);
            attempts.append(count);
        });
    ASSERT_EQ(m_control->QueueSnapshot(kUrl, true), 1);
    EXPECT_EQ(m_control->QueueSnapshot(U("http://second.com"), true), 1);
    // The head fails to start on both ticks and stays first, its attempt count rising to 2, and
    // "second.com" is never tried.
    m_control->OnLookupTick();
    m_control->OnLookupTick();
    EXPECT_EQ(m_control->SnapshotQueue(), QStringList({ kUrl, U("http://second.com") }));
    EXPECT_EQ(attempts, QList<int>({ 1, 2 }));
    ASSERT_EQ(statuses.size(), 2);
    EXPECT_TRUE(statuses.first().startsWith(kUrl + U(" snapshot: The snapshot cannot be taken: ")))
        << statuses.first().toStdString();
    // Nothing but the snapshot queue holds entries: "Stop all lookups" is offered and empties it.
    EXPECT_TRUE(m_control->LookupQueue().isEmpty());
    EXPECT_TRUE(m_control->CanStopAllLookups());
    // Giving up matches the URL ignoring case and drops only the head. The next head's count
    // starts again at 1.
    EXPECT_TRUE(m_control->GiveUpSnapshot(U("HTTP://EX.COM")));
    EXPECT_EQ(m_control->SnapshotQueue(), QStringList({ U("http://second.com") }));
    m_control->OnLookupTick();
    EXPECT_EQ(attempts, QList<int>({ 1, 2, 1 })); // counted anew for the new head
    EXPECT_EQ(failed, QStringList({ kUrl, kUrl, U("http://second.com") }));
    m_control->StopAllLookups();
    EXPECT_FALSE(m_control->CanStopAllLookups());
}

TEST_F(SnapshotStep, LastSnapDecidesWhetherItIsQueuedAgain)
{
    Enable();
    struct Case
    {
        const char *name;
        QDateTime lastSnap;
        int queued;
    };
    // A Last Snap ten minutes old is fresh. Two days old, in the future, or never set are all
    // queued, unlike lookup stamps, where a future stamp counts as fresh.
    const Case cases[] = {
        { "ten minutes ago", m_now.addSecs(-600), 0 },
        { "two days ago", m_now.addDays(-2), 1 },
        { "in the future", m_now.addDays(1), 1 },
        { "never", QDateTime(), 1 },
    };
    for (const Case &c : cases) {
        m_control->StopAllLookups();
        if (c.lastSnap.isValid())
            m_doc.SiteTable().SetDateTime(0, U("Last Snap"), c.lastSnap);
        else
            m_doc.SiteTable().SetValue(0, U("Last Snap"), CGenericData());
        EXPECT_EQ(m_control->QueueSnapshot(kUrl, false), c.queued) << c.name;
    }
}

TEST_F(SnapshotStep, APageLargerThanItsImageKeepsBothSizes)
{
    // The image is capped at 16384 high while the page is 50000 high. The page size and the image
    // height are stored apart, and the export size uses the image.
    Enable(R"({"width":800,"height":16384,"capped":true,"pageWidth":800,"pageHeight":50000,)"
           R"("status":"ok","links":[]})");
    RunOneJob();
    const CSitePopData &sites = m_doc.SiteTable();
    EXPECT_EQ(sites.GetText(0, U("Page Width")), U("800"));
    EXPECT_EQ(sites.GetText(0, U("Page Height")), U("50000"));
    EXPECT_EQ(sites.GetText(0, U("Image Height")), U("16384"));
    int width = 0;
    int height = 0;
    ASSERT_TRUE(sites.GetSnapshotExportSize(0, width, height));
    EXPECT_EQ(std::pair(width, height), std::pair(800, 16384));
    // The thumbnail is a copy of the image, so its height follows the image; so does an export
    // at actual size.
    EXPECT_EQ(zvtest::ReadFileBytes(m_dir.filePath(U("scaled"))).trimmed(), QByteArray("180 3686"));
    ASSERT_TRUE(ExportActualSize(
        *m_control->SnapshotFacility(), sites, kUrl, m_dir.filePath(U("export.png"))));
    // Export at actual size scales to the image's own 800 × 16384, which becomes the last line
    // logged.
    EXPECT_TRUE(zvtest::ReadFileBytes(m_dir.filePath(U("scaled"))).endsWith("800 16384\n"));
}

TEST_F(SnapshotStep, OnlyImagesInTheSnapshotFolderAreReplaced)
{
    Enable();
    // A project file may name any file; one beside the snapshot folder must stay.
    ASSERT_TRUE(QDir().mkpath(AppData()));
    // This file lies beside the snapshot folder, not in it, so the job leaves it and only points
    // the Snapshot cell at a new image.
    const QString beside = AppData() + U("/settings.jpg");
    ASSERT_TRUE(zvtest::WriteFileBytes(beside, "keep"));
    m_doc.SiteTable().SetText(0, U("Snapshot"), beside);
    m_doc.SiteTable().SetText(0, U("Thumbnail"), beside);
    RunOneJob();
    EXPECT_TRUE(QFileInfo::exists(beside));
    EXPECT_NE(m_doc.SiteTable().GetText(0, U("Snapshot")), beside);
}
