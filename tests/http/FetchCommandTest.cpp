/*
 * Runs the built command-line program as a child process and checks the JSON that its fetch
 * command prints, using servers on the local machine. Each run gets its own settings file in a
 * temporary directory. The run helper collects the exit code, the JSON object parsed from standard
 * output, and standard error. The fixture's server has a small UTF-8 page and a 301 redirect to
 * it. Raw servers stream a body that never ends, so the tests can check the page limit read from
 * settings and, inside a bounded address space, the out-of-memory text. Every test skips when the
 * binary has not been built.
 */
#include "HttpTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

using namespace zvtest;

namespace {

// Address space the program gets in the out-of-memory test.
constexpr rlim_t kAddressSpaceForOutOfMemory = rlim_t(512) << 20;

// Result of one run; exitCode keeps -1 when the process did not end normally, and json stays an
// empty object when standard output is not a JSON object.
struct CliRun
{
    int exitCode = -1;
    QJsonObject json;
    QByteArray err;
};

// Runs the command line with the settings file `settingsPath`; `addressSpaceLimit` (bytes, 0:
// none) bounds the memory the program may map.
CliRun RunCliProcess(
    const QString &settingsPath, const QStringList &args, rlim_t addressSpaceLimit = 0)
{
    QProcess process;
    if (addressSpaceLimit != 0) {
        // The modifier runs in the child after fork and before exec, so only the program under
        // test is limited; the soft and hard limits are equal, so the program cannot raise its own
        // limit.
        process.setChildProcessModifier([addressSpaceLimit] {
            const rlimit limit { addressSpaceLimit, addressSpaceLimit };
            ::setrlimit(RLIMIT_AS, &limit);
        });
    }
    process.start(BinaryPath(QStringLiteral("zentravox-cli")),
        QStringList { QStringLiteral("--settings"), settingsPath } + args);
    // The server runs on this thread's side: the process only needs time.
    process.waitForFinished(20000);
    CliRun run;
    // A crash gives -1 here, so it can never pass for the 0 or 1 that the tests expect.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Empty or invalid output parses to a null document whose object() is empty, so every value
    // lookup then yields an empty string.
    run.json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    run.err = process.readAllStandardError();
    return run;
}

CliRun RunFetch(const QStringList &args)
{
    // The directory is removed on return, after the process has ended, so no run sees a settings
    // file written by another.
    QTemporaryDir dir;
    return RunCliProcess(dir.filePath(QStringLiteral("settings.ini")),
        QStringList { QStringLiteral("fetch") } + args);
}

// Serves a body that never ends, as fast as it can.
void EndlessBody(RawConnection &connection)
{
    connection.ReadRequest();
    // A Content-Length of 10^12 bytes promises far more than any limit allows, so the client must
    // stop on its own; the loop ends only when Send fails once the client has closed the
    // connection.
    connection.Send("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                    "Content-Length: 1000000000000\r\n\r\n");
    const QByteArray piece(256 * 1024, 'b');
    while (connection.Send(piece)) { }
}

class FetchCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(BinaryPath(QStringLiteral("zentravox-cli"))))
            GTEST_SKIP() << "zentravox-cli is not built";
        // /page sends the UTF-8 bytes of "café", and /moved answers 301 with a Location of /page.
        m_server.Server().Get("/page", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("caf\xC3\xA9", "text/html; charset=utf-8");
        });
        m_server.Server().Get("/moved", [](const httplib::Request &, httplib::Response &res) {
            res.status = 301;
            res.set_header("Location", "/page");
        });
    }

    LocalHttpServer m_server;
};

TEST_F(FetchCommandTest, PrintsBodyHeadersAndEmptyError)
{
    // Fetching /moved also checks that the redirect is followed and that the headers reported are
    // those of the final 200 response.
    const CliRun run = RunFetch({ m_server.Url(QStringLiteral("/moved")) });
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QStringLiteral("error")).toString(), QString());
    EXPECT_EQ(run.json.value(QStringLiteral("body")).toString(), QStringLiteral("caf\u00E9"));
    EXPECT_TRUE(run.json.value(QStringLiteral("headers"))
                    .toString()
                    .startsWith(QStringLiteral("HTTP/1.1 200 OK\r\n")));
}

