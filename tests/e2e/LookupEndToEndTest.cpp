// zentravox-cli lookup, site and show against a local server that answers like the search
// engines and the popularity services.

#include "../analysis/SyntheticPages.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "data/Stamps.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectStore.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

using namespace zv;

namespace {

// Converts UTF-8 literals, including the non-ASCII-safe keyword strings used below, to QString.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Turns a QString into std::string so it can follow a gtest failure message with <<.
std::string S(const QString &text)
{
    return text.toStdString();
}

// One server for every service; the path and the query tell which one is asked.
class EngineServer
{
public:
    EngineServer()
    {
        // All search engines share this one route, so the branch order decides which service a
        // request is treated as: a "p" parameter is checked first, then "linkdomain", then
        // "format", then a "link:" prefix. For example q="link:x" without "format" gets the 34,900
        // count, which the site test expects as Google Links 34900.
        m_http.Server().Get("/search", [this](const httplib::Request &req, httplib::Response &res) {
            Count(req);
            const std::string q = req.has_param("q") ? req.get_param_value("q") : std::string();
            if (req.has_param("p")) {
                // Any Yahoo query containing "broken" gets a 500, which the failing-engine test
                // relies on.
                if (req.get_param_value("p").find("broken") != std::string::npos) {
                    res.status = 500;
                    res.set_content("down", "text/plain");
                    return;
                }
                Answer(res, zvtest::YahooPage(Results(req.get_param_value("p"), U("y"))));
            } else if (q.find("linkdomain") != std::string::npos) {
                // Gives the 1,230 count that the site test expects as Bing Links 1230.
                Answer(res, U("<span class=\"sb_count\">1,230 results</span>"));
            } else if (req.has_param("format")) {
                Answer(res, zvtest::BingFeed(Results(q, U("b"))), "application/rss+xml");
            } else if (q.rfind("link:", 0) == 0) {
                Answer(res, U("<div id=resultStats>About 34,900 results<nobr></nobr></div>"));
            } else if (q.find("scripted") != std::string::npos) {
                Answer(res, zvtest::ScriptedGooglePage(Results(q, U("g"))));
            } else {
                // Only Google-style queries containing "slow" are held for 1500 ms, long enough
                // for the interrupt test to signal the CLI while that request runs.
                if (q.find("slow") != std::string::npos)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                Answer(res, zvtest::GooglePage(Results(q, U("g"))));
            }
        });
        m_http.Server().Get(
            R"(/ws/.*)", [this](const httplib::Request &req, httplib::Response &res) {
                Count(req);
                // Every /ws/ path gets the 12K count, expected as Blekko Links 12000.
                Answer(res, U("<!-- RESULTS OF COUNT --> 1 - 10 of 12K results"));
            });
        m_http.Server().Get(
            "/web/results", [this](const httplib::Request &req, httplib::Response &res) {
                Count(req);
                // Expected as Altavista Links 2345.
                Answer(res, U("AltaVista found 2,345 results"));
            });
        m_http.Server().Get("/data", [this](const httplib::Request &req, httplib::Response &res) {
            Count(req);
            // Gives Alexa Links 345 and Alexa Rank 678 in the site table.
            Answer(res,
                U("<ALEXA><LINKSIN NUM=\"345\"/><POPULARITY URL=\"x/\" TEXT=\"678\"/></ALEXA>"),
                "text/xml");
        });
        m_http.Server().Get("/tbr", [this](const httplib::Request &req, httplib::Response &res) {
            Count(req);
            // Expected as PR 5 in the site table.
            Answer(res, U("Rank_1:1:5"));
        });
        m_http.Server().Get(
            "/site/page", [this](const httplib::Request &req, httplib::Response &res) {
                Count(req);
                // The page whose HTML, keywords and text the site tests check.
                Answer(res,
                    U("<html><head><title>Shoe Page</title></head><body><h1>Red Shoes</h1>"
                      "<p>red shoes and blue shoes for sale</p></body></html>"));
            });
    }

    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_http.Port()); }
    int Requests() const { return m_requests.load(); }

