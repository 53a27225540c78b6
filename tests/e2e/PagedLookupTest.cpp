// Keyword lookups that read the engines a page at a time, against local stand-ins of the
// engines: today's kind (ten results a page by start/b/first, whatever count is asked) and the
// older kind (as many as asked in one answer).

#include "../analysis/SyntheticPages.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectStore.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <mutex>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

std::string S(const QString &text)
{
    return text.toStdString();
}

// How the stand-in behaves.
struct StandInRules
{
    bool honoursCount = false; // the older kind: as many results as asked, from the offset
    // Caps every slice: no result past this rank exists, so a page that starts at or beyond it
    // comes back empty.
    int available = 200; // results the engine has for any keyword
    // Compared with the offset after the repeat rule below is applied; the default -1 leaves the
    // rule off for the offsets these tests ask for.
    int captchaAtOffset = -1; // Google answers this offset with a captcha page
    // Any offset at or past this value is served as `repeatFromOffset - 10`; with 30, a request
    // for offset 30 gets ranks 21 to 30 again.
    int repeatFromOffset = -1; // from this offset on the page before it comes again
};

// One server for the three engines; the query parameters tell them apart (Yahoo "p", Bing
// "format", Google the rest).
class StandInEngines
{
public:
    explicit StandInEngines(StandInRules rules)
        : m_rules(rules)
    {
        // All three engines share the `/search` route. Answer runs on the server's threads, which
        // is why the record of requests is guarded by `m_mutex`.
        m_http.Server().Get("/search",
            [this](const httplib::Request &req, httplib::Response &res) { Answer(req, res); });
    }

    QString Host() const { return m_http.Host(); }
    // The query strings each engine was asked, in order.
    QStringList Asked(int engine) const
    {
        // Returns a copy taken under the lock, so the caller never reads the list while a server
        // thread appends to it.
        const std::lock_guard lock(m_mutex);
        return m_asked[engine];
    }

private:
    static int Param(const httplib::Request &req, const char *name, int fallback)
    {
        // A missing parameter yields the fallback. The fallbacks of 1 for Yahoo's `b` and Bing's
        // `first` become offset 0 once Answer subtracts one.
        return req.has_param(name) ? std::stoi(req.get_param_value(name)) : fallback;
    }

    // Results `offset` (from 0) to `offset + count` of the engine's list.
    QList<zvtest::PageResult> Slice(const QString &engine, int offset, int count) const
    {
        QList<zvtest::PageResult> results;
        // Stops at whichever comes first, the asked count or `available`. With 25 available,
        // offset 20 and count 10, only i = 20..24 are produced, which are ranks 21 to 25.
        for (int i = offset; i < std::min(offset + count, m_rules.available); ++i) {
            // URL and title carry the one-based rank, so ExpectRanksInOrder can tell from each
            // entry which position it came from.
            results.append({ QStringLiteral("http://%1-%2.example.org/r").arg(engine).arg(i + 1),
                QStringLiteral("%1 result %2").arg(engine).arg(i + 1),
                QStringLiteral("snippet %1").arg(i + 1) });
        }
        return results;
    }

    void Answer(const httplib::Request &req, httplib::Response &res)
    {
        // Google is the default: `start` is already zero-based and `num` is the count. Yahoo's `b`
        // and Bing's `first` are one-based, so b=11 becomes offset 10.
        int engine = kGoogle;
        int offset = Param(req, "start", 0);
        int count = Param(req, "num", 10);
        if (req.has_param("p")) {
            engine = kYahoo;
            offset = Param(req, "b", 1) - 1;
            count = Param(req, "n", 10);
        } else if (req.has_param("format")) {
            engine = kBing;
            offset = Param(req, "first", 1) - 1;
            count = Param(req, "count", 10);
        }
        {
            const std::lock_guard lock(m_mutex);
            // The query string is recorded before the count and offset are overridden below, so
            // the tests see exactly what the lookup asked for.
            m_asked[engine].append(QString::fromStdString(req.target).section(u'?', 1));
        }
        // Today's kind of engine ignores the asked count and always serves ten. A request for
        // num=30 still gets only ranks offset+1 to offset+10.
        if (!m_rules.honoursCount)
            count = 10;
        if (m_rules.repeatFromOffset >= 0 && offset >= m_rules.repeatFromOffset)
            offset = m_rules.repeatFromOffset - 10;
        QString body;
        // Only Google gets the captcha page. The check runs after the repeat mapping, so both
        // rules act on the same effective offset.
        if (engine == kGoogle && offset == m_rules.captchaAtOffset) {
            body = U("<html><body><form id=\"captcha-form\" action=\"/sorry/index\">"
                     "Our systems have detected unusual traffic from your computer network"
                     "</form></body></html>");
        } else if (engine == kGoogle) {
            // The stated total of 4,560 in `resultStats` is what the captcha test expects as
            // `statedCount`.
            body = zvtest::GooglePage(Slice(U("google"), offset, count),
                U("<div id=\"resultStats\">About 4,560 results</div>"));
        } else if (engine == kYahoo) {
            body = zvtest::YahooPage(Slice(U("yahoo"), offset, count));
        } else {
            body = zvtest::BingFeed(Slice(U("bing"), offset, count));
        }
        res.set_content(S(body), "text/html; charset=utf-8");
    }

