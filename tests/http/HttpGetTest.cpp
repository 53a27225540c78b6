/*
 * Tests CHttpGet, an asynchronous HTTP GET request, against one httplib server shared by the whole
 * suite and against raw servers that write exact bytes with pauses between them. Most tests go
 * through the Fetch helper from the support header. Fetch starts a request, can first configure it
 * through an optional lambda, waits for it, and returns the body, the header block, the error text
 * and the recorded notices (progress, statuses, finished and failed). The routes cover status
 * codes, redirects and the ways they fail, relative locations, charsets from a header or a meta
 * declaration, and the size limits set on the request or in the settings. Further tests check the
 * defaults, URL checks, the rules for notices and that a request starts only once.
 */
#include "HttpTestSupport.h"

#include "http/HttpGet.h"

#include <gtest/gtest.h>

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <string>

using namespace zvtest;
using zv::CHttpGet;

namespace {

// The routes every request test uses, on one server for the whole suite.
class HttpGetTest : public ::testing::Test
{
protected:
    // The server is built once per suite and its routes are registered before any test runs;
    // TearDownTestSuite deletes it, so each test reaches it only through s_server.
    static void SetUpTestSuite()
    {
        s_server = new LocalHttpServer;
        httplib::Server &server = s_server->Server();

        server.Get("/hello", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("hello world", "text/plain");
        });
        server.Get("/echo-headers", [](const httplib::Request &req, httplib::Response &res) {
            std::string text;
            for (const auto &[name, value] : req.headers)
                text += name + ": " + value + "\n";
            res.set_content(text, "text/plain");
        });
        // The status comes from the path; 204 and 304 get no content because those statuses carry
        // no body in HTTP.
        server.Get(R"(/status/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
            res.status = std::stoi(req.matches[1]);
            if (res.status != 204 && res.status != 304)
                res.set_content("status body", "text/plain");
        });
        // Appends "?q" only when query parameters arrived, so a test can see that the query
        // reached the server without comparing its text.
        server.Get("/path-echo/.*", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content(req.path + (req.params.empty() ? "" : "?q"), "text/plain");
        });

        // Redirects.
        server.Get(R"(/redirect/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
            res.status = std::stoi(req.matches[1]);
            res.set_header("Location", "/hello");
        });
        // /hops/N answers with a chain of N 302 redirects down to /hops/0, which serves "arrived";
        // for example, /hops/11 needs eleven redirects and /hops/10 needs ten.
        server.Get(R"(/hops/(\d+))", [](const httplib::Request &req, httplib::Response &res) {
            const int left = std::stoi(req.matches[1]);
            if (left == 0) {
                res.set_content("arrived", "text/plain");
                return;
            }
            res.status = 302;
            res.set_header("Location", "/hops/" + std::to_string(left - 1));
        });
        // /loop/a and /loop/b redirect to each other without end, so only the client's redirect
        // count can stop the request.
        server.Get("/loop/a", [](const httplib::Request &, httplib::Response &res) {
            res.status = 302;
            res.set_header("Location", "/loop/b");
        });
        server.Get("/loop/b", [](const httplib::Request &, httplib::Response &res) {
            res.status = 302;
            res.set_header("Location", "/loop/a");
        });
        // The Location names the URL that was just requested, but with its scheme and path in
        // other letter case; the test expects this to count as the same location, so the
        // comparison ignores case.
        server.Get("/same-location", [](const httplib::Request &req, httplib::Response &res) {
            res.status = 302;
            const std::string host = req.get_header_value("Host");
            res.set_header("Location", "HTTP://" + host + "/SAME-location");
        });
        server.Get("/no-location",
            [](const httplib::Request &, httplib::Response &res) { res.status = 301; });
        // Together with /lower-location, this pins down which spellings of the header name the
        // client recognises: the tests expect "LOCATION" to count as missing and "location" to be
        // followed.
        server.Get("/capital-location", [](const httplib::Request &, httplib::Response &res) {
            res.status = 302;
            res.set_header("LOCATION", "/hello");
        });
        server.Get("/lower-location", [](const httplib::Request &, httplib::Response &res) {
            res.status = 303;
            res.set_header("location", "/hello");
        });
        // Redirects to whatever the `to` parameter holds, so each relative location is resolved
        // against /relative/a/b/page.
        server.Get("/relative/a/b/page", [](const httplib::Request &req, httplib::Response &res) {
            res.status = 302;
            res.set_header("Location", req.get_param_value("to"));
        });

        server.Get(
            "/relative/a/b/(sibling|c/d)", [](const httplib::Request &req, httplib::Response &res) {
                res.set_content(req.path, "text/plain");
            });
        server.Get("/up2", [](const httplib::Request &req, httplib::Response &res) {
            res.set_content(req.path, "text/plain");
        });

        // Charsets.
        server.Get("/latin1-header", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("caf\xE9", "text/html; charset=iso-8859-1");
        });
        // The charset appears only in the meta element, and the Content-Type header has none; the
        // test expects the byte \x80 to decode as the euro sign under windows-1252.
        server.Get("/latin1-meta", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("<html><head><meta http-equiv=\"Content-Type\" "
                            "content=\"text/html; charset=windows-1252\"></head>"
                            "<body>na\xEFve \x80</body></html>",
                "text/html");
        });
        // No charset is declared anywhere, so this route checks that the default decoding reads
        // these bytes as UTF-8.
        server.Get("/utf8-plain", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", "text/html");
        });
        server.Get("/with-nul", [](const httplib::Request &, httplib::Response &res) {
            // The explicit length of 12 keeps the NUL byte and the text after it, which the body
            // must keep as well.
            res.set_content(std::string("before\0after", 12), "text/plain");
        });
        server.Get("/bytes/(\\d+)", [](const httplib::Request &req, httplib::Response &res) {
            // Serves N bytes of 'x'; the size tests use it for bodies of 2048 bytes up to 8 MiB.
            res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
        });
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    static QString Url(const QString &path) { return s_server->Url(path); }

    static LocalHttpServer *s_server;
};

