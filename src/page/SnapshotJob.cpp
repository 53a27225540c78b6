/*
 * Runs one capture job on the worker side. It clears the job's old files, asks the helper for the
 * image and maps the helper's status word to a status number. On success it scales a thumbnail and
 * fills in the page size, image size, time stamp and links. ThumbnailHeight gives the thumbnail a
 * height in proportion to the captured image.
 */
#include "page/SnapshotJob.h"

#include "data/GenericData.h"
#include "page/SnapHelper.h"
#include "page/WordUtils.h"

#include <QFile>

namespace zv {

namespace {

// Several helper words can share one number ("load-failed" and "bad-url"), and any word not listed
// falls through to kSnapshotFailed.
int StatusOf(const SnapHelperResult &result)
{
    if (result.Ok())
        return kSnapshotOk;
    if (result.status == QLatin1StringView("timeout"))
        return kSnapshotTimedOut;
    if (result.status == QLatin1StringView("load-failed")
        || result.status == QLatin1StringView("bad-url"))
        return kSnapshotLoadFailed;
    if (result.status == QLatin1StringView("no-helper"))
        return kSnapshotNoHelper;
    if (result.status == QLatin1StringView("aborted"))
        return kSnapshotAborted;
    return kSnapshotFailed;
}

void RemoveFile(const QString &path)
{
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}

} // namespace

int ThumbnailHeight(int pageWidth, int pageHeight)
{
    if (pageWidth <= 0 || pageHeight <= 0)
        return 0;
    // Example: 1000 by 3000 gives 3.0 * 180 = 540; 2000 by 5 gives 0.45, which the max lifts to 1.
    const double height = double(pageHeight) / double(pageWidth) * kThumbnailWidth;
    return std::max(1, int(height));
}

void RunSnapshotJob(CHtmlSnapData &job, const CSnapHelper &helper,
    const std::function<QDateTime()> &clock, const std::atomic<bool> *abort)
{
    // The old files go first, so a failed capture cannot leave an earlier image at the job's
    // paths.
    RemoveFile(job.m_strSnapshotPath);
    RemoveFile(job.m_strThumbnailPath);

    const SnapHelperResult capture
        = helper.Capture(job.m_strUrl, job.m_strSnapshotPath, job.m_nTimeLimit, abort);
    job.m_nStatus = StatusOf(capture);
    job.m_strMessage = capture.message;
    // A helper that reports success but no size still counts as a load failure, so kSnapshotOk
    // never comes with a zero-sized image.
    if (!capture.Ok() || capture.width <= 0 || capture.height <= 0) {
        if (job.m_nStatus == kSnapshotOk)
            job.m_nStatus = kSnapshotLoadFailed;
        return;
    }

    if (!job.m_strThumbnailPath.isEmpty()) {
        const SnapHelperResult thumbnail
            = helper.Scale(job.m_strSnapshotPath, job.m_strThumbnailPath, kThumbnailWidth,
                ThumbnailHeight(capture.width, capture.height), abort);
        // A failed thumbnail leaves the status as it is; only the message records it.
        if (!thumbnail.Ok())
            job.m_strMessage = QStringLiteral("no thumbnail: %1").arg(thumbnail.message);
    }
    job.m_nPageWidth = capture.pageWidth;
    job.m_nPageHeight = capture.pageHeight;
    job.m_nImageWidth = capture.width;
    job.m_nImageHeight = capture.height;
    job.m_dTimeStamp = DateTimeToDays(clock ? clock() : QDateTime::currentDateTime());
    for (const QString &link : capture.links) {
        if (!link.isEmpty())
            job.m_links.append(link);
    }
    SortUnique(job.m_links);
}

} // namespace zv