    StandInRules m_rules;
    mutable std::mutex m_mutex;
    // Indexed by the engine constants used in Answer, one request list per engine.
    QStringList m_asked[kEngineCount];
    // Members are destroyed in reverse order of declaration, so the HTTP server stops first.
    // Handlers still in flight can then never touch rules, mutex or lists that are already gone.
    zvtest::LocalHttpServer m_http; // last: stops before the rest goes
};

class PagedLookup : public ::testing::Test
{
protected:
    // The server is created first because the per-host settings below are keyed by its host. Every
    // setting is written and synced before the control is built from the store.
    void Start(StandInRules rules)
    {
        m_server = std::make_unique<StandInEngines>(rules);
        m_settings = std::make_unique<CSettingsStore>(SettingsPath());
        m_settings->SetText(section::Settings, key::DataDirectory, m_dir.filePath(U("store")));
        m_settings->SetInt(section::Settings, key::LookupTick, 10);
        m_settings->SetInt(section::Settings, key::HttpTimeout, 10);
        m_settings->SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
        m_settings->SetInt(section::Settings, key::FetchGoogleThroughBrowser, 0);
        zvtest::PointServicesAt(*m_settings, m_server->Host());
        // Minimal waits between connections to the host keep consecutive pages from being delayed;
        // the stop test raises the minimum to hold a page back.
        m_settings->SetInt(m_server->Host(), key::ConnectionMinWait, 0);
        m_settings->SetInt(m_server->Host(), key::ConnectionMaxWait, 1);
        m_settings->Sync();
        m_control = std::make_unique<CLookupControl>(*m_settings);
        m_control->SetDocument(&m_document);
        // Uses the control as the context object, so the collecting lambda is disconnected when
        // the control is destroyed.
        QObject::connect(m_control.get(), &CLookupControl::EngineLookupCompleted, m_control.get(),
            [this](const CompletedEngineLookup &lookup) { m_completed.append(lookup); });
    }

    // Queues the keyword, then runs the control's timer until no work is left. A lookup that never
    // settles fails after 60 seconds instead of hanging.
    void LookUp(const QString &keyword, const QString &engines = U("All"))
    {
        ASSERT_GT(m_control->LookupKeyword(keyword, engines, true, false), 0);
        m_control->StartTimer();
        ASSERT_TRUE(zvtest::WaitUntil([&] { return !m_control->HasPendingWork(); }, 60000));
        m_control->StopTimer();
    }

    SearchResults Stored(const QString &keyword, int engine) const
    {
        // Reads the stored page text from the keyword's row and the engine's column, then parses
        // it with the engine's reader. What comes back is the parsed results, not the raw text.
        const CSearchResultTableData &table = m_document.SearchResults();
        return ReadResultPage(
            engine, table.GetText(table.FindKeywordRow(keyword), DataColumn(EngineName(engine))))
            .results;
    }

    QString SettingsPath() const { return m_dir.filePath(U("settings.ini")); }

    // Destruction runs in reverse order: the control goes before the document and the settings it
    // was given, and the server goes before the temporary directory.
    QTemporaryDir m_dir;
    std::unique_ptr<StandInEngines> m_server;
    std::unique_ptr<CSettingsStore> m_settings;
    CKovitaDoc m_document;
    std::unique_ptr<CLookupControl> m_control;
    QList<CompletedEngineLookup> m_completed;
};