LocalHttpServer *HttpGetTest::s_server = nullptr;

TEST_F(HttpGetTest, NewRequestHasTheDocumentedDefaults)
{
    // A fresh request counts as finished before it starts, has request id 1, and has a byte cap of
    // 0, which means no cap.
    const CHttpGet request;
    EXPECT_EQ(request.GetContentType(), QStringLiteral("*"));
    EXPECT_EQ(request.GetRequestId(), 1);
    EXPECT_EQ(request.GetMaxBytes(), 0u);
    EXPECT_FALSE(request.GetNoRedirect());
    EXPECT_TRUE(request.IsFinished());
    EXPECT_EQ(request.GetRequestHeaders(),
        QStringLiteral("Accept: */*\r\nUser-Agent: Mozilla/4.0 (compatible; Windows XP 5.1; "
                       "MSIE 8.0.6001.18702)\r\n"));
}

TEST_F(HttpGetTest, SuccessfulGetDeliversBodyHeadersAndOneCompletionLast)
{
    const FetchResult result = Fetch(Url(QStringLiteral("/hello")));
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.body, QStringLiteral("hello world"));
    EXPECT_TRUE(result.headers.startsWith(QStringLiteral("HTTP/1.1 200 OK\r\n")));
    EXPECT_TRUE(result.headers.endsWith(QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(result.headers.contains(QStringLiteral("Content-Type: text/plain\r\n")));
    EXPECT_EQ(result.notices.finished, 1);
    EXPECT_FALSE(result.notices.failed);
    EXPECT_FALSE(result.notices.noticeAfterFinish);
    ASSERT_FALSE(result.notices.progress.isEmpty());
    EXPECT_EQ(result.notices.progress.last().bytesRead, 11);
    EXPECT_EQ(result.notices.progress.last().bodyLength, 11);
    EXPECT_TRUE(result.notices.statuses.contains(QStringLiteral("Connecting to server")));
    EXPECT_TRUE(result.notices.statuses.contains(QStringLiteral("Request sent to server")));
}

TEST_F(HttpGetTest, StatusNoticesCarryTheLowBitsOfTheRequestId)
{
    // 0x12345 keeps only its low 16 bits, 0x2345, in each status notice.
    const FetchResult result = Fetch(Url(QStringLiteral("/hello")), 5000,
        [](CHttpGet &request) { request.SetRequestId(0x12345); });
    ASSERT_FALSE(result.notices.statusContexts.isEmpty());
    for (int context : result.notices.statusContexts)
        EXPECT_EQ(context, 0x2345);
}

TEST_F(HttpGetTest, SendsAcceptAndUserAgentHeaders)
{
    const FetchResult result = Fetch(Url(QStringLiteral("/echo-headers")));
    EXPECT_TRUE(result.body.contains(QStringLiteral("Accept: */*\n"))) << result.body.toStdString();
    EXPECT_TRUE(result.body.contains(QStringLiteral(
        "User-Agent: Mozilla/4.0 (compatible; Windows XP 5.1; MSIE 8.0.6001.18702)\n")));
}

TEST_F(HttpGetTest, NoNoticesBelowTheFirstUserMessageNumber)
{
    NoticeRecorder recorder;
    CHttpGet request;
    // A message number below the first user message number turns off every notice, yet the
    // download still runs and the body can be read afterwards.
    request.SetNotifyMessage(1023);
    request.Start(Url(QStringLiteral("/hello")), 5000, recorder.Target());
    ASSERT_TRUE(WaitUntil([&] { return request.IsFinished(); }, 5000));
    // Gives notices that are already queued the chance to arrive, so their absence is really
    // checked.
    SpinEvents(50);
    EXPECT_EQ(recorder.Log().finished, 0);
    EXPECT_TRUE(recorder.Log().statuses.isEmpty());
    EXPECT_EQ(request.GetBody(), QStringLiteral("hello world"));
}

TEST_F(HttpGetTest, ProgressOffStillSendsTheCompletion)
{
    const FetchResult result = Fetch(
        Url(QStringLiteral("/hello")), 5000, [](CHttpGet &request) { request.SetProgress(false); });
    EXPECT_EQ(result.notices.finished, 1);
    EXPECT_TRUE(result.notices.progress.isEmpty());
    EXPECT_TRUE(result.notices.statuses.isEmpty());
}

TEST_F(HttpGetTest, ARequestRunsOnlyOnce)
{
    CHttpGet request;
    EXPECT_TRUE(request.Start(Url(QStringLiteral("/hello")), 5000, nullptr));
    // A second Start fails while the first is still running, and the body comes from the first
    // request.
    EXPECT_FALSE(request.Start(Url(QStringLiteral("/hello")), 5000, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return request.IsFinished(); }, 5000));
    EXPECT_EQ(request.GetBody(), QStringLiteral("hello world"));
}

