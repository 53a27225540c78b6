/*
 * Runs snapshot jobs on worker threads and reports their end to a notify target on that target's
 * thread. Each RunningJob owns the job data and its QThread and shares two flags with the worker.
 * The abort flag is passed to the helper run; the noticeOpen flag is checked by the queued
 * SnapshotDone notice before it fires. A job stays in m_running until TakeJob or the destructor
 * removes it, and both first stop and join its worker, so this class does not delete a job whose
 * thread is still running.
 */
#include "page/SnapshotFacility.h"

#include "page/SnapshotPaths.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QThread>

namespace zv {

// A job with its worker and what the worker shares with the main thread.
struct CSnapshotFacility::RunningJob
{
    std::unique_ptr<CHtmlSnapData> job;
    std::unique_ptr<QThread> worker;
    // Set by the main thread to cancel the capture.
    std::shared_ptr<std::atomic<bool>> abort = std::make_shared<std::atomic<bool>>(false);
    // Cleared by the main thread when the job is gone: a queued notice is then dropped.
    std::shared_ptr<std::atomic<bool>> noticeOpen = std::make_shared<std::atomic<bool>>(true);

    void StopAndWait()
    {
        // The notice is closed before the abort and the join, so a SnapshotDone already queued for
        // this job is dropped instead of passing out a job this list no longer holds.
        noticeOpen->store(false);
        abort->store(true);
        if (worker)
            worker->wait();
    }
};

CSnapshotFacility::CSnapshotFacility(CSnapshotNotifyTarget *notifyTarget, Options options)
    : m_pNotifyWnd(notifyTarget)
    , m_options(std::move(options))
    , m_helper(m_options.helperProgram.isEmpty() ? CSnapHelper::DefaultProgram()
                                                 : m_options.helperProgram)
{
    // Only the capture allowance comes from the options; the scale deadline keeps the helper's
    // default.
    m_helper.SetCaptureAllowanceMs(m_options.captureAllowanceMs);
}

CSnapshotFacility::~CSnapshotFacility()
{
    // Each worker is stopped and joined before m_running and its jobs are destroyed, and their
    // pending notices are dropped.
    for (const auto &running : m_running)
        running->StopAndWait();
}

QString CSnapshotFacility::AppDataFolder() const
{
    return m_options.appDataFolder.isEmpty() ? DefaultAppDataFolder() : m_options.appDataFolder;
}

QDateTime CSnapshotFacility::Now() const
{
    return m_options.clock ? m_options.clock() : QDateTime::currentDateTime();
}

bool CSnapshotFacility::IsSnapshotAvailable()
{
    // The helper is probed once: the state leaves Unknown on the first call and is not reset here,
    // so later calls reuse that answer.
    if (m_availability == Availability::Unknown) {
        m_availability = Availability::NotAvailable;
        if (m_helper.AnswersVersion())
            m_availability = Availability::Available;
    }
    return m_availability == Availability::Available;
}

bool CSnapshotFacility::MakeSnapshotPaths(
    const QString &url, QString &snapshotPath, QString &thumbnailPath, QString *error)
{
    return zv::MakeSnapshotPaths(url, AppDataFolder(), Now(), snapshotPath, thumbnailPath, error);
}

bool CSnapshotFacility::StartSnapshotJob(const QString &url, int limitMs, QString *error)
{
    QString snapshotPath;
    QString thumbnailPath;
    // Path errors are reported before the busy check.
    if (!MakeSnapshotPaths(url, snapshotPath, thumbnailPath, error))
        return false;
    // Only one job may run at a time.
    if (IsSnapshotRunning()) {
        if (error)
            *error = QStringLiteral("another snapshot is being taken");
        return false;
    }

    auto running = std::make_unique<RunningJob>();
    running->job = std::make_unique<CHtmlSnapData>(url, snapshotPath, thumbnailPath, limitMs);
    running->job->m_pNotifyWnd = m_pNotifyWnd;

    CHtmlSnapData *job = running->job.get();
    // The worker gets its own copies of the helper and the clock, so all it shares with the main
    // thread is the job and the two flags.
    const CSnapHelper helper = m_helper;
    std::function<QDateTime()> clock = m_options.clock;
    running->worker.reset(
        QThread::create([job, helper, clock, abort = running->abort, open = running->noticeOpen] {
            RunSnapshotJob(*job, helper, clock, abort.get());
            // The last write to the job: from here on the main thread may read and delete it.
            CSnapshotNotifyTarget *target = job->m_pNotifyWnd;
            // Target and status are copied out here, so the queued call reads nothing from the job
            // and only passes its pointer on.
            const int status = job->m_nStatus;
            if (!target)
                return;
            // The call is queued to the target's thread. It holds its own noticeOpen pointer, so
            // the check still works after the RunningJob is gone.
            QMetaObject::invokeMethod(
                target,
                [target, open, status, job] {
                    if (open->load())
                        emit target->SnapshotDone(status, job);
                },
                Qt::QueuedConnection);
        }));
    // Listed before the worker starts, so its notice always finds the job here.
    m_running.push_back(std::move(running));
    m_running.back()->worker->start(QThread::NormalPriority);
    return true;
}

QList<CHtmlSnapData *> CSnapshotFacility::RunningJobs() const
{
    QList<CHtmlSnapData *> jobs;
    for (const auto &running : m_running)
        jobs.append(running->job.get());
    return jobs;
}

std::unique_ptr<CHtmlSnapData> CSnapshotFacility::TakeJob(CHtmlSnapData *job)
{
    // The job is unlisted before the join and then handed over; the join also drops a notice not
    // yet delivered. A job not listed here gives null.
    for (auto it = m_running.begin(); it != m_running.end(); ++it) {
        if ((*it)->job.get() != job)
            continue;
        std::unique_ptr<RunningJob> running = std::move(*it);
        m_running.erase(it);
        running->StopAndWait();
        return std::move(running->job);
    }
    return nullptr;
}

bool CSnapshotFacility::ExportActualSizeImage(
    const QString &snapshotPath, int pageWidth, int pageHeight, const QString &targetPath)
{
    // This may run the one-time availability probe. Non-positive sizes and an empty target are
    // rejected before the helper runs.
    if (!IsSnapshotAvailable() || pageWidth <= 0 || pageHeight <= 0 || targetPath.isEmpty())
        return false;
    // Runs synchronously on the calling thread, with no abort flag, for up to the helper's scale
    // deadline.
    const SnapHelperResult result = m_helper.Scale(snapshotPath, targetPath, pageWidth, pageHeight);
    // Success needs both the helper's "ok" and the file on disk.
    return result.Ok() && QFileInfo::exists(targetPath);
}

} // namespace zv
