// HistoryFileCopy: copying an SQLite history file while it is in use (the SQLite backup
// interface), and setting a damaged one aside.

#pragma once

#include <QDate>
#include <QString>

namespace zv {

// Copies the SQLite database `source` into `target` (replaced) page by page through SQLite's
// backup interface, so that a file in use (WAL mode) is copied as one consistent state. False,
// with `error`, when either cannot be opened or the copy fails (the target is then removed).
bool BackupSqliteFile(const QString &source, const QString &target, QString *error);

// Renames `path` (and its "-wal" and "-shm" files) to "<path>.damaged-YYYY-MM-DD", or with
// "-2", "-3" ... when that name is taken. Returns the new name of `path`; empty when it could
// not be renamed.
QString SetFileAside(const QString &path, const QDate &date);

// Removes an SQLite file with its "-wal" and "-shm" files; false when one remains.
bool RemoveSqliteFile(const QString &path);

} // namespace zv
