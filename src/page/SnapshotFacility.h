// CSnapshotFacility: the page snapshots of the site analyzer: the running job, image paths, export.

#pragma once

#include "page/SnapHelper.h"
#include "page/SnapshotJob.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace zv {

// Where the snapshot facility finds its helper, folder and clock.
struct SnapshotOptions
{
    QString helperProgram; // zentravox-snap; empty: the one beside this program
    QString appDataFolder; // where "screen" and "thumbs" go; empty: DefaultAppDataFolder()
    std::function<QDateTime()> clock; // local time; empty: the system clock
    int captureAllowanceMs = CSnapHelper::kDefaultCaptureAllowanceMs;
};

// The page snapshots of the site analyzer: the availability test, the one running capture job
// and its worker thread, the image paths, and the export of a snapshot at actual size. Used on
// the main thread only; jobs come back through the notify target.
class CSnapshotFacility
{
public:
    using Options = SnapshotOptions;

    explicit CSnapshotFacility(CSnapshotNotifyTarget *notifyTarget, Options options = {});
    // Cancels a running job (its helper is killed) and waits for its worker.
    ~CSnapshotFacility();

    CSnapshotFacility(const CSnapshotFacility &) = delete;
    CSnapshotFacility &operator=(const CSnapshotFacility &) = delete;

    // Whether the helper is installed and answers; tested once, then remembered.
    bool IsSnapshotAvailable();
    bool IsSnapshotRunning() const { return !m_running.empty(); }

    // Starts a capture of `url` with a load limit of `limitMs`. False when the paths cannot be
    // made or a job is running (the folders are made first in any case); `error` says why.
    bool StartSnapshotJob(const QString &url, int limitMs, QString *error = nullptr);

    // The jobs started and not yet taken back (at most one).
    QList<CHtmlSnapData *> RunningJobs() const;
    // Removes a job from the running jobs and hands it over; waits for its worker to end (it
    // has ended or is ending when its notice arrived). A job taken before its notice arrived is
    // cancelled and no notice of it arrives afterwards. Null for a job that is not running.
    std::unique_ptr<CHtmlSnapData> TakeJob(CHtmlSnapData *job);

    // The two image paths of a new snapshot of `url`, under the application-data folder, named
    // by the clock; the folders are created. False, with the reason, when they cannot be.
    bool MakeSnapshotPaths(const QString &url, QString &snapshotPath, QString &thumbnailPath,
        QString *error = nullptr);

    // Writes the snapshot at the page's size into `targetPath` (format by its name). False when
    // the helper is missing, width or height is not positive, or nothing was written.
    bool ExportActualSizeImage(
        const QString &snapshotPath, int pageWidth, int pageHeight, const QString &targetPath);

    const CSnapHelper &Helper() const { return m_helper; }
    QString AppDataFolder() const;

private:
    struct RunningJob;

    QDateTime Now() const;

    CSnapshotNotifyTarget *m_pNotifyWnd;
    Options m_options;
    CSnapHelper m_helper;
    enum class Availability {
        Unknown,
        NotAvailable,
        Available
    } m_availability
        = Availability::Unknown;
    std::vector<std::unique_ptr<RunningJob>> m_running;
};

} // namespace zv
