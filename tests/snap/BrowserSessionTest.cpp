// One zentravox-snap browser serving many pages: the pages of a paged lookup and the lookups
// after it go through one helper, which ends when idle; a browser that cannot run ends its page
// at once with the reason.

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "http/BrowserFetch.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

// Today's kind of engine: ten results a page by "start", whatever "num" asks.
class PagingServer
{
public:
    // Registers one handler for /search that builds a results page from the "start" parameter
    // alone, so each page of a lookup can be told apart by its first rank.
    PagingServer()
    {
        m_http.Server().Get(
            "/search", [this](const httplib::Request &request, httplib::Response &response) {
                // Counted atomically because the handler runs on the server's thread while the
                // test reads the count.
                ++m_requests;
                const int start
                    = request.has_param("start") ? std::stoi(request.get_param_value("start")) : 0;
                std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                                   "<body><div id=\"rso\">";
                // The page holds ranks start+1 through start+10: start 20 gives Result 21 to
                // Result 30.
                for (int rank = start + 1; rank <= start + 10; ++rank) {
                    const std::string n = std::to_string(rank);
                    page += "<div class=\"g\"><a href=\"https://r" + n
                        + ".example/\"><h3 class=\"LC20lb\">Result " + n
                        + "</h3></a><div class=\"VwiC3b\">Snippet " + n + "</div></div>";
                }
                response.set_content(page + "</div></body></html>", "text/html; charset=utf-8");
            });
    }
    QString Host() const { return m_http.Host(); }
    QString Url(int start) const
    {
        return u"http://%1/search?q=shoes&start=%2"_s.arg(Host()).arg(start);
    }
    int Requests() const { return m_requests; }

private:
    std::atomic<int> m_requests = 0;
    // The handler captures this, and members are destroyed in reverse order, so the server stops
    // before m_requests goes and no late request can reach it.
    zvtest::LocalHttpServer m_http; // last: stops before the rest goes
};

BrowserFetchOptions Options(const QTemporaryDir &dir, const QString &helper = {})
{
    BrowserFetchOptions options;
    // An empty helper means the built zentravox-snap program; tests pass another path to wrap or
    // replace it.
    options.helperProgram = helper.isEmpty() ? zvtest::BinaryPath(u"zentravox-snap"_s) : helper;
    // The browser profile lives in the temporary folder, so each test starts with its own profile
    // and leaves nothing behind.
    options.profileDir = dir.filePath(u"browser"_s);
    options.solveWaitMs = 0;
    return options;
}

} // namespace

TEST(BrowserSession, OneHelperServesManyPagesAndEndsWhenIdle)
{
    PagingServer server;
    QTemporaryDir dir;
    CBrowserSession session(Options(dir));
    // Four pages at starts 0, 10, 20 and 30; the third page, for example, must begin with r21.
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        const BrowserFetchResult result = session.Fetch(server.Url(page * 10), 30000);
        ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
        const SearchResults read = ReadResultPage(kGoogle, result.html).results;
        ASSERT_EQ(read.Count(), 10);
        EXPECT_EQ(read.urls.first(), u"https://r%1.example/"_s.arg(page * 10 + 1));
    }
    // All four fetches reuse one helper process.
    EXPECT_EQ(session.HelperStarts(), 1);
    EXPECT_TRUE(session.IsRunning());

    // A 200 ms idle limit lets the helper end well within the 20 s wait below.
    session.SetIdleLimitMs(200);
    EXPECT_TRUE(zvtest::WaitUntil([&] { return !session.IsRunning(); }, 20000));
    // The next page starts a helper again.
    const BrowserFetchResult again = session.Fetch(server.Url(0), 30000);
    EXPECT_TRUE(again.error.isEmpty()) << again.error.toStdString();
    EXPECT_EQ(session.HelperStarts(), 2);
}

