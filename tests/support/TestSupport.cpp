/*
 * Helpers shared by the test programs. They find the folder of stored real result pages and decide
 * whether its tests run, skip or fail. Others point every service host at one address and run the
 * built command-line program with a time limit. The rest pump the Qt event loop until a condition
 * holds and read or write whole files. Folder locations come from the build as ZV_SHARED_FIXTURES
 * and ZV_BIN_DIR.
 */
#include "support/TestSupport.h"

#include "engines/StoredPage.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <thread>

namespace zvtest {

bool HaveSharedFixtures()
{
    return QFileInfo(QStringLiteral(ZV_SHARED_FIXTURES)).isDir();
}

// A present folder always runs; without it, the CI flag decides between failing and skipping.
SharedFixtureRule RuleForSharedFixtures(bool folderPresent, bool ciSet)
{
    if (folderPresent)
        return SharedFixtureRule::Run;
    return ciSet ? SharedFixtureRule::Fail : SharedFixtureRule::Skip;
}

SharedFixtureRule RuleForSharedFixtures()
{
    return RuleForSharedFixtures(HaveSharedFixtures(), qEnvironmentVariableIsSet("CI"));
}

QString SharedFixturePath(const QString &name)
{
    if (!HaveSharedFixtures())
        return {};
    return QDir(QStringLiteral(ZV_SHARED_FIXTURES)).filePath(name);
}

QString ReadRealPage(const char *name)
{
    QString text;
    QString error;
    EXPECT_TRUE(zv::ReadStoredPage(SharedFixturePath(QString::fromUtf8(name)), &text, &error))
        << error.toStdString();
    return text;
}

void PointServicesAt(zv::CSettingsStore &settings, const QString &host)
{
    for (const char *service :
        { "Google", "Yahoo", "Bing", "Blekko", "Altavista", "Alexa", "PageRank" })
        settings.SetText(zv::section::Hosts, QString::fromUtf8(service), host);
}

QString BinaryPath(const QString &name)
{
    return QDir(QStringLiteral(ZV_BIN_DIR)).filePath(name);
}

// The settings file comes first as --settings, then the caller's arguments.
CliRun RunCli(const QString &settingsPath, const QStringList &args, int timeoutMs)
{
    QProcess process;
    process.start(BinaryPath(QStringLiteral("zentravox-cli")),
        QStringList { QStringLiteral("--settings"), settingsPath } + args);
    CliRun run;
    // On time-out the process is killed and reaped so it does not outlive the test; exitCode stays
    // -1 and only err is filled.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = "zentravox-cli did not finish in time";
        return run;
    }
    // A crash reports -1 rather than the exit code QProcess gives for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

bool WithoutBrowserEngine()
{
    return qEnvironmentVariableIsSet("ZV_TESTS_WITHOUT_BROWSER_ENGINE");
}

bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Events run in slices of at most 5 ms with a 1 ms sleep between checks. A condition that
    // already holds returns true at once, and a time-out is only noticed after a check.
    while (!done()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void SpinEvents(int ms)
{
    // The condition never holds, so this always runs events for the full time and drops the false
    // result.
    WaitUntil([] { return false; }, ms);
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate drops any older content; a short write counts as failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

} // namespace zvtest