struct StatusCase
{
    int status;
    const char *error;
};

class HttpStatusTest : public HttpGetTest, public ::testing::WithParamInterface<StatusCase>
{
};

TEST_P(HttpStatusTest, StatusGivesItsErrorText)
{
    const StatusCase &c = GetParam();
    const FetchResult result = Fetch(Url(QStringLiteral("/status/%1").arg(c.status)));
    ASSERT_TRUE(result.completed);
    EXPECT_EQ(result.error, QString::fromUtf8(c.error));
    // The failed notice is sent exactly when there is error text.
    EXPECT_EQ(result.notices.failed, !result.error.isEmpty());
    // The header block of the answer is kept whatever the status.
    EXPECT_TRUE(result.headers.startsWith(QStringLiteral("HTTP/1.1 %1 ").arg(c.status)))
        << result.headers.toStdString();
    // For statuses other than 200, the body stays empty even though the server sent "status body".
    if (c.status != 200)
        EXPECT_TRUE(result.body.isEmpty());
}

// Only 200 counts as success: 401 and 407 share "Access Denied", and every other code, including
// 202 and 204, gives "Error: N".
INSTANTIATE_TEST_SUITE_P(Statuses, HttpStatusTest,
    ::testing::Values(StatusCase { 200, "" }, StatusCase { 204, "Error: 204" },
        StatusCase { 304, "Error: 304" }, StatusCase { 401, "Access Denied" },
        StatusCase { 407, "Access Denied" }, StatusCase { 404, "Error: 404" },
        StatusCase { 500, "Error: 500" }, StatusCase { 202, "Error: 202" }));