// Ranks 1..n of the stand-in's list of the engine, with nothing twice.
void ExpectRanksInOrder(const SearchResults &results, const QString &engine, int n)
{
    // Because this helper is a void function, a failed ASSERT here returns only from the helper;
    // the calling test goes on to its remaining checks.
    ASSERT_EQ(results.Count(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(results.urls.at(i),
            QStringLiteral("http://%1-%2.example.org/r").arg(engine).arg(i + 1));
        EXPECT_EQ(results.titles.at(i), QStringLiteral("%1 result %2").arg(engine).arg(i + 1));
    }
}

} // namespace

// Depth, requests and what is stored, per kind of engine and depth.
struct DepthCase
{
    const char *name;
    bool honoursCount;
    int available;
    int depthSetting;
    // Indexed by engine number: Google, Yahoo, Bing, matching the `names` array in the test.
    int expectedResults[kEngineCount];
    int expectedRequests[kEngineCount];
};

class PagedLookupDepth : public PagedLookup, public ::testing::WithParamInterface<DepthCase>
{
};

TEST_P(PagedLookupDepth, ReadsPagesUpToTheDepth)
{
    const DepthCase &c = GetParam();
    // The captcha and repeat rules keep their -1 defaults, so only the engine kind and the number
    // of available results vary.
    Start({ c.honoursCount, c.available });
    // A zero depth leaves ResultDepth unset, so the lookup uses its default depth. The cases
    // expect that default to be 100, and 50 for Bing.
    if (c.depthSetting > 0)
        m_settings->SetInt(section::Settings, key::ResultDepth, c.depthSetting);
    LookUp(U("red shoes"));

    // Must follow the engine numbering, because both `Stored` and `Asked` are indexed by the same
    // loop variable.
    const char *names[] = { "google", "yahoo", "bing" };
    for (int engine = 0; engine < kEngineCount; ++engine) {
        SCOPED_TRACE(names[engine]);
        ExpectRanksInOrder(
            Stored(U("red shoes"), engine), U(names[engine]), c.expectedResults[engine]);
        // On failure the message lists every query string that engine received.
        EXPECT_EQ(m_server->Asked(engine).size(), c.expectedRequests[engine])
            << S(m_server->Asked(engine).join(U("\n")));
        EXPECT_EQ(m_document.SearchResults().EngineStatus(U("red shoes"), EngineName(engine)),
            U("results"));
    }
    // One completion signal per engine, not one per page.
    ASSERT_EQ(m_completed.size(), 3);
}

// Worked counts: at ten a page, 100 results take 10 requests, and Bing's cap of 50 takes 5. With
// 25 available, the pages hold 10, 10 and 5. An engine that honours the count returns the whole
// depth at once. A depth of 25 becomes 30, which is three pages. Each test instance is named after
// its case's `name`.
INSTANTIATE_TEST_SUITE_P(Engines, PagedLookupDepth,
    ::testing::Values(
        // Today's engines: ten a page; Bing keeps its cap of 50.
        DepthCase { "TodaysEnginesToTheFullDepth", false, 200, 0, { 100, 100, 50 }, { 10, 10, 5 } },
        // 25 results in all: the third page is short and ends the lookup.
        DepthCase { "TwentyFiveResultsInThreeRequests", false, 25, 0, { 25, 25, 25 }, { 3, 3, 3 } },
        // An engine that honours the count answers in one page.
        DepthCase { "OlderEnginesInOneRequest", true, 200, 0, { 100, 100, 50 }, { 1, 1, 1 } },
        // "Result Depth" 30: three pages, the first asking for 30.
        DepthCase { "ResultDepthThirty", false, 200, 30, { 30, 30, 30 }, { 3, 3, 3 } },
        // A depth that is no multiple of ten is rounded up.
        DepthCase { "ResultDepthRoundedUp", false, 200, 25, { 30, 30, 30 }, { 3, 3, 3 } }),
    [](const ::testing::TestParamInfo<DepthCase> &info) { return std::string(info.param.name); });