private:
    // Four results per page: two shared by every engine, two of the engine and keyword.
    static QList<zvtest::PageResult> Results(const std::string &query, const QString &engine)
    {
        // Takes the first space-separated word of the query: "red shoes" gives "red", so the
        // results include red.example.net and, for engine "g", g-red.example.org.
        const QString word = QString::fromStdString(query).section(QLatin1Char(' '), 0, 0);
        return {
            { U("http://www.shared-shop.com/"), U("Shared Shop"), U("shoes for all") },
            { QStringLiteral("http://%1.example.net/").arg(word), word + U(" Site"), U("about") },
            { QStringLiteral("http://%1-%2.example.org/").arg(engine, word), U("Own"), U("x") },
            { U("http://www.second.com/page"), U("Second"), U("y") },
        };
    }
    // The count covers every route, so tests can assert the exact number of HTTP requests a
    // command made.
    void Count(const httplib::Request &) { ++m_requests; }
    static void Answer(httplib::Response &res, const QString &body, const char *type = "text/html")
    {
        // The body goes out as UTF-8 with the charset appended to whichever type is passed.
        res.set_content(body.toStdString(), std::string(type) + "; charset=utf-8");
    }

    // Atomic because handlers run on the server's threads while the test reads the count.
    std::atomic<int> m_requests { 0 };
    // Members are destroyed in reverse order, so the server stops while m_requests, which its
    // handlers reach through this, still exists.
    zvtest::LocalHttpServer m_http; // last: stops before the rest goes
};

class LookupEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Writes the settings file that each CLI run is pointed at with --settings.
        CSettingsStore settings(SettingsPath());
        settings.SetText(section::Settings, key::DataDirectory, StoreDir());
        // A short lookup tick and a 10 s HTTP timeout keep each CLI run quick.
        settings.SetInt(section::Settings, key::LookupTick, 20);
        settings.SetInt(section::Settings, key::HttpTimeout, 10);
        settings.SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
        // Google over libcurl like the others; one test below fetches it through the browser.
        settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 0);
        // Sends every service to the one local host; its connection waits of 0 to 1 keep requests
        // to that host from being spaced out.
        zvtest::PointServicesAt(settings, m_server.Host());
        settings.SetInt(m_server.Host(), key::ConnectionMinWait, 0);
        settings.SetInt(m_server.Host(), key::ConnectionMaxWait, 1);
        // Flushes to disk before any test starts the CLI, which reads the file in another process.
        settings.Sync();
    }

    zvtest::CliRun Run(const QStringList &args) { return zvtest::RunCli(SettingsPath(), args); }
    // Fails the test on a nonzero exit code, printing stderr, but still returns whatever JSON
    // stdout held.
    QJsonDocument RunJson(const QStringList &args)
    {
        const zvtest::CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out);
    }

    // The project as the program saved it.
    std::unique_ptr<CKovitaDoc> OpenProject(const QString &name)
    {
        CSettingsStore settings(SettingsPath());
        auto document = std::make_unique<CKovitaDoc>();
        // The store is a local of this method, so it is detached again before returning; the
        // document must not keep a pointer to it.
        document->SetSettingsStore(&settings);
        const QString path = CProjectStore(settings).BuildProjectPath(name, QString(), true);
        EXPECT_TRUE(document->OnOpenDocument(path)) << S(path);
        document->SetSettingsStore(nullptr);
        return document;
    }

    QString SettingsPath() const { return m_dir.filePath(U("settings.ini")); }
    QString StoreDir() const { return m_dir.filePath(U("store")); }

    // Declared before m_server, so the server is destroyed first and stops before the temporary
    // folder is removed.
    QTemporaryDir m_dir;
    EngineServer m_server;
};

} // namespace

