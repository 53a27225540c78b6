// CHtmlSnapData: one page snapshot job: what to capture and what came back.
// CSnapshotNotifyTarget: receives finished snapshot jobs on the main thread.

#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace zv {

class CSnapHelper;
class CHtmlSnapData;

// The notice number of a finished snapshot job.
constexpr quint32 WM_SNAPSHOT_DONE = 1031;

// Width of every thumbnail, in pixels.
constexpr int kThumbnailWidth = 180;

// Status numbers a finished job carries (the first value of its notice).
enum SnapshotStatus : int {
    kSnapshotOk = 0,
    kSnapshotTimedOut = 1, // the page did not load within the time limit
    kSnapshotLoadFailed = 2, // the page could not be loaded or has no size
    kSnapshotFailed = 3, // the helper failed, crashed, hung or wrote no image
    kSnapshotNoHelper = 4, // the helper is missing
    kSnapshotAborted = 5, // the job was cancelled
};

// Receives finished snapshot jobs. It lives in the main thread; workers reach it only through
// queued calls, so SnapshotDone is always emitted there.
class CSnapshotNotifyTarget : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // The job's worker made its last write; the job may be read, taken from the running jobs
    // and deleted now.
    void SnapshotDone(int status, zv::CHtmlSnapData *job);
};

// One page capture: created by the main thread, filled by its worker, handed back by the
// notice and deleted by the main thread.
class CHtmlSnapData
{
public:
    CHtmlSnapData(QString url, QString snapshotPath, QString thumbnailPath, qint32 timeLimitMs)
        : m_strUrl(std::move(url))
        , m_strSnapshotPath(std::move(snapshotPath))
        , m_strThumbnailPath(std::move(thumbnailPath))
        , m_nTimeLimit(timeLimitMs)
    { }

    QString m_strUrl;
    QString m_strSnapshotPath;
    QString m_strThumbnailPath; // empty: no thumbnail
    qint32 m_nTimeLimit = 0; // milliseconds the page may take to load
    QStringList m_links; // sorted ignoring case, without duplicates
    double m_dTimeStamp = 0; // date value (days) of the finished capture; 0 until then
    qint32 m_nPageWidth = 0; // rendered size in pixels; 0 until known
    qint32 m_nPageHeight = 0;
    // Size of the written image: the page's size unless the page was larger than an image may
    // be; what an export at actual size can show.
    qint32 m_nImageWidth = 0;
    qint32 m_nImageHeight = 0;
    CSnapshotNotifyTarget *m_pNotifyWnd = nullptr;

    // How the capture ended, and what went wrong, for people.
    int m_nStatus = kSnapshotOk;
    QString m_strMessage;
};

// The thumbnail height of a page: height / width * 180, truncated, and at least 1 pixel.
int ThumbnailHeight(int pageWidth, int pageHeight);

// The worker's part of a job: removes old files, runs the capture, makes the thumbnail and
// fills the job's size, links and time stamp (from `clock`). Touches nothing but the job, its
// two files and the helper process. A page with width or height 0 gets no thumbnail, stamp or
// links. Posting the notice is left to the caller.
void RunSnapshotJob(CHtmlSnapData &job, const CSnapHelper &helper,
    const std::function<QDateTime()> &clock, const std::atomic<bool> *abort = nullptr);

} // namespace zv
