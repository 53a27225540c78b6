/*
 * Checks project file paths and gathers writes that replace their targets together. Add checks the
 * path and opens a QSaveFile, which writes to a temporary file beside its target, and keeps it.
 * The caller writes through the returned device; AddTableFile does this with a table's archive.
 * CommitAll checks every file's error state before committing any of them. CancelAll, which the
 * destructor also runs, discards whatever is left.
 */
#include "store/PendingFiles.h"

#include "data/ArchiveWriter.h"
#include "data/GenericTableData.h"

#include <QFileInfo>
#include <QSaveFile>

namespace zv {

namespace {

void SetError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

} // namespace

bool CheckProjectFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // The folder is checked on its own, because a folder that is a link redirects every file
    // inside it.
    if (QFileInfo(folder).isSymLink()) {
        SetError(error,
            QStringLiteral("The folder %1 of %2 is a symbolic link; the files of a project are "
                           "only read and written inside its own folder.")
                .arg(folder, info.fileName()));
        return false;
    }
    // isSymLink is true even for a dangling link, so any link is refused whether or not its target
    // exists.
    if (info.isSymLink()) {
        SetError(error,
            QStringLiteral("%1 is a symbolic link; the files of a project are only read and "
                           "written as regular files inside its folder.")
                .arg(path));
        return false;
    }
    // A missing path passes; only something that exists and is not a regular file, such as a
    // folder or device, is refused.
    if (info.exists() && !info.isFile()) {
        SetError(error, QStringLiteral("%1 is not a regular file.").arg(path));
        return false;
    }
    return true;
}

CPendingFiles::CPendingFiles() = default;

CPendingFiles::~CPendingFiles()
{
    CancelAll();
}

QIODevice *CPendingFiles::Add(const QString &path, QString *error)
{
    if (!CheckProjectFile(path, error))
        return nullptr;
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        SetError(error, QStringLiteral("Cannot write %1: %2").arg(path, file->errorString()));
        return nullptr;
    }
    m_files.push_back(std::move(file));
    return m_files.back().get();
}

bool CPendingFiles::CommitAll(QString *error)
{
    // Every file must be complete before the first one replaces its target.
    for (const auto &file : m_files) {
        // For example, if the second of three files hit a full disk, its error is set here and all
        // three are cancelled before any target is replaced.
        if (file->error() != QFileDevice::NoError) {
            SetError(error,
                QStringLiteral("Cannot write %1: %2").arg(file->fileName(), file->errorString()));
            CancelAll();
            return false;
        }
    }
    bool ok = true;
    for (const auto &file : m_files) {
        // After the first failed commit, the later files are cancelled; files committed earlier
        // stay in place.
        if (ok && !file->commit()) {
            SetError(error,
                QStringLiteral("Cannot write %1: %2").arg(file->fileName(), file->errorString()));
            ok = false;
        } else if (!ok) {
            file->cancelWriting();
        }
    }
    // Emptying the set leaves the destructor's CancelAll nothing to do and lets the set be filled
    // again.
    m_files.clear();
    return ok;
}

void CPendingFiles::CancelAll()
{
    for (const auto &file : m_files)
        file->cancelWriting();
    m_files.clear();
}

bool AddTableFile(
    CPendingFiles &files, const CGenericTableData &table, const QString &path, QString *error)
{
    QIODevice *device = files.Add(path, error);
    if (!device)
        return false;
    CArchiveWriter archive(device);
    table.Serialize(archive);
    // On failure the device stays in the set; the caller still has to cancel it or let CommitAll
    // reject it.
    if (!archive.Finish()) {
        SetError(error, QStringLiteral("Cannot write %1: %2").arg(path, archive.ErrorString()));
        return false;
    }
    return true;
}

} // namespace zv