TEST_F(HttpGetTest, UrlChecksComeBeforeAnyConnection)
{
    const QString base = Url(QStringLiteral("/path-echo/"));
    // Pads the URL with 'a' to exactly kHttpMaxUrlLength characters, a value the assert pins at
    // 2095; one more character must give "URL is too long".
    const QString longest = base + QString(zv::kHttpMaxUrlLength - base.size(), QLatin1Char('a'));
    ASSERT_EQ(longest.size(), 2095);

    struct Case
    {
        QString url;
        QString error;
    };
    // Port 99999 lies outside the 16-bit port range, so the URL fails to parse. Every error case
    // here must leave the header block empty, which shows that no response was received.
    const QList<Case> cases = {
        { longest, QString() },
        { longest + QLatin1Char('a'), QStringLiteral("URL is too long") },
        { QStringLiteral("no scheme at all"), QStringLiteral("Error Parsing URL") },
        { QStringLiteral("http://"), QStringLiteral("Error Parsing URL") },
        { QStringLiteral("http://127.0.0.1:99999/"), QStringLiteral("Error Parsing URL") },
        { QStringLiteral("ftp://127.0.0.1/file"), QStringLiteral("Not an http request") },
        { QStringLiteral("mailto:someone@example.com"), QStringLiteral("Not an http request") },
        { QStringLiteral("file:///etc/passwd"), QStringLiteral("Not an http request") },
    };
    for (const Case &c : cases) {
        const FetchResult result = Fetch(c.url);
        EXPECT_TRUE(result.completed) << c.url.toStdString();
        EXPECT_EQ(result.error, c.error) << c.url.left(80).toStdString();
        EXPECT_EQ(result.headers.isEmpty(), !c.error.isEmpty());
    }
}

TEST_F(HttpGetTest, HttpsInsideTheQueryStillFetchesOverPlainHttp)
{
    // Only the scheme at the start of the URL counts; the body "/path-echo/x?q" shows that the
    // request, query included, reached the plain HTTP server.
    const FetchResult result = Fetch(Url(QStringLiteral("/path-echo/x?q=https://secure.example/")));
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.body, QStringLiteral("/path-echo/x?q"));
}

TEST_F(HttpGetTest, RedirectsOf301302And303AreFollowed)
{
    // After a followed redirect, the header block must be that of the final 200 response, not of
    // the 30x.
    for (int status : { 301, 302, 303 }) {
        const FetchResult result = Fetch(Url(QStringLiteral("/redirect/%1").arg(status)));
        EXPECT_EQ(result.error, QString()) << status;
        EXPECT_EQ(result.body, QStringLiteral("hello world")) << status;
        // The header block is the last response's.
        EXPECT_TRUE(result.headers.startsWith(QStringLiteral("HTTP/1.1 200")));
    }
    // Other 3xx answers are errors.
    const FetchResult temporary = Fetch(Url(QStringLiteral("/redirect/307")));
    EXPECT_EQ(temporary.error, QStringLiteral("Error: 307"));
}

TEST_F(HttpGetTest, LowerCaseLocationHeaderIsFollowed)
{
    const FetchResult result = Fetch(Url(QStringLiteral("/lower-location")));
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.body, QStringLiteral("hello world"));
}

TEST_F(HttpGetTest, RedirectFailures)
{
    struct Case
    {
        QString path;
        bool noRedirect;
        QString error;
    };
    // Every failed redirect keeps the 30x header block and an empty body; /hops/11 fails while
    // /hops/10 succeeds, so at most ten redirects are followed.
    const QList<Case> cases = {
        { QStringLiteral("/no-location"), false,
            QStringLiteral("Site redirects with no new location") },
        { QStringLiteral("/capital-location"), false,
            QStringLiteral("Site redirects with no new location") },
        { QStringLiteral("/same-location"), false,
            QStringLiteral("Site redirects to same location") },
        { QStringLiteral("/redirect/301"), true, QStringLiteral("Site Redirects") },
        { QStringLiteral("/loop/a"), false, QStringLiteral("Too many redirects") },
        { QStringLiteral("/hops/11"), false, QStringLiteral("Too many redirects") },
    };
    for (const Case &c : cases) {
        const FetchResult result = Fetch(
            Url(c.path), 5000, [&](CHttpGet &request) { request.SetNoRedirect(c.noRedirect); });
        EXPECT_EQ(result.error, c.error) << c.path.toStdString();
        EXPECT_TRUE(result.body.isEmpty()) << c.path.toStdString();
        EXPECT_TRUE(result.headers.startsWith(QStringLiteral("HTTP/1.1 30")))
            << c.path.toStdString();
    }
}

TEST_F(HttpGetTest, TenRedirectsAreFollowed)
{
    const FetchResult result = Fetch(Url(QStringLiteral("/hops/10")));
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.body, QStringLiteral("arrived"));
}

