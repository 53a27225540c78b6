#pragma once

#include <QDateTime>
#include <QString>

// Where page snapshots and their thumbnails are kept and how their files are named.
namespace zv {

// The file name of a snapshot taken at local time `now`: "%012d.jpg" with the seconds from
// 2006-01-01 01:01:01 local time, rounded to the nearest second ("-00000000001.jpg" one second
// before that moment). Spans beyond the signed 32-bit range are clamped to it.
QString SnapshotFileName(const QDateTime &now);

// The snapshot folder ("screen") under `appDataFolder` and its thumbnail folder ("thumbs").
QString SnapshotFolder(const QString &appDataFolder);
QString ThumbnailFolder(const QString &appDataFolder);

// The per-user application-data folder of the program (~/.local/share/Zentravox/ZENTRAVOX);
// empty when the platform has none.
QString DefaultAppDataFolder();

// The two paths of a snapshot of `url` taken at `now`: both folders are created when missing.
// False for an empty URL, an empty application-data folder, or folders that cannot be made or
// written to; `error` then says which.
bool MakeSnapshotPaths(const QString &url, const QString &appDataFolder, const QDateTime &now,
    QString &snapshotPath, QString &thumbnailPath, QString *error = nullptr);

} // namespace zv
