// Start-up of zentravox-cli: libcurl, with its TLS and Kerberos libraries, is loaded only by a
// command that makes a request (see src/http/LazyCurl.cpp). The dynamic loader's own report
// (LD_DEBUG=files) names every library the program loads.

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct LoaderRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray loaded; // the loader's report on standard error
};

LoaderRun RunWithLoaderReport(const QStringList &args)
{
    QTemporaryDir dir;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    process.setProcessEnvironment(environment);
    process.start(zvtest::BinaryPath(QStringLiteral("zentravox-cli")),
        QStringList { QStringLiteral("--settings"), dir.filePath(QStringLiteral("settings.ini")) }
            + args);
    LoaderRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.loaded = process.readAllStandardError();
    return run;
}

} // namespace

TEST(CommandLineStartup, CommandsWithoutRequestsLeaveLibcurlUnloaded)
{
    for (const QStringList &args : { QStringList { QStringLiteral("--version") },
             QStringList { QStringLiteral("checksum"), QStringLiteral("http://www.example.com/") },
             QStringList {
                 QStringLiteral("url"), QStringLiteral("google"), QStringLiteral("hotel") } }) {
        const LoaderRun run = RunWithLoaderReport(args);
        EXPECT_EQ(run.exitCode, 0) << args.join(u' ').toStdString();
        ASSERT_TRUE(run.loaded.contains("libQt6Core")) << "the loader gave no report";
        EXPECT_FALSE(run.loaded.contains("libcurl")) << args.join(u' ').toStdString();
    }
}

TEST(CommandLineStartup, RequestLoadsLibcurlOnFirstUse)
{
    // Port 1 of this machine refuses the connection: libcurl is loaded and reports why.
    const LoaderRun run = RunWithLoaderReport({ QStringLiteral("fetch"),
        QStringLiteral("http://127.0.0.1:1/"), QStringLiteral("--timeout"), QStringLiteral("5") });
    EXPECT_TRUE(run.loaded.contains("libcurl"));
    const QJsonObject answer = QJsonDocument::fromJson(run.out).object();
    EXPECT_FALSE(answer.value(QStringLiteral("error")).toString().isEmpty())
        << run.out.toStdString();
}
