#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CPendingFiles;
class CSearchResultTableData;
class CSitePopData;

// The data files of a project, beside its project file:
//   "seresults.bin"  the keyword table with its current key (written first, read first)
//   "sitepop.bin"    the site-analyzer table
//   "organizer.bin"  a file of another component sharing the folder; only carried over by
//                    CopyDataFiles
// The files of a save are written aside and moved into place together once all are complete
// (CPendingFiles), so an interrupted or failed save leaves the previous files whole. Files that
// are symbolic links or not regular files are neither read nor written (CheckProjectFile).
QString SearchResultsFileName();
QString SitePopFileName();
QString OrganizerFileName();

// Writes "seresults.bin", then "sitepop.bin", aside into `files` for the folder of
// `projectFilePath`; they replace the old files when `files` is committed. False when the path
// has no folder part or a file is refused or cannot be written; `error` then says which and why.
bool SaveDataFiles(const CSearchResultTableData &results, const CSitePopData &sites,
    const QString &projectFilePath, CPendingFiles &files, QString *error = nullptr);

// Reads "seresults.bin" into `results`, then "sitepop.bin" into `sites`; the derived tables of
// the current keyword are left to the caller. The tables are expected empty; a
// missing file leaves its table empty. A file that is there but cannot be read leaves its table
// empty too, and `problems` gets a line for it; so does a link or other non-regular file in a
// data file's place, which is not read. False when the path has no folder part.
bool LoadDataFiles(CSearchResultTableData &results, CSitePopData &sites,
    const QString &projectFilePath, QStringList *problems = nullptr);

// Carries the files that the document does not write itself from the old project's folder to
// the new one: "organizer.bin", when the old folder has one. The data files of the document
// are not copied: the new project has just been written from memory. False when either path
// has no folder part, the old or the new file is a link or not a regular file, or a copy fails.
bool CopyDataFiles(
    const QString &oldProjectFilePath, const QString &newProjectFilePath, QString *error = nullptr);

// Copies `source` to `target`, replacing it only when the copy is complete. Neither may be a
// link or anything but a regular file.
bool CopyFileReplacing(const QString &source, const QString &target, QString *error = nullptr);

} // namespace zv
