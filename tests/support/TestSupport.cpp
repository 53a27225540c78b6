#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace zvtest {

QString FixturePath(const QString &relative)
{
    return QDir(QStringLiteral(ZV_TEST_FIXTURES)).filePath(relative);
}

bool HaveSharedFixtures()
{
    return QFileInfo(QStringLiteral(ZV_SHARED_FIXTURES)).isDir();
}

QString SharedFixturePath(const QString &name)
{
    if (!HaveSharedFixtures())
        return {};
    return QDir(QStringLiteral(ZV_SHARED_FIXTURES)).filePath(name);
}

QString BinaryPath(const QString &name)
{
    return QDir(QStringLiteral(ZV_BIN_DIR)).filePath(name);
}

CliRun RunCli(const QString &settingsPath, const QStringList &args, int timeoutMs)
{
    QProcess process;
    process.start(BinaryPath(QStringLiteral("zentravox-cli")),
                  QStringList{QStringLiteral("--settings"), settingsPath} + args);
    CliRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = "zentravox-cli did not finish in time";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

}  // namespace zvtest
