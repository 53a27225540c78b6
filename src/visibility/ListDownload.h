// DownloadListFile: fetches a rank list from its download address into a file, through the
// HTTP layer, with progress and cancelling.

#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace zv {

struct ListDownloadResult
{
    bool ok = false;
    bool cancelled = false;
    QString error;
    QString file; // the downloaded file
    qint64 bytes = 0;
};

// Progress of a download: bytes so far and the whole size (0 when the server does not say).
using ListDownloadProgress = std::function<void(qint64 done, qint64 total)>;

// GETs `url` (http or https; redirects followed, at most 10) into `targetPath` on the calling
// thread: the body goes to a temporary file beside it that is renamed into place when the whole
// answer arrived with status 200, so that a failed or cancelled download leaves no file behind
// and an earlier download in place. Stops within moments once `cancel` becomes true.
ListDownloadResult DownloadListFile(const QString &url, const QString &targetPath,
    const std::atomic<bool> &cancel, const ListDownloadProgress &progress = {});

// The file name a download from `url` is kept under: the last part of its path ("top-1m.csv.zip"),
// or "LIST.download" when the path has none.
QString DownloadFileName(const QString &url, const QString &listName);

} // namespace zv