TEST_F(PagedLookup, PagesAskForTheirOffsetAndTheDepth)
{
    Start({});
    // With depth 30, every page carries num/n/count=30. Only the later pages add an offset:
    // start=10 and 20 for Google, and b or first=11 and 21 for the others, because those are
    // one-based.
    m_settings->SetInt(section::Settings, key::ResultDepth, 30);
    LookUp(U("red shoes"));
    const QStringList google = m_server->Asked(kGoogle);
    ASSERT_EQ(google.size(), 3);
    EXPECT_TRUE(google.at(0).contains(U("num=30"))) << S(google.at(0));
    // The first page sends no offset parameter at all, rather than start=0.
    EXPECT_FALSE(google.at(0).contains(U("start="))) << S(google.at(0));
    EXPECT_TRUE(google.at(1).contains(U("num=30&start=10"))) << S(google.at(1));
    EXPECT_TRUE(google.at(2).contains(U("start=20"))) << S(google.at(2));
    const QStringList yahoo = m_server->Asked(kYahoo);
    ASSERT_EQ(yahoo.size(), 3);
    EXPECT_TRUE(yahoo.at(1).contains(U("n=30&b=11"))) << S(yahoo.at(1));
    EXPECT_TRUE(yahoo.at(2).contains(U("b=21"))) << S(yahoo.at(2));
    const QStringList bing = m_server->Asked(kBing);
    ASSERT_EQ(bing.size(), 3);
    EXPECT_TRUE(bing.at(1).contains(U("count=30&first=11"))) << S(bing.at(1));
    EXPECT_TRUE(bing.at(2).contains(U("first=21"))) << S(bing.at(2));
}

TEST_F(PagedLookup, CaptchaOnTheThirdPageKeepsWhatCameBefore)
{
    // The third positional field puts the captcha at offset 20. That is the third Google page,
    // after offsets 0 and 10.
    Start({ false, 200, 20 });
    LookUp(U("red shoes"), U("google"));

    ExpectRanksInOrder(Stored(U("red shoes"), kGoogle), U("google"), 20);
    EXPECT_EQ(m_server->Asked(kGoogle).size(), 3);
    const CSearchResultTableData &table = m_document.SearchResults();
    EXPECT_EQ(table.EngineStatus(U("red shoes"), U("Google")), U("captcha"));
    // The status line counts only the 20 results read before the block.
    EXPECT_EQ(EngineStatusLine(table, U("red shoes"), kGoogle),
        U("google: blocked by captcha after 20 results"));

    ASSERT_EQ(m_completed.size(), 1);
    const CompletedEngineLookup &done = m_completed.first();
    EXPECT_EQ(done.engine, U("Google"));
    EXPECT_EQ(done.keyword, U("red shoes"));
    EXPECT_EQ(done.status, PageStatus::Captcha);
    // Depth reached (20) is reported apart from the asked depth (100). The stated total of 4,560
    // comes from the `resultStats` text on the pages that did load.
    EXPECT_EQ(done.DepthReached(), 20);
    EXPECT_EQ(done.depth, 100);
    EXPECT_EQ(done.statedCount, 4560);
    EXPECT_TRUE(done.time.isValid());

    // The next lookup of the keyword starts again from the first page.
    LookUp(U("red shoes"), U("google"));
    const QStringList asked = m_server->Asked(kGoogle);
    // The second lookup again makes three requests, hitting the captcha at offset 20, so six in
    // all. Entry 3 is its first request, which must carry no start offset.
    ASSERT_EQ(asked.size(), 6);
    EXPECT_FALSE(asked.at(3).contains(U("start="))) << S(asked.at(3));
}

TEST_F(PagedLookup, RepeatedPageEndsTheLookup)
{
    // From the fourth page on the engine serves its third page again.
    Start({ false, 200, -1, 30 });
    // Requests go to offsets 0, 10, 20 and 30. The fourth answer repeats ranks 21 to 30, so the
    // lookup stops with 30 results, sends no fifth request, and still marks the status as plain
    // results.
    LookUp(U("red shoes"), U("google"));
    ExpectRanksInOrder(Stored(U("red shoes"), kGoogle), U("google"), 30);
    EXPECT_EQ(m_server->Asked(kGoogle).size(), 4);
    EXPECT_EQ(m_document.SearchResults().EngineStatus(U("red shoes"), U("Google")), U("results"));
}