TEST_F(LookupEndToEnd, KeywordsLookedUpGiveTheirCompetition)
{
    const QJsonObject first
        = RunJson({ U("lookup"), U("--project"), U("P"), U("red shoes"), U("blue shoes") })
              .object();
    // Two keywords times three engines gives six lookups, each one request.
    EXPECT_EQ(first.value(U("queued")).toInt(), 6);
    EXPECT_TRUE(first.value(U("completed")).toBool());
    EXPECT_EQ(m_server.Requests(), 6);

    const QJsonArray sites = RunJson({ U("show"), U("--project"), U("P"), U("--keyword"),
                                         U("red shoes"), U("--table"), U("sites") })
                                 .array();
    ASSERT_FALSE(sites.isEmpty());
    QStringList names;
    for (const QJsonValue &row : sites)
        names.append(row.toObject().value(U("Site")).toString());
    EXPECT_TRUE(names.contains(U("www.shared-shop.com"))) << S(names.join(U(",")));
    EXPECT_TRUE(names.contains(U("red.example.net"))) << S(names.join(U(",")));
    // blue.example.net comes only from the other keyword's results, so the sites table keeps
    // keywords apart.
    EXPECT_FALSE(names.contains(U("blue.example.net")));
    const QJsonObject top = sites.first().toObject();
    // The shared shop is the first result of every engine, so the top row ranks 1 on Google and
    // Bing.
    EXPECT_EQ(top.value(U("Google #")).toInt(), 1);
    EXPECT_EQ(top.value(U("Bing #")).toInt(), 1);

    const QJsonArray bing = RunJson({ U("show"), U("--project"), U("P"), U("--keyword"),
                                        U("blue shoes"), U("--table"), U("bing") })
                                .array();
    ASSERT_EQ(bing.size(), 4);
    // Row 2 is the engine's own result: engine "b" and word "blue" give b-blue.example.org.
    EXPECT_EQ(bing.at(2).toObject().value(U("URL")).toString(), U("http://b-blue.example.org/"));

    const zvtest::CliRun csv = Run({ U("show"), U("--project"), U("P"), U("--keyword"),
        U("red shoes"), U("--table"), U("urls"), U("--format"), U("csv") });
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_TRUE(csv.out.startsWith("URL,Raw Strength,Strength,Google #,Yahoo #,Bing #\n"))
        << csv.out.toStdString();

    // Again within 10 minutes: nothing is fetched.
    const QJsonObject again
        = RunJson({ U("lookup"), U("--project"), U("P"), U("red shoes"), U("blue shoes") })
              .object();
    // Nothing is queued, and the request count stays at the 6 of the first run.
    EXPECT_EQ(again.value(U("queued")).toInt(), 0);
    EXPECT_EQ(m_server.Requests(), 6);

    // Forced: the three engines of the keyword again.
    const QJsonObject forced
        = RunJson({ U("lookup"), U("--project"), U("P"), U("--force"), U("red shoes") }).object();
    // Three engines for one keyword: 3 more requests, 6 + 3 = 9.
    EXPECT_EQ(forced.value(U("queued")).toInt(), 3);
    EXPECT_EQ(m_server.Requests(), 9);
}

// Google set to go through the browser: the helper beside the program renders the page whose
// script writes the results, and the lookup stores and reads them.
TEST_F(LookupEndToEnd, GoogleThroughTheBrowserReadsTheRenderedResults)
{
    const QString helper = zvtest::BinaryPath(U("zentravox-snap"));
    // Without the helper the test is skipped locally, but fails when the CI variable is set.
    if (!QFileInfo(helper).isExecutable()) {
        if (!qEnvironmentVariableIsEmpty("CI"))
            GTEST_FAIL() << "zentravox-snap is not built, and CI is set";
        GTEST_SKIP() << "zentravox-snap is not built (desktop build off)";
    }
    {
        CSettingsStore settings(SettingsPath());
        // The block closes the store before the CLI is started; the browser path gets a 30 s
        // timeout instead of the 10 s from SetUp.
        settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 1);
        settings.SetInt(section::Settings, key::HttpTimeout, 30);
    }
    QTemporaryDir dataHome;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points XDG_DATA_HOME at a temporary folder so the browser profile stays out of the user's
    // data.
    environment.insert(U("XDG_DATA_HOME"), dataHome.path()); // the browser profile goes there
    process.setProcessEnvironment(environment);
    process.start(zvtest::BinaryPath(U("zentravox-cli")),
        { U("--settings"), SettingsPath(), U("lookup"), U("--project"), U("R"),
            U("scripted shoes") });
    ASSERT_TRUE(process.waitForFinished(120000));
    const QByteArray err = process.readAllStandardError();
    ASSERT_EQ(process.exitCode(), 0) << err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    // Yahoo and Bing over libcurl: the competition tables need all three pages.
    EXPECT_EQ(out.value(U("keywords")).toArray().at(0).toObject().value(U("status")).toArray(),
        (QJsonArray { U("google: results"), U("yahoo: results"), U("bing: results") }))
        << err.toStdString();
    // The CLI also reports each keyword and engine status on stderr.
    EXPECT_TRUE(err.contains("scripted shoes - google: results")) << err.toStdString();

    const QJsonArray google = RunJson({ U("show"), U("--project"), U("R"), U("--keyword"),
                                          U("scripted shoes"), U("--table"), U("google") })
                                  .array();
    ASSERT_EQ(google.size(), 4);
    EXPECT_EQ(google.at(0).toObject().value(U("URL")).toString(), U("http://www.shared-shop.com/"));
    // Engine "g" and word "scripted" give g-scripted.example.org as the third result.
    EXPECT_EQ(
        google.at(2).toObject().value(U("URL")).toString(), U("http://g-scripted.example.org/"));
}

