// CProjectLock: the lock file in a project folder that keeps a second writer out of the project.

#pragma once

#include <QString>

#include <chrono>
#include <memory>

class QLockFile;

namespace zv {

// The lock of one project folder: a lock file ("project.lock") that the process writing the
// project holds from before it reads the project until it has written it for the last time.
// Another process that wants to write the same project waits for it or gives up. The lock of a
// process that ended without releasing it (killed, crashed) counts as stale and is taken over;
// a held lock never goes stale with age, however long the holder runs.
class CProjectLock
{
public:
    // `projectFolder`: the folder of the project file.
    explicit CProjectLock(const QString &projectFolder);
    ~CProjectLock();

    CProjectLock(const CProjectLock &) = delete;
    CProjectLock &operator=(const CProjectLock &) = delete;

    static QString LockFileName() { return QStringLiteral("project.lock"); }
    // "project NAME is in use": what a writer that gave up says.
    static QString InUseMessage(const QString &projectName)
    {
        return QStringLiteral("project %1 is in use").arg(projectName);
    }

    const QString &Folder() const { return m_folder; }
    QString LockFilePath() const;

    // Takes the lock, waiting up to `wait` for its holder (zero: one try). True when this
    // object holds the lock; also true when it held it already.
    bool TryLock(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    bool IsLocked() const;
    void Unlock();

    // The process that holds the lock, such as "zentravox-cli (process 1234)"; empty when
    // nobody does or the lock file cannot be read.
    QString Holder() const;

private:
    QString m_folder;
    std::unique_ptr<QLockFile> m_file;
};

// Whether two project folders are the same folder.
bool SameProjectFolder(const QString &a, const QString &b);

} // namespace zv