// The pages of a paged lookup set to go through the browser, and the lookup after it, share
// one browser.
TEST(BrowserSession, PagedLookupThroughOneBrowser)
{
    PagingServer server;
    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath(u"settings.ini"_s));
    settings.SetText(section::Hosts, u"Google"_s, server.Host());
    settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 1);
    settings.SetInt(section::Settings, key::HttpTimeout, 30);
    settings.SetInt(section::Settings, key::LookupTick, 10);
    // A result depth of 30 at ten results a page takes three pages per keyword, so two keywords
    // make six requests.
    settings.SetInt(section::Settings, key::ResultDepth, 30);
    // A wait of zero to one between connections to the local host keeps the paging quick.
    settings.SetInt(server.Host(), key::ConnectionMinWait, 0);
    settings.SetInt(server.Host(), key::ConnectionMaxWait, 1);
    CKovitaDoc document;
    CLookupControl control(settings);
    control.SetDocument(&document);
    control.SetBrowserFetchOptions(Options(dir));

    for (const QString &keyword : { u"blue shoes"_s, u"red shoes"_s }) {
        ASSERT_EQ(control.LookupKeyword(keyword, u"google"_s, true, false), 1);
        control.StartTimer();
        // The timer drives the lookup; the test waits until no work is pending, then stops the
        // timer before it reads the results.
        ASSERT_TRUE(zvtest::WaitUntil([&] { return !control.HasPendingWork(); }, 150000));
        control.StopTimer();
        const CSearchResultTableData &table = document.SearchResults();
        // The document's Google cell for the keyword reads back as 30 results ending at r30, so
        // all three pages were stored.
        const SearchResults read = ReadResultPage(
            kGoogle, table.GetText(table.FindKeywordRow(keyword), DataColumn(u"Google"_s)))
                                       .results;
        ASSERT_EQ(read.Count(), 30) << keyword.toStdString();
        EXPECT_EQ(read.urls.last(), u"https://r30.example/"_s);
    }
    EXPECT_EQ(server.Requests(), 6);
    ASSERT_NE(control.Pool().BrowserSession(), nullptr);
    // A single helper start across both lookups shows that the pool kept one browser session.
    EXPECT_EQ(control.Pool().BrowserSession()->HelperStarts(), 1);
}

// A browser whose page process cannot run (an address-space limit of 4 GB) ends the page with
// an error long before the page's limit, and the lookup stores "not fetched" with the reason; a
// missing helper says so.
TEST(BrowserSession, BrowserThatCannotRunAnswersAtOnce)
{
    PagingServer server;
    QTemporaryDir dir;
    const QString limited = dir.filePath(u"limited-snap"_s);
    // A shell wrapper that limits the address space and then replaces itself with the real helper,
    // passing every argument on.
    const QByteArray script = "#!/bin/sh\nulimit -v 4194304\nexec '"
        + QFile::encodeName(zvtest::BinaryPath(u"zentravox-snap"_s)) + "' \"$@\"\n";
    ASSERT_TRUE(zvtest::WriteFileBytes(limited, script));
    // The wrapper must be executable to be started as the helper.
    QFile::setPermissions(limited, QFile::permissions(limited) | QFileDevice::ExeOwner);

    constexpr quint32 kPageLimitMs = 170000;
    CBrowserSession session(Options(dir, limited));
    QElapsedTimer timer;
    timer.start();
    const BrowserFetchResult result = session.Fetch(server.Url(0), kPageLimitMs);
    // The error must arrive well before the 170 s page limit, not by timing out.
    EXPECT_LT(timer.elapsed(), qint64(kPageLimitMs)) << "waited for the page's limit";
    EXPECT_TRUE(result.html.isEmpty());
    EXPECT_TRUE(result.error.startsWith(u"Browser fetch failed: "_s)) << result.error.toStdString();

    CSettingsStore settings(dir.filePath(u"settings.ini"_s));
    settings.SetText(section::Hosts, u"Google"_s, server.Host());
    settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 1);
    settings.SetInt(section::Settings, key::HttpTimeout, 170);
    CKovitaDoc document;
    CLookupControl control(settings);
    control.SetDocument(&document);
    control.SetBrowserFetchOptions(Options(dir, limited));
    ASSERT_EQ(control.LookupKeyword(u"red shoes"_s, u"google"_s, false, false), 1);
    // One tick, called by hand, starts the lookup without a timer running.
    control.OnLookupTick();
    ASSERT_TRUE(zvtest::WaitUntil([&] { return !control.HasPendingWork(); }, 150000));
    // A failed fetch is stored as the engine status "failed", and the status line carries the
    // browser's reason.
    EXPECT_EQ(document.SearchResults().EngineStatus(u"red shoes"_s, u"Google"_s), u"failed"_s);
    const QString line = EngineStatusLine(document.SearchResults(), u"red shoes"_s, kGoogle);
    EXPECT_TRUE(line.startsWith(u"google: not fetched (Browser fetch failed: "_s))
        << line.toStdString();

    // A helper path that does not exist gives an error saying the helper is missing.
    CBrowserSession missing(Options(dir, dir.filePath(u"no-such-helper"_s)));
    const BrowserFetchResult none = missing.Fetch(server.Url(0), kPageLimitMs);
    EXPECT_TRUE(none.error.contains(u"is missing"_s)) << none.error.toStdString();
}