TEST_F(HttpGetTest, RelativeLocationsResolveAgainstTheUrlJustRequested)
{
    struct Case
    {
        const char *location;
        const char *landing;
    };
    // The location is percent-encoded into the query so that its dots and slashes survive. A
    // location starting with "../" lands at the root of the host however many levels it climbs,
    // while "./", a bare name and "c/d" resolve against the directory of /relative/a/b/page.
    const Case cases[] = {
        { "../path-echo/up", "/path-echo/up" }, // from the host's root
        { "/path-echo/rooted", "/path-echo/rooted" },
        { "sibling", "/relative/a/b/sibling" },
        { "./sibling", "/relative/a/b/sibling" },
        { "../../up2", "/up2" }, // "../" takes the root whatever follows
        { "c/d", "/relative/a/b/c/d" },
    };
    for (const Case &c : cases) {
        const QString url = Url(
            QStringLiteral("/relative/a/b/page?to=%1")
                .arg(QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(c.location)))));
        const FetchResult result = Fetch(url);
        EXPECT_EQ(result.error, QString()) << c.location;
        EXPECT_EQ(result.body, QString::fromUtf8(c.landing)) << c.location;
    }
}

TEST_F(HttpGetTest, ContentTypeMustAppearInTheHeaders)
{
    struct Case
    {
        QString required;
        QString error;
    };
    // Both "*" and an empty string accept any type, and a match ignores letter case; a mismatch
    // gives an error and an empty body.
    const QList<Case> cases = {
        { QStringLiteral("*"), QString() },
        { QString(), QString() },
        { QStringLiteral("text/plain"), QString() },
        { QStringLiteral("TEXT/PLAIN"), QString() },
        { QStringLiteral("application/json"),
            QStringLiteral("ContentType Error: Not application/json") },
    };
    for (const Case &c : cases) {
        const FetchResult result = Fetch(Url(QStringLiteral("/hello")), 5000,
            [&](CHttpGet &request) { request.SetContentType(c.required); });
        EXPECT_EQ(result.error, c.error) << c.required.toStdString();
        EXPECT_EQ(result.body.isEmpty(), !c.error.isEmpty());
    }
}

TEST_F(HttpGetTest, BodyIsDecodedWithTheDeclaredOrDefaultCharset)
{
    struct Case
    {
        QString path;
        QString text;
    };
    const QList<Case> cases = {
        { QStringLiteral("/latin1-header"), QStringLiteral("caf\u00E9") },
        { QStringLiteral("/utf8-plain"), QStringLiteral("gr\u00FC\u00DF \u20AC") },
        { QStringLiteral("/with-nul"), QString::fromUtf8("before\0after", 12) },
    };
    for (const Case &c : cases) {
        const FetchResult result = Fetch(Url(c.path));
        EXPECT_EQ(result.error, QString());
        EXPECT_EQ(result.body, c.text) << c.path.toStdString();
    }
    const FetchResult meta = Fetch(Url(QStringLiteral("/latin1-meta")));
    EXPECT_TRUE(meta.body.contains(QStringLiteral("na\u00EFve \u20AC"))) << meta.body.toStdString();
}

TEST_F(HttpGetTest, MaxBytesStopsReadingWithoutAnError)
{
    const FetchResult result = Fetch(Url(QStringLiteral("/bytes/1000000")), 5000,
        [](CHttpGet &request) { request.SetMaxBytes(4096); });
    EXPECT_EQ(result.error, QString());
    // Reading stops on a read boundary once the cap is reached, so the body holds at least 4096
    // bytes but fewer than the 1000000 that were sent.
    EXPECT_GE(result.body.size(), 4096);
    EXPECT_LT(result.body.size(), 1000000);
}

TEST_F(HttpGetTest, LargeBodyArrivesWholeWithProgress)
{
    // An 8 MiB body arrives in many reads; the progress counts must never go down, and the last
    // one must equal the whole size.
    const qsizetype size = 8 * 1024 * 1024;
    const FetchResult result = Fetch(Url(QStringLiteral("/bytes/%1").arg(size)));
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(result.body.size(), size);
    ASSERT_FALSE(result.notices.progress.isEmpty());
    EXPECT_EQ(result.notices.progress.last().bytesRead, size);
    for (qsizetype i = 1; i < result.notices.progress.size(); ++i)
        EXPECT_GE(result.notices.progress[i].bytesRead, result.notices.progress[i - 1].bytesRead);
}