TEST_F(LookupEndToEnd, FailingEngineStoresItsErrorLineAndIsNotAskedAgain)
{
    RunJson({ U("lookup"), U("--project"), U("Q"), U("--engines"), U("yahoo,bing"),
        U("broken shoes") });
    // Only Yahoo and Bing are asked; the Yahoo query holds "broken" and gets the 500.
    EXPECT_EQ(m_server.Requests(), 2);
    const auto document = OpenProject(U("Q"));
    const CSearchResultTableData &results = document->SearchResults();
    const int row = results.FindKeywordRow(U("broken shoes"));
    ASSERT_GE(row, 0);
    const QString error = results.GetText(row, U("Yahoo Data"));
    EXPECT_FALSE(error.isEmpty());
    // The stored error is a single line.
    EXPECT_FALSE(error.contains(U("\n")));
    EXPECT_EQ(results.EngineStatus(U("broken shoes"), U("Yahoo")), U("failed"));
    // The failed engine is still stamped, like the engine that answered; Google was never asked,
    // so it has no stamp.
    EXPECT_TRUE(IsValidStamp(results.GetValue(row, U("Yahoo Lookup At"))));
    EXPECT_TRUE(IsValidStamp(results.GetValue(row, U("Bing Lookup At"))));
    EXPECT_FALSE(IsValidStamp(results.GetValue(row, U("Google Lookup At"))));

    const QJsonObject again = RunJson(
        { U("lookup"), U("--project"), U("Q"), U("--engines"), U("yahoo"), U("broken shoes") })
                                  .object();
    // With a fresh stamp the failed engine is not queued again, and no request is made.
    EXPECT_EQ(again.value(U("queued")).toInt(), 0);
    EXPECT_EQ(m_server.Requests(), 2);
}

