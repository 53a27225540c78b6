/*
 * Wraps a QLockFile kept in the project folder. The constructor fixes the folder as a clean
 * absolute path and turns off age-based staleness. TryLock takes the lock, Unlock gives it up, and
 * Holder reads who has it. SameProjectFolder normalizes paths the same way, so it agrees with
 * Folder().
 */
#include "store/ProjectLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace zv {

CProjectLock::CProjectLock(const QString &projectFolder)
    : m_folder(QDir::cleanPath(QFileInfo(projectFolder).absoluteFilePath()))
    , m_file(std::make_unique<QLockFile>(LockFilePath()))
{
    // Only a dead holder makes a lock stale: a lookup run may hold it for hours.
    m_file->setStaleLockTime(std::chrono::milliseconds(0));
}

CProjectLock::~CProjectLock() = default;

QString CProjectLock::LockFilePath() const
{
    return QDir(m_folder).filePath(LockFileName());
}

// Returns true at once when the lock is already held, so a second call never waits on itself. A
// negative wait is raised to zero because QLockFile::tryLock waits forever on a negative timeout.
bool CProjectLock::TryLock(std::chrono::milliseconds wait)
{
    if (m_file->isLocked())
        return true;
    // A missing folder gives false here, before QLockFile tries to create its file there.
    if (!QFileInfo(m_folder).isDir())
        return false;
    return m_file->tryLock(
        wait < std::chrono::milliseconds(0) ? std::chrono::milliseconds(0) : wait);
}

bool CProjectLock::IsLocked() const
{
    return m_file->isLocked();
}

void CProjectLock::Unlock()
{
    if (m_file->isLocked())
        m_file->unlock();
}

QString CProjectLock::Holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_file->getLockInfo(&pid, &host, &application) || pid <= 0)
        return QString();
    const QString program = application.isEmpty() ? QStringLiteral("a program") : application;
    return QStringLiteral("%1 (process %2)").arg(program).arg(pid);
}

// The comparison is case-sensitive after normalization, unlike SameProjectPath in ProjectStore.
bool SameProjectFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace zv
