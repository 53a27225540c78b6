#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