TEST_F(HttpGetTest, BodyOfExactlyOneChunkEndsWithItsFullCount)
{
    // The last progress notice must count the whole body even when the body ends exactly at the
    // 2048-byte mark.
    const FetchResult result = Fetch(Url(QStringLiteral("/bytes/2048")));
    EXPECT_EQ(result.body.size(), 2048);
    ASSERT_FALSE(result.notices.progress.isEmpty());
    EXPECT_EQ(result.notices.progress.last().bytesRead, 2048);
}

// A body served in pieces with a pause after each, so that they arrive in separate reads.
QByteArray Chunk(const QByteArray &data)
{
    // Frames data for chunked transfer encoding: the size in hex, CRLF, the data, CRLF; for
    // example, 27 bytes give "1b\r\n" followed by the data and "\r\n".
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

QByteArray HeadWithLength(qsizetype length)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
        + QByteArray::number(length) + "\r\n\r\n";
}

// The pieces a server writes for a body: the head with the first piece, then one write each.
QList<QByteArray> WirePieces(bool chunked, const QList<QByteArray> &body)
{
    // The terminating zero-size chunk goes out as a write of its own, and the head is put in front
    // of the first piece; body must not be empty, because first() is called on the result.
    QList<QByteArray> pieces;
    if (chunked) {
        for (const QByteArray &piece : body)
            pieces.append(Chunk(piece));
        pieces.append("0\r\n\r\n");
        pieces.first().prepend(
            "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n\r\n");
        return pieces;
    }
    qsizetype length = 0;
    for (const QByteArray &piece : body)
        length += piece.size();
    pieces = body;
    pieces.first().prepend(HeadWithLength(length));
    return pieces;
}

TEST_F(HttpGetTest, CharsetIsLookedUpInTheFirst2048BytesWhateverTheirPieces)
{
    const QByteArray filler(1000, ' ');
    struct Case
    {
        const char *name;
        QList<QByteArray> pieces;
        QString expectedEnd; // the body ends with this text
    };
    // In the fourth case, the meta element starts at byte 2000, inside the first 2048 bytes; in
    // the last case, the declaration starts after byte 3000, so the bytes \xC3\xA9 are decoded as
    // UTF-8 and give é.
    const QList<Case> cases = {
        { "chunked, declaration in the second chunk",
            WirePieces(true,
                { "<html><head>", "<meta charset=windows-1252>",
                    "</head><body>caf\xE9 \x80</body>" }),
            QStringLiteral("caf\u00E9 \u20AC</body>") },
        { "two reads, declaration in the second",
            WirePieces(false, { "<title>t</title>", "<meta charset=ISO-8859-1>\xE9" }),
            QStringLiteral(">\u00E9") },
        { "declaration split between two reads",
            WirePieces(false, { "<meta char", "set=ISO-8859-1>caf\xE9" }),
            QStringLiteral(">caf\u00E9") },
        { "declaration in the second read of a longer body",
            WirePieces(true,
                { filler, filler + "<meta charset=windows-1252>caf\xE9", QByteArray(3000, 'x') }),
            QStringLiteral("caf\u00E9") + QString(3000, QLatin1Char('x')) },
        { "declaration beyond the first 2048 bytes counts for nothing",
            WirePieces(false, { filler + filler + filler, " charset=ISO-8859-1 \xC3\xA9" }),
            QStringLiteral("ISO-8859-1 \u00E9") },
    };
    for (const Case &c : cases) {
        // The server sleeps 40 ms after each piece so that the client sees separate reads, and it
        // stops early once a send or sleep fails.
        RawHttpServer server([&c](RawConnection &connection) {
            connection.ReadRequest();
            for (const QByteArray &piece : c.pieces) {
                if (!connection.Send(piece) || !connection.Sleep(40))
                    return;
            }
        });
        const FetchResult result = Fetch(server.Url(QStringLiteral("/")));
        EXPECT_EQ(result.error, QString()) << c.name;
        EXPECT_TRUE(result.body.endsWith(c.expectedEnd))
            << c.name << ": " << result.body.right(40).toStdString();
    }
}

