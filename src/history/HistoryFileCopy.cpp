/*
 * Copies a live SQLite database through SQLite's backup interface, and moves or deletes a database
 * together with its "-wal" and "-shm" companion files. BackupSqliteFile clears the target with
 * RemoveSqliteFile before copying and removes it again when the copy fails. SetFileAside picks a
 * free dated name before it renames. All three functions share the companion suffixes in
 * kCompanions.
 */
#include "history/HistoryFileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

namespace zv {

namespace {

const char *const kCompanions[] = { "-wal", "-shm" };

QString SqliteMessage(sqlite3 *db, int code)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

} // namespace

bool BackupSqliteFile(const QString &source, const QString &target, QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // Removing first means the copy starts from an empty file, and no companion of an older target
    // stays beside it.
    if (!RemoveSqliteFile(target))
        return fail(QStringLiteral("%1 cannot be replaced.").arg(target));
    sqlite3 *from = nullptr;
    sqlite3 *to = nullptr;
    int code = sqlite3_open_v2(
        QFile::encodeName(source).constData(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (code != SQLITE_OK) {
        const QString message = SqliteMessage(from, code);
        sqlite3_close(from);
        return fail(QStringLiteral("%1 cannot be read: %2").arg(source, message));
    }
    code = sqlite3_open_v2(QFile::encodeName(target).constData(), &to,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString message;
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(from, 5000);
        sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
        if (backup) {
            // All pages in steps; a writer of the source between steps restarts the copy.
            do {
                // The copy runs 1024 pages per step. BUSY or LOCKED waits 20 ms and tries again;
                // SQLITE_DONE or any other code ends the loop.
                code = sqlite3_backup_step(backup, 1024);
                if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                    sqlite3_sleep(20);
            } while (code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
            code = code == SQLITE_DONE ? SQLITE_OK : code;
        }
        // A null backup handle leaves code at SQLITE_OK, so it is tested on its own. The reason is
        // then read from the target handle, where sqlite3_backup_init records it.
        if (code != SQLITE_OK || !backup)
            message = SqliteMessage(to, code);
    } else {
        message = SqliteMessage(to, code);
    }
    sqlite3_close(from);
    sqlite3_close(to);
    if (!message.isEmpty()) {
        RemoveSqliteFile(target);
        return fail(QStringLiteral("%1 cannot be copied to %2: %3").arg(source, target, message));
    }
    return true;
}

QString SetFileAside(const QString &path, const QDate &date)
{
    const QString base = path + QStringLiteral(".damaged-") + date.toString(Qt::ISODate);
    QString aside = base;
    // The loop tries the base name, then "-2", "-3" and so on, up to "-1000". isSymLink also
    // counts a dangling link as taken, since exists() follows links. With the base and "-2" taken,
    // the loop stops at "-3".
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n) {
        if (n > 1000)
            return QString();
        aside = base + QStringLiteral("-%1").arg(n);
    }
    if (!QFile::rename(path, aside))
        return QString();
    // Companions follow the main file's new name. They are renamed only after the main rename
    // succeeded, and the returned name does not depend on them.
    for (const char *companion : kCompanions) {
        const QString from = path + QLatin1String(companion);
        if (QFileInfo::exists(from))
            QFile::rename(from, aside + QLatin1String(companion));
    }
    return aside;
}

bool RemoveSqliteFile(const QString &path)
{
    bool ok = true;
    const QStringList files { path, path + QLatin1String(kCompanions[0]),
        path + QLatin1String(kCompanions[1]) };
    for (const QString &file : files) {
        const QFileInfo info(file);
        // Every file is tried even after a failure; ok keeps any earlier failure.
        if (info.exists() || info.isSymLink())
            ok = QFile::remove(file) && ok;
    }
    return ok;
}

} // namespace zv