TEST_F(LookupEndToEnd, SiteUrlGetsFiguresPageAndAnalysis)
{
    {
        // The closed services as they answered (the local server stands in for them).
        CSettingsStore settings(SettingsPath());
        settings.SetInt(section::Settings, key::LookUpClosedServices, 1);
    }
    const QString url = QStringLiteral("http://%1/site/page").arg(m_server.Host());
    const QJsonObject first = RunJson({ U("site"), U("--project"), U("S"), url }).object();
    // Seven requests, one per route: PR, Alexa, the Google, Blekko, Bing and AltaVista link
    // counts, and the page itself.
    EXPECT_EQ(first.value(U("queued")).toInt(), 7);
    EXPECT_EQ(m_server.Requests(), 7);

    {
        const auto document = OpenProject(U("S"));
        const CSitePopData &sites = document->SiteTable();
        ASSERT_EQ(sites.GetRowCount(), 1);
        EXPECT_EQ(sites.GetText(0, U("URL")), url);
        EXPECT_EQ(sites.GetText(0, U("PR")), U("5"));
        EXPECT_EQ(sites.GetText(0, U("Alexa Rank")), U("678"));
        EXPECT_EQ(sites.GetText(0, U("Alexa Links")), U("345"));
        EXPECT_EQ(sites.GetText(0, U("Google Links")), U("34900"));
        EXPECT_EQ(sites.GetText(0, U("Blekko Links")), U("12000"));
        EXPECT_EQ(sites.GetText(0, U("Bing Links")), U("1230"));
        EXPECT_EQ(sites.GetText(0, U("Altavista Links")), U("2345"));
        EXPECT_TRUE(sites.GetText(0, U("HTML")).contains(U("<h1>Red Shoes</h1>")));
        // The keyword analysis of the page must contain "red shoes", in any case.
        EXPECT_TRUE(sites.GetText(0, U("Keywords")).contains(U("red shoes"), Qt::CaseInsensitive))
            << S(sites.GetText(0, U("Keywords")));
        EXPECT_TRUE(sites.GetText(0, U("Text")).contains(U("blue shoes for sale")));
    }

    // Fresh figures: only the page is fetched again.
    const QJsonObject again = RunJson({ U("site"), U("--project"), U("S"), url }).object();
    // Only the page is fetched again: 7 + 1 = 8 requests.
    EXPECT_EQ(again.value(U("queued")).toInt(), 1);
    EXPECT_EQ(m_server.Requests(), 8);
}

