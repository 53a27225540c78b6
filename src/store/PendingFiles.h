#pragma once

#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class QSaveFile;

namespace zv {

class CGenericTableData;

// The files of a project are read and written only as regular files of their own name in a
// folder of its own: a symbolic link (wherever it points), a folder or a device in a file's
// place, or a project folder that is itself a link, is refused, so that a project folder handed
// over by someone else cannot make a save overwrite, or an open read, a file outside it. A
// missing file is allowed. False with the reason otherwise.
bool CheckProjectFile(const QString &path, QString *error = nullptr);

// A set of files written aside and moved into place together: each file is written to a
// temporary file beside its target; CommitAll then renames them over their targets in the order
// they were added, so that a failed write leaves every target as it was. (Only the renames
// themselves, which do not fail for space or quota, can leave a part of the set moved.)
// Whatever is not committed when the set goes is removed.
class CPendingFiles
{
public:
    CPendingFiles();
    ~CPendingFiles();

    CPendingFiles(const CPendingFiles &) = delete;
    CPendingFiles &operator=(const CPendingFiles &) = delete;

    // A device to write the new contents of `path` to, or null (and `error`) when the path is
    // refused by CheckProjectFile or cannot be written. The set owns the device.
    QIODevice *Add(const QString &path, QString *error = nullptr);
    // Moves every file into place. False (and `error`) when a write failed or a file cannot be
    // moved; the files after it are then dropped.
    bool CommitAll(QString *error = nullptr);
    // Drops every file not yet moved into place.
    void CancelAll();

private:
    std::vector<std::unique_ptr<QSaveFile>> m_files;
};

// Writes the archive of `table` into the set as `path`. False (and `error`) when it cannot.
bool AddTableFile(
    CPendingFiles &files, const CGenericTableData &table, const QString &path, QString *error);

} // namespace zv
