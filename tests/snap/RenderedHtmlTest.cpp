// Result pages that write their results with JavaScript, fetched through zentravox-snap's
// browser: the HTML comes back as the scripts left it, the browser profile keeps cookies from
// one run to the next, and keyword lookups set to go through the browser store and read the
// rendered page under the same pacing as any request.

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "page/SnapHelper.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QTemporaryDir>

#include <atomic>
#include <thread>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

// A script shell of a result page: the results exist only after its script ran. The script also
// remembers the visit in a cookie.
constexpr const char *kScriptPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<title>blue shoes - Search</title></head><body><div id="rso"></div><script>
var results = [["https://shoes.example/blue", "Blue shoes"], ["https://wiki.example/Shoe", "Shoe - Wiki"]];
var html = "";
for (var i = 0; i < results.length; ++i)
  html += '<div class="g"><a href="' + results[i][0] + '"><h3 class="LC20lb">' + results[i][1] +
          '</h3></a><div class="VwiC3b"><span>Snippet ' + (i + 1) + ' written by the script.</span></div></div>';
document.getElementById("rso").innerHTML = html;
document.cookie = "consent=yes; max-age=86400; path=/";
</script></body></html>)";

class ScriptServer
{
public:
    ScriptServer()
    {
        m_http.Server().Get(
            "/search", [this](const httplib::Request &request, httplib::Response &response) {
                if (request.get_header_value("Cookie").find("consent=yes") != std::string::npos)
                    ++m_withCookie;
                response.set_content(kScriptPage, "text/html; charset=utf-8");
            });
    }
    QString Host() const { return u"127.0.0.1:%1"_s.arg(m_http.Port()); }
    QString Url() const { return u"http://%1/search?q=blue+shoes"_s.arg(Host()); }
    int RequestsWithCookie() const { return m_withCookie; }

private:
    std::atomic<int> m_withCookie = 0;
    zvtest::LocalHttpServer m_http; // last: stops before the rest goes
};

TEST(RenderedHtml, ResultsWrittenByScriptsAreRead)
{
    ScriptServer server;
    QTemporaryDir profile;
    const CSnapHelper helper(zvtest::BinaryPath(u"zentravox-snap"_s));

    const SnapHelperResult first = helper.RenderedHtml(server.Url(), 30000, profile.path());
    ASSERT_TRUE(first.Ok()) << first.status.toStdString() << ": " << first.message.toStdString();
    EXPECT_EQ(first.url, server.Url());
    const ResultPageReading reading = ReadResultPage(kGoogle, first.html);
    EXPECT_EQ(reading.status, PageStatus::Results);
    EXPECT_EQ(reading.results.urls,
        (QStringList { u"https://shoes.example/blue"_s, u"https://wiki.example/Shoe"_s }));
    EXPECT_EQ(reading.results.snippets.first(), u"Snippet 1 written by the script"_s);

    // The profile kept the cookie the first visit set.
    EXPECT_EQ(server.RequestsWithCookie(), 0);
    const SnapHelperResult second = helper.RenderedHtml(server.Url(), 30000, profile.path());
    ASSERT_TRUE(second.Ok()) << second.message.toStdString();
    EXPECT_EQ(server.RequestsWithCookie(), 1);
}