TEST_F(LookupEndToEnd, SiteUrlGetsItsSnapshotWhenTheHelperIsThere)
{
    if (!QFileInfo::exists(zvtest::BinaryPath(U("zentravox-snap"))))
        GTEST_SKIP() << "zentravox-snap is not built (build without the desktop programs)";
    {
        CSettingsStore settings(SettingsPath());
        settings.SetInt(section::Settings, key::ShowWebScreenSnaps, 1);
    }
    const QString url = QStringLiteral("http://%1/site/page").arg(m_server.Host());
    // The images go to the application-data folder; keep them inside the test's folder.
    const QString dataHome = m_dir.filePath(U("data"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(U("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.start(zvtest::BinaryPath(U("zentravox-cli")),
        { U("--settings"), SettingsPath(), U("site"), U("--project"), U("Snap"), url });
    // Waits up to 180 s, since rendering a snapshot goes through the helper.
    ASSERT_TRUE(process.waitForFinished(180000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    const auto document = OpenProject(U("Snap"));
    const CSitePopData &sites = document->SiteTable();
    ASSERT_EQ(sites.GetRowCount(), 1);
    const QString snapshot = sites.GetText(0, U("Snapshot"));
    const QString thumbnail = sites.GetText(0, U("Thumbnail"));
    // Both the snapshot and the thumbnail must exist as files, and the page size and last-snap
    // stamp must be filled in.
    EXPECT_TRUE(snapshot.startsWith(dataHome)) << S(snapshot);
    EXPECT_TRUE(QFileInfo(snapshot).isFile()) << S(snapshot);
    EXPECT_TRUE(QFileInfo(thumbnail).isFile()) << S(thumbnail);
    EXPECT_GT(sites.GetValue(0, U("Page Width")).ToDouble(), 0);
    EXPECT_GT(sites.GetValue(0, U("Page Height")).ToDouble(), 0);
    EXPECT_TRUE(IsValidStamp(sites.GetValue(0, U("Last Snap"))));
}

TEST_F(LookupEndToEnd, SnapshotThatCannotStartIsGivenUpAndTheRestSaved)
{
    {
        // The closed services as they answered (the local server stands in for them).
        CSettingsStore settings(SettingsPath());
        settings.SetInt(section::Settings, key::LookUpClosedServices, 1);
    }
    if (!QFileInfo::exists(zvtest::BinaryPath(U("zentravox-snap"))))
        GTEST_SKIP() << "zentravox-snap is not built (build without the desktop programs)";
    {
        CSettingsStore settings(SettingsPath());
        settings.SetInt(section::Settings, key::ShowWebScreenSnaps, 1);
    }
    const QString url = QStringLiteral("http://%1/site/page").arg(m_server.Host());
    // The application-data folder lies under a regular file: no snapshot folder can be made.
    const QString dataHome = m_dir.filePath(U("data-is-a-file"));
    ASSERT_TRUE(zvtest::WriteFileBytes(dataHome, "x"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(U("XDG_DATA_HOME"), dataHome);
    process.setProcessEnvironment(environment);
    process.start(zvtest::BinaryPath(U("zentravox-cli")),
        { U("--settings"), SettingsPath(), U("site"), U("--project"), U("NoSnap"), url });
    // The command must give up on the snapshot within 60 s.
    ASSERT_TRUE(process.waitForFinished(60000)) << "the command waited for the snapshot forever";
    const QByteArray err = process.readAllStandardError();
    // Exit code 1 with exactly one reported problem, yet the other figures, such as PR 5, are
    // saved.
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("the snapshot cannot be taken")) << err.toStdString();
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    ASSERT_EQ(result.value(U("problems")).toArray().size(), 1);

    const auto document = OpenProject(U("NoSnap"));
    const CSitePopData &sites = document->SiteTable();
    ASSERT_EQ(sites.GetRowCount(), 1);
    EXPECT_EQ(sites.GetText(0, U("PR")), U("5"));
    EXPECT_TRUE(sites.GetText(0, U("Snapshot")).isEmpty());
}

TEST_F(LookupEndToEnd, KeywordHoldingTheFieldSeparatorIsLookedUp)
{
    // The keyword holds " :: " and "+"; one Google request must still be made and stored under the
    // whole keyword with no problems.
    const QJsonObject result = RunJson(
        { U("lookup"), U("--project"), U("Sep"), U("--engines"), U("google"), U("c++ :: d") })
                                   .object();
    EXPECT_EQ(result.value(U("queued")).toInt(), 1);
    EXPECT_TRUE(result.value(U("problems")).toArray().isEmpty());
    EXPECT_EQ(m_server.Requests(), 1);
    const auto document = OpenProject(U("Sep"));
    const int row = document->SearchResults().FindKeywordRow(U("c++ :: d"));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(IsValidStamp(document->SearchResults().GetValue(row, U("Google Lookup At"))));
}

TEST_F(LookupEndToEnd, InterruptStopsQueuedLookupsAndSavesTheRunningOnes)
{
    {
        CSettingsStore settings(SettingsPath());
        // A 60 s minimum wait on the host keeps the other engines' requests from starting before
        // the interrupt.
        settings.SetInt(m_server.Host(), key::ConnectionMinWait, 60);
        // One request at a time: the host is stamped only when a request ends, so a second
        // engine's request could otherwise start while the slow one is still running.
        settings.SetInt(section::Settings, key::MaxSimulHttpConnections, 0);
        settings.Sync();
    }
    QProcess process;
    process.start(zvtest::BinaryPath(U("zentravox-cli")),
        { U("--settings"), SettingsPath(), U("lookup"), U("--project"), U("I"), U("slow shoes") });
    ASSERT_TRUE(process.waitForStarted());
    // Polls every 10 ms, for up to 10 s, until the first request reaches the server; the "slow"
    // query then holds it for 1500 ms.
    for (int waited = 0; m_server.Requests() == 0 && waited < 10000; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(m_server.Requests(), 1);
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // The CLI exits normally with code 1; "completed" defaults to true here so a missing key fails
    // the check.
    EXPECT_EQ(process.exitCode(), 1);
    const QJsonObject result = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    EXPECT_FALSE(result.value(U("completed")).toBool(true));
    // No queued lookup started after the interrupt.
    EXPECT_EQ(m_server.Requests(), 1);

    const auto document = OpenProject(U("I"));
    const CSearchResultTableData &results = document->SearchResults();
    const int row = results.FindKeywordRow(U("slow shoes"));
    ASSERT_GE(row, 0);
    // The running Google lookup was saved with its stamp and data, while Yahoo, still queued, has
    // no stamp.
    EXPECT_TRUE(IsValidStamp(results.GetValue(row, U("Google Lookup At"))));
    EXPECT_TRUE(results.GetText(row, U("Google Data")).contains(U("Shared Shop")));
    EXPECT_FALSE(IsValidStamp(results.GetValue(row, U("Yahoo Lookup At"))));
}

TEST_F(LookupEndToEnd, SameUrlTwiceWhileWaitingAndTheOnlyOption)
{
    {
        // The closed services as they answered (the local server stands in for them).
        CSettingsStore settings(SettingsPath());
        settings.SetInt(section::Settings, key::LookUpClosedServices, 1);
    }
    const QString url = QStringLiteral("http://%1/site/page").arg(m_server.Host());
    // The same URL with a trailing slash: both report 7 queued, yet only 7 requests reach the
    // server.
    const QJsonObject twice
        = RunJson({ U("site"), U("--project"), U("T"), url, url + U("/") }).object();
    const QJsonArray urls = twice.value(U("urls")).toArray();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls.at(0).toObject().value(U("queued")).toInt(), 7);
    EXPECT_EQ(urls.at(1).toObject().value(U("queued")).toInt(), 7);
    EXPECT_EQ(m_server.Requests(), 7);

    // Fresh visibility: nothing; the page alone is fetched on request.
    EXPECT_EQ(RunJson({ U("site"), U("--project"), U("T"), U("--only"), U("visibility"), url })
                  .object()
                  .value(U("queued"))
                  .toInt(),
        0);
    EXPECT_EQ(RunJson({ U("site"), U("--project"), U("T"), U("--only"), U("page"), url })
                  .object()
                  .value(U("queued"))
                  .toInt(),
        1);
    EXPECT_EQ(m_server.Requests(), 8);
    // Both spellings of the URL end in one site row.
    EXPECT_EQ(OpenProject(U("T"))->SiteTable().GetRowCount(), 1);
}

TEST_F(LookupEndToEnd, ShowAsTextAndStatistics)
{
    RunJson({ U("lookup"), U("--project"), U("V"), U("red shoes") });
    // The keyword is given in upper case and still finds the "red shoes" results.
    const zvtest::CliRun text = Run({ U("show"), U("--project"), U("V"), U("--keyword"),
        U("RED SHOES"), U("--table"), U("google"), U("--format"), U("text") });
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    const QStringList lines = QString::fromUtf8(text.out).split(U("\n"), Qt::SkipEmptyParts);
    // A header line plus the four results.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.at(0).startsWith(U("Rank  URL"))) << S(lines.at(0));
    EXPECT_TRUE(lines.at(1).startsWith(U("1     http://www.shared-shop.com/"))) << S(lines.at(1));
    // The columns line up.
    EXPECT_EQ(lines.at(0).indexOf(U("Title")), lines.at(1).indexOf(U("Shared Shop")));

    const QJsonObject statistics = RunJson({ U("show"), U("--project"), U("V"), U("--keyword"),
                                               U("red shoes"), U("--table"), U("statistics") })
                                       .object();
    EXPECT_TRUE(statistics.value(U("statistics")).toString().contains(U("red shoes")));
    // Showing a keyword that was never looked up exits with 1.
    EXPECT_EQ(Run({ U("show"), U("--project"), U("V"), U("--keyword"), U("green"), U("--table"),
                      U("sites") })
                  .exitCode,
        1);
}

TEST_F(LookupEndToEnd, BadCommandLinesGiveUsage)
{
    // Usage errors exit with 2: no keyword, no project, an unknown engine and an unknown table.
    EXPECT_EQ(Run({ U("lookup"), U("--project"), U("P") }).exitCode, 2);
    EXPECT_EQ(Run({ U("lookup"), U("red") }).exitCode, 2);
    EXPECT_EQ(
        Run({ U("lookup"), U("--project"), U("P"), U("--engines"), U("lycos"), U("x") }).exitCode,
        2);
    EXPECT_EQ(
        Run({ U("show"), U("--project"), U("P"), U("--keyword"), U("x"), U("--table"), U("nope") })
            .exitCode,
        2);
    // A project that does not exist exits with 1, not the usage code.
    EXPECT_EQ(Run({ U("show"), U("--project"), U("Missing"), U("--keyword"), U("x"), U("--table"),
                      U("sites") })
                  .exitCode,
        1);
    // None of the bad command lines made a request.
    EXPECT_EQ(m_server.Requests(), 0);
}
