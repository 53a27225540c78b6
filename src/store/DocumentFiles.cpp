/*
 * Saves, loads and carries over the data files kept in a project's folder. Saving hands each table
 * to a CPendingFiles set, so the files are replaced only when the caller commits that set. Loading
 * reads each table straight from its file and collects problems instead of stopping at the first
 * one. Copying moves only the organizer file, through CopyFileReplacing, which writes into a
 * QSaveFile and replaces the target only on commit. Every path is checked with CheckProjectFile
 * before it is touched.
 */
#include "store/DocumentFiles.h"

#include "data/SearchResultTableData.h"
#include "data/SitePopData.h"
#include "store/PendingFiles.h"
#include "store/ProjectStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace zv {

namespace {

void SetError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// Reads one table file; a missing file is no problem, any other failure is (false).
bool LoadTable(CGenericTableData &table, const QString &path, QStringList *problems)
{
    QString refused;
    // A refused path leaves the table as it was and is reported, unlike a missing file, which
    // passes silently.
    if (!CheckProjectFile(path, &refused)) {
        if (problems)
            problems->append(refused);
        return false;
    }
    if (!QFileInfo::exists(path))
        return true;
    if (table.LoadFromFile(path))
        return true;
    // A failed read may have filled part of the table; clearing it keeps the rule that a failed
    // file leaves its table empty.
    table.Clear(false);
    if (problems)
        problems->append(table.LastError());
    return false;
}

} // namespace

QString SearchResultsFileName()
{
    return QStringLiteral("seresults.bin");
}

QString SitePopFileName()
{
    return QStringLiteral("sitepop.bin");
}

QString OrganizerFileName()
{
    return QStringLiteral("organizer.bin");
}

bool SaveDataFiles(const CSearchResultTableData &results, const CSitePopData &sites,
    const QString &projectFilePath, CPendingFiles &files, QString *error)
{
    const QString folder = ProjectFolderOf(projectFilePath);
    if (folder.isEmpty()) {
        SetError(error, QStringLiteral("The project path %1 has no folder.").arg(projectFilePath));
        return false;
    }
    // The file names are appended directly to the folder string. Because of the short-circuit,
    // "sitepop.bin" is never added when "seresults.bin" fails. Whatever was added stays in `files`
    // for the caller to commit or cancel.
    return AddTableFile(files, results, folder + SearchResultsFileName(), error)
        && AddTableFile(files, sites, folder + SitePopFileName(), error);
}

bool LoadDataFiles(CSearchResultTableData &results, CSitePopData &sites,
    const QString &projectFilePath, QStringList *problems)
{
    const QString folder = ProjectFolderOf(projectFilePath);
    if (folder.isEmpty())
        return false;
    if (!LoadTable(results, folder + SearchResultsFileName(), problems))
        results.SetCurrentKey(QString()); // a damaged file may have left its key behind
    LoadTable(sites, folder + SitePopFileName(), problems);
    // Gives true even when either table failed; those failures show only in `problems`.
    return true;
}

bool CopyDataFiles(
    const QString &oldProjectFilePath, const QString &newProjectFilePath, QString *error)
{
    const QString oldFolder = ProjectFolderOf(oldProjectFilePath);
    const QString newFolder = ProjectFolderOf(newProjectFilePath);
    if (oldFolder.isEmpty() || newFolder.isEmpty()) {
        SetError(error, QStringLiteral("A project path has no folder."));
        return false;
    }
    // With one folder, source and target would be the same file, so there is nothing to copy.
    if (SameProjectPath(oldFolder, newFolder))
        return true;
    const QString organizer = oldFolder + OrganizerFileName();
    // A dangling link gives false for exists but true for isSymLink, so it goes on to
    // CopyFileReplacing and is refused there rather than skipped.
    if (!QFileInfo(organizer).isSymLink() && !QFileInfo::exists(organizer))
        return true;
    return CopyFileReplacing(organizer, newFolder + OrganizerFileName(), error);
}

bool CopyFileReplacing(const QString &source, const QString &target, QString *error)
{
    if (!CheckProjectFile(source, error) || !CheckProjectFile(target, error))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        SetError(error, QStringLiteral("Cannot open %1: %2").arg(source, in.errorString()));
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        SetError(error, QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
        return false;
    }
    // A 1 MiB buffer copies files of any size without reading them whole.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const qint64 got = in.read(buffer.data(), qint64(buffer.size()));
        if (got < 0) {
            // Discards the temporary file, so the target stays as it was.
            out.cancelWriting();
            SetError(error, QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
            return false;
        }
        if (got == 0)
            break;
        if (out.write(buffer.data(), got) != got)
            break; // commit() reports the write error
    }
    if (!out.commit()) {
        SetError(error, QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
        return false;
    }
    return true;
}

} // namespace zv
