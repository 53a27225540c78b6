/*
 * Decides where snapshot images and their thumbnails are stored and what their files are called.
 * Both files share one name, under "screen" and "screen/thumbs" of the application-data folder.
 * The name counts the seconds from a fixed local base moment. MakeSnapshotPaths checks its inputs,
 * creates and tests both folders, and only then builds the names.
 */
#include "page/SnapshotPaths.h"

#include "data/GenericData.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace zv {

namespace {

constexpr double kHalfSecondInDays = 5.787037037037037e-6;
constexpr double kSecondsPerDay = 86400.0;

double BaseMomentDays()
{
    // Computed once, on first use, in local time, so the names follow the local clock.
    static const double days
        = DateTimeToDays(QDateTime(QDate(2006, 1, 1), QTime(1, 1, 1), Qt::LocalTime));
    return days;
}

} // namespace

QString SnapshotFileName(const QDateTime &now)
{
    double span = DateTimeToDays(now) - BaseMomentDays();
    // Half a second is added away from zero before truncating, which rounds to the nearest second.
    // 10.4 s becomes 10.9, then 10, giving "000000000010.jpg". -1.2 s becomes -1.7, then -1,
    // giving "-00000000001.jpg".
    span += span < 0 ? -kHalfSecondInDays : kHalfSecondInDays;
    const double seconds = std::trunc(span * kSecondsPerDay);
    constexpr double lowest = std::numeric_limits<qint32>::min();
    constexpr double highest = std::numeric_limits<qint32>::max();
    // NaN becomes 0 and out-of-range spans are clamped, so the cast to qint32 is always defined.
    const qint32 number = std::isnan(seconds) ? 0 : qint32(std::clamp(seconds, lowest, highest));
    return QString::asprintf("%012d.jpg", number);
}

QString SnapshotFolder(const QString &appDataFolder)
{
    return QDir(appDataFolder).filePath(QStringLiteral("screen"));
}

QString ThumbnailFolder(const QString &appDataFolder)
{
    return QDir(SnapshotFolder(appDataFolder)).filePath(QStringLiteral("thumbs"));
}

QString DefaultAppDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool MakeSnapshotPaths(const QString &url, const QString &appDataFolder, const QDateTime &now,
    QString &snapshotPath, QString &thumbnailPath, QString *error)
{
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (url.isEmpty())
        return fail(QStringLiteral("no URL"));
    if (appDataFolder.isEmpty())
        return fail(QStringLiteral("there is no application-data folder"));
    const QString snapshots = SnapshotFolder(appDataFolder);
    const QString thumbnails = ThumbnailFolder(appDataFolder);
    // Both folders are made and checked before any name is built, so on failure neither output
    // path is touched.
    for (const QString &folder : { snapshots, thumbnails }) {
        if (!QDir().mkpath(folder))
            return fail(QStringLiteral("the folder %1 cannot be created").arg(folder));
        if (!QFileInfo(folder).isWritable())
            return fail(QStringLiteral("the folder %1 is not writable").arg(folder));
    }
    const QString name = SnapshotFileName(now);
    // The snapshot and its thumbnail share one file name, so each can be found from the other.
    snapshotPath = QDir(snapshots).filePath(name);
    thumbnailPath = QDir(thumbnails).filePath(name);
    return true;
}

} // namespace zv