TEST_F(HttpGetTest, MaxPageBytesEndsAnEndlessBodyWithAnError)
{
    RawHttpServer server([](RawConnection &connection) {
        connection.ReadRequest();
        // The head promises 10^12 bytes and the loop sends until the client hangs up, so only a
        // limit can end the body.
        connection.Send(HeadWithLength(1000000000000));
        const QByteArray piece(64 * 1024, 'b');
        while (connection.Send(piece)) { }
    });
    struct Case
    {
        qint64 maxPageBytes;
        quint32 maxBytes;
        QString error;
        qsizetype minBody;
        qsizetype maxBody;
    };
    // A page limit of 1000000 with no request cap gives the error text and a body of 900000 to
    // 1000000 bytes; a request cap ends reading without any error, whether it is 100000 under that
    // page limit or 3000000 with a page limit of 0.
    const QList<Case> cases = {
        { 1000000, 0,
            QStringLiteral("The page is larger than 1000000 bytes (setting \"Max Page Bytes\")"),
            900000, 1000000 },
        // The request's own cap comes first: it ends the reading without an error.
        { 1000000, 100000, QString(), 100000, 1000000 },
        { 0, 3000000, QString(), 3000000, 4000000 },
    };
    for (const Case &c : cases) {
        const FetchResult result
            = Fetch(server.Url(QStringLiteral("/")), 10000, [&c](CHttpGet &request) {
                  request.SetMaxPageBytes(c.maxPageBytes);
                  request.SetMaxBytes(c.maxBytes);
              });
        ASSERT_TRUE(result.completed) << c.maxPageBytes;
        EXPECT_EQ(result.error, c.error) << c.maxPageBytes;
        EXPECT_EQ(result.notices.failed, !c.error.isEmpty());
        EXPECT_GE(result.body.size(), c.minBody) << c.maxPageBytes;
        EXPECT_LE(result.body.size(), c.maxBody) << c.maxPageBytes;
    }
}

TEST_F(HttpGetTest, MaxPageBytesComesFromTheSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the global settings at a fresh file; both an absent value and a value of 0 give the
    // 64 MiB default (67108864 bytes).
    zv::InstallAppSettings(
        std::make_unique<zv::CSettingsStore>(dir.filePath(QStringLiteral("zv.ini"))));
    EXPECT_EQ(CHttpGet().GetMaxPageBytes(), 64 * 1024 * 1024);
    zv::AppSettings().SetInt(zv::section::Settings, QStringLiteral("Max Page Bytes"), 5000);
    EXPECT_EQ(CHttpGet().GetMaxPageBytes(), 5000);
    zv::AppSettings().SetInt(zv::section::Settings, QStringLiteral("Max Page Bytes"), 0);
    EXPECT_EQ(CHttpGet().GetMaxPageBytes(), 64 * 1024 * 1024);
    // Installs another fresh store so that later tests do not read the values written here.
    zv::InstallAppSettings(
        std::make_unique<zv::CSettingsStore>(dir.filePath(QStringLiteral("other.ini"))));
}

TEST_F(HttpGetTest, BlanksAndTabsAroundTheLocationAreNotPartOfIt)
{
    const QByteArray target = Url(QStringLiteral("/hello")).toUtf8();
    // Spaces and tabs before and after the value, a lower-case name and no space at all must all
    // give the same target.
    const QList<QByteArray> headerLines = {
        "Location: " + target,
        "Location:  " + target + "  ",
        "Location: \t" + target + " \t",
        "Location:\t" + target,
        "location:   " + target + "\t",
        "Location:" + target,
    };
    for (const QByteArray &line : headerLines) {
        RawHttpServer server([&line](RawConnection &connection) {
            connection.ReadRequest();
            // Content-Length 0 ends the 302 response at once, so the client moves on to the target
            // without waiting for a body.
            connection.Send("HTTP/1.1 302 Found\r\n" + line + "\r\nContent-Length: 0\r\n\r\n");
        });
        const FetchResult result = Fetch(server.Url(QStringLiteral("/")));
        EXPECT_EQ(result.error, QString()) << line.toStdString();
        EXPECT_EQ(result.body, QStringLiteral("hello world")) << line.toStdString();
    }
}

TEST_F(HttpGetTest, RefusedConnectionEndsWithTheLibrarysText)
{
    // A port that was just free: nothing listens there.
    int port = 0;
    {
        // The probe server is destroyed at the end of this block, leaving the port free with
        // nothing listening on it.
        LocalHttpServer probe;
        port = probe.Port();
    }
    const FetchResult result = Fetch(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    EXPECT_TRUE(result.completed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_TRUE(result.notices.failed);
    // With no connection there is no response, so the header block stays empty.
    EXPECT_TRUE(result.headers.isEmpty());
}

} // namespace