TEST_F(PagedLookup, StopAllEndsALookupBetweenPagesKeepingWhatItRead)
{
    Start({});
    // A long wait for the host after each page: the second page stays queued.
    m_settings->SetInt(m_server->Host(), key::ConnectionMinWait, 600);
    ASSERT_EQ(m_control->LookupKeyword(U("red shoes"), U("google"), true, false), 1);
    m_control->StartTimer();
    // Once one paged lookup is in progress, StopAllLookups must leave none running and no pending
    // work. The ten results already read must stay stored, and the completion must be flagged as
    // stopped.
    ASSERT_TRUE(zvtest::WaitUntil([&] { return m_control->PagedLookupsInProgress() == 1; }, 30000));
    m_control->StopAllLookups();
    EXPECT_EQ(m_control->PagedLookupsInProgress(), 0);
    EXPECT_FALSE(m_control->HasPendingWork());
    m_control->StopTimer();
    ExpectRanksInOrder(Stored(U("red shoes"), kGoogle), U("google"), 10);
    ASSERT_EQ(m_completed.size(), 1);
    EXPECT_TRUE(m_completed.first().stopped);
}

TEST_F(PagedLookup, ProgressNamesThePage)
{
    Start({});
    m_settings->SetInt(section::Settings, key::ResultDepth, 30);
    QStringList texts;
    // Collects only the third argument of each status update, the progress text.
    QObject::connect(m_control.get(), &CLookupControl::LookupStatus, m_control.get(),
        [&](const QString &, const QString &, const QString &text) { texts.append(text); });
    LookUp(U("red shoes"), U("bing"));
    // Depth 30 at ten a page gives three progress texts per engine, numbered 1 to 3.
    for (const char *page : { "red shoes (Bing, page 1 of 3)", "red shoes (Bing, page 2 of 3)",
             "red shoes (Bing, page 3 of 3)" })
        EXPECT_TRUE(texts.contains(U(page))) << page << '\n' << S(texts.join(U("\n")));
}

TEST_F(PagedLookup, CommandLineDepthAndCompetitionRanks)
{
    Start({});
    // Runs the command-line program against the same settings file. `--depth 20` means two
    // requests per engine.
    const zvtest::CliRun run = zvtest::RunCli(SettingsPath(),
        { U("lookup"), U("--project"), U("P"), U("--depth"), U("20"), U("red shoes") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (int engine = 0; engine < kEngineCount; ++engine)
        EXPECT_EQ(m_server->Asked(engine).size(), 2) << engine;
    // Without a terminal every page is a progress line.
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains(U("red shoes (Google, page 2 of 2)"))) << S(err);
    EXPECT_TRUE(err.contains(U("red shoes (Yahoo, page 1 of 2)"))) << S(err);

    const zvtest::CliRun bad = zvtest::RunCli(SettingsPath(),
        { U("lookup"), U("--project"), U("P"), U("--depth"), U("0"), U("red shoes") });
    // A depth of zero is rejected with exit code 2.
    EXPECT_EQ(bad.exitCode, 2) << bad.err.toStdString();
}

TEST_F(PagedLookup, CommandLineStoresTheFullDepthForTheTables)
{
    Start({});
    // Without `--depth`, the full default depth is stored: 100 rows for Google and Yahoo, 50 for
    // Bing.
    const zvtest::CliRun run
        = zvtest::RunCli(SettingsPath(), { U("lookup"), U("--project"), U("P"), U("red shoes") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    for (const char *engine : { "google", "yahoo", "bing" }) {
        const zvtest::CliRun shown = zvtest::RunCli(SettingsPath(),
            { U("show"), U("--project"), U("P"), U("--keyword"), U("red shoes"), U("--table"),
                U(engine) });
        ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        const QJsonArray rows = QJsonDocument::fromJson(shown.out).array();
        EXPECT_EQ(rows.size(), QString::fromUtf8(engine) == U("bing") ? 50 : 100) << engine;
    }
    const zvtest::CliRun urls = zvtest::RunCli(SettingsPath(),
        { U("show"), U("--project"), U("P"), U("--keyword"), U("red shoes"), U("--table"),
            U("urls") });
    ASSERT_EQ(urls.exitCode, 0) << urls.err.toStdString();
    int deepestGoogle = 0;
    for (const QJsonValue &row : QJsonDocument::fromJson(urls.out).array())
        deepestGoogle = std::max(deepestGoogle, row.toObject().value(U("Google #")).toInt());
    EXPECT_EQ(deepestGoogle, 100);
}