TEST_F(FetchCommandTest, ErrorTextGivesExitStatusOne)
{
    struct Case
    {
        QStringList args;
        QString error;
    };
    // Each argument set fails in a different way, but every one of them must exit with status 1
    // and print its own error text.
    const QList<Case> cases = {
        { { m_server.Url(QStringLiteral("/moved")), QStringLiteral("--no-redirect") },
            QStringLiteral("Site Redirects") },
        { { m_server.Url(QStringLiteral("/page")), QStringLiteral("--content-type"),
              QStringLiteral("image/png") },
            QStringLiteral("ContentType Error: Not image/png") },
        { { m_server.Url(QStringLiteral("/missing")), QStringLiteral("--timeout"),
              QStringLiteral("3") },
            QStringLiteral("Error: 404") },
    };
    for (const Case &c : cases) {
        const CliRun run = RunFetch(c.args);
        EXPECT_EQ(run.exitCode, 1) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.json.value(QStringLiteral("error")).toString(), c.error);
    }
}

TEST_F(FetchCommandTest, EndlessBodyEndsAtMaxPageBytes)
{
    RawHttpServer server(EndlessBody);
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    // The limit is written by the settings command into the same file that the fetch then reads;
    // the ASSERT stops the test if that failed, because the fetch would otherwise run under the
    // default limit.
    ASSERT_EQ(RunCliProcess(settings,
                  { QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Settings"),
                      QStringLiteral("Max Page Bytes"), QStringLiteral("3000000"),
                      QStringLiteral("--int") })
                  .exitCode,
        0);
    const CliRun run = RunCliProcess(settings,
        { QStringLiteral("fetch"), server.Url(QStringLiteral("/")), QStringLiteral("--timeout"),
            QStringLiteral("15") });
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QStringLiteral("error")).toString(),
        QStringLiteral("The page is larger than 3000000 bytes (setting \"Max Page Bytes\")"));
}

TEST_F(FetchCommandTest, BodyBeyondTheMemoryEndsWithAnErrorText)
{
#if defined(__SANITIZE_ADDRESS__)
    // GCC defines __SANITIZE_ADDRESS__ and Clang reports the sanitizer through __has_feature;
    // either way, the sanitizer's shadow memory does not fit in the 512 MiB (512 << 20 = 536870912
    // bytes) the test allows.
    GTEST_SKIP() << "the address sanitizer needs more address space than the test allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the address sanitizer needs more address space than the test allows";
#endif
#endif
    RawHttpServer server(EndlessBody);
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    // The page limit of 2000000000 bytes is set far above the address-space bound, so memory runs
    // out before the limit is reached.
    ASSERT_EQ(RunCliProcess(settings,
                  { QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Settings"),
                      QStringLiteral("Max Page Bytes"), QStringLiteral("2000000000"),
                      QStringLiteral("--int") })
                  .exitCode,
        0);
    // The program and its libraries take about 150 MB of address space; the body outgrows the
    // rest long before it reaches the page limit.
    const CliRun run = RunCliProcess(settings,
        { QStringLiteral("fetch"), server.Url(QStringLiteral("/")), QStringLiteral("--timeout"),
            QStringLiteral("15") },
        kAddressSpaceForOutOfMemory);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(run.json.value(QStringLiteral("error")).toString(),
        QStringLiteral("Out of memory: the page is too large to be kept in memory"));
}

TEST_F(FetchCommandTest, BadTimeoutIsAUsageError)
{
    const CliRun run = RunFetch({ m_server.Url(QStringLiteral("/page")),
        QStringLiteral("--timeout"), QStringLiteral("-1") });
    // Exit status 2 marks a bad argument, kept apart from status 1 for a fetch that failed.
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
