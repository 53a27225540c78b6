#include "HttpTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace zvtest;

namespace {

struct CliRun
{
    int exitCode = -1;
    QJsonObject json;
    QByteArray err;
};

CliRun RunFetch(const QStringList &args)
{
    QTemporaryDir dir;
    QProcess process;
    process.start(BinaryPath(QStringLiteral("zentravox-cli")),
        QStringList { QStringLiteral("--settings"), dir.filePath(QStringLiteral("settings.ini")),
            QStringLiteral("fetch") }
            + args);
    // The server runs on this thread's side: the process only needs time.
    process.waitForFinished(20000);
    CliRun run;
    run.exitCode = process.exitCode();
    run.json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    run.err = process.readAllStandardError();
    return run;
}

class FetchCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(BinaryPath(QStringLiteral("zentravox-cli"))))
            GTEST_SKIP() << "zentravox-cli is not built";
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

TEST_F(FetchCommandTest, BadTimeoutIsAUsageError)
{
    const CliRun run = RunFetch({ m_server.Url(QStringLiteral("/page")),
        QStringLiteral("--timeout"), QStringLiteral("-1") });
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