// The Bing feed (or any XML) fetched through the browser comes back as the feed, not as the
// browser's display of it, and reads as the feed.
TEST(RenderedHtml, FeedsComeBackAsTheirSource)
{
    zvtest::LocalHttpServer local;
    httplib::Server &server = local.Server();
    const std::string feed = "<?xml version=\"1.0\"?><rss><channel><title>Bing</title><item><title>"
                             "Shoes</title><link>http://shoes.example/</link><description>about "
                             "shoes</description></item><item><title>Boots</title><link>http://"
                             "boots.example/</link><description>boots &amp; more</description>"
                             "</item></channel></rss>";
    server.Get("/rss", [&](const httplib::Request &, httplib::Response &response) {
        response.set_content(feed, "application/rss+xml; charset=utf-8");
    });
    server.Get("/xml", [&](const httplib::Request &, httplib::Response &response) {
        response.set_content(feed, "text/xml; charset=utf-8");
    });
    const int port = local.Port();
    QTemporaryDir profile;
    const CSnapHelper helper(zvtest::BinaryPath(u"zentravox-snap"_s));
    for (const char *path : { "/rss", "/xml" }) {
        SCOPED_TRACE(path);
        const SnapHelperResult result
            = helper.RenderedHtml(u"http://127.0.0.1:%1%2"_s.arg(port).arg(QString::fromUtf8(path)),
                30000, profile.path());
        ASSERT_TRUE(result.Ok()) << result.message.toStdString();
        EXPECT_TRUE(result.html.contains(u"<item><title>Shoes</title>"_s))
            << result.html.toStdString();
        const ResultPageReading reading = ReadResultPage(kBing, result.html);
        EXPECT_EQ(reading.results.urls,
            (QStringList { u"http://shoes.example/"_s, u"http://boots.example/"_s }));
    }
}

TEST(RenderedHtml, UnreachablePageFails)
{
    QTemporaryDir profile;
    const CSnapHelper helper(zvtest::BinaryPath(u"zentravox-snap"_s));
    const SnapHelperResult result
        = helper.RenderedHtml(u"http://127.0.0.1:1/"_s, 15000, profile.path());
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.html.isEmpty());
}

// A keyword lookup of an engine set to go through the browser: the request runs in the pool
// as a browser fetch, the rendered page is stored and read, the host is stamped and paced.
TEST(RenderedHtml, LookupThroughTheBrowserStoresTheRenderedResults)
{
    ScriptServer server;
    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath(u"settings.ini"_s));
    settings.SetText(section::Hosts, u"Google"_s, server.Host());
    settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 1);
    settings.SetInt(section::Settings, key::HttpTimeout, 30);
    settings.SetInt(server.Host(), key::ConnectionMinWait, 600);
    CKovitaDoc document;
    CLookupControl control(settings);
    control.SetDocument(&document);
    control.SetBrowserFetchOptions(
        { zvtest::BinaryPath(u"zentravox-snap"_s), dir.filePath(u"browser"_s), 0 });
    QStringList statuses;
    QObject::connect(&control, &CLookupControl::LookupStatus, &control,
        [&](const QString &, const QString &, const QString &text) { statuses.append(text); });

    ASSERT_EQ(control.LookupKeyword(u"blue shoes"_s, u"google"_s, false, false), 1);
    ASSERT_EQ(control.LookupKeyword(u"red shoes"_s, u"google"_s, false, false), 1);
    control.OnLookupTick();
    ASSERT_EQ(control.Pool().ActiveCount(), 1);
    EXPECT_TRUE(control.Pool().ActiveRequests().GetAt(0)->IsBrowserFetch());
    ASSERT_TRUE(zvtest::WaitUntil([&] { return !control.Pool().HasActiveRequests(); }, 90000));

    const CSearchResultTableData &results = document.SearchResults();
    EXPECT_EQ(results.EngineStatus(u"blue shoes"_s, u"Google"_s), u"results"_s)
        << statuses.join(u"\n"_s).toStdString();
    const QString page = results.GetText(results.FindKeywordRow(u"blue shoes"_s), u"Google Data"_s);
    EXPECT_EQ(ReadResultPage(kGoogle, page).results.urls,
        (QStringList { u"https://shoes.example/blue"_s, u"https://wiki.example/Shoe"_s }));
    EXPECT_EQ(EngineStatusLines(results, u"blue shoes"_s), QStringList { u"google: results"_s });
    EXPECT_TRUE(statuses.contains(u"Loading the page in the browser"_s))
        << statuses.join(u"\n"_s).toStdString();

    // The host was stamped: the second keyword waits for it like any request.
    EXPECT_TRUE(control.Pool().Throttles().GetLastAccess(server.Host()).isValid());
    control.OnLookupTick();
    EXPECT_EQ(control.LookupQueue().size(), 1);
    EXPECT_FALSE(control.Pool().HasActiveRequests());
    EXPECT_EQ(statuses.last(), CLookupControl::HttpConnectionWaitText());
}

} // namespace
