#include "http/BrowserFetch.h"

#include "page/SnapHelper.h"
#include "page/SnapshotPaths.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace zv {

namespace {

// The page-load limit when the request sets none of its own.
constexpr quint32 kUnlimitedRequestMs = 180000;
// Starting the browser and reading the document, on top of the page's load limit.
constexpr int kStartAllowanceMs = 30000;

} // namespace

QString DefaultBrowserProfileFolder()
{
    return QDir(DefaultAppDataFolder()).filePath(QStringLiteral("browser"));
}

BrowserFetchResult FetchThroughBrowser(const BrowserFetchOptions &options, const QString &url,
    quint32 timeoutMs, const std::atomic<bool> *abort)
{
    const QString program
        = options.helperProgram.isEmpty() ? CSnapHelper::DefaultProgram() : options.helperProgram;
    const QString profile
        = options.profileDir.isEmpty() ? DefaultBrowserProfileFolder() : options.profileDir;
    const int limitMs = int(std::min<quint32>(
        timeoutMs == 0 ? kUnlimitedRequestMs : timeoutMs, std::numeric_limits<int>::max() / 4));
    const int solveWaitMs = std::clamp(options.solveWaitMs, 0, std::numeric_limits<int>::max() / 4);

    CSnapHelper helper(program);
    helper.SetCaptureAllowanceMs(kStartAllowanceMs + solveWaitMs);
    const SnapHelperResult answer = helper.RenderedHtml(url, limitMs, profile, abort, solveWaitMs);

    BrowserFetchResult result;
    if (!answer.Ok()) {
        const QString reason = answer.message.isEmpty() ? answer.status : answer.message;
        result.error = QStringLiteral("Browser fetch failed: %1").arg(reason);
        return result;
    }
    result.html = answer.html;
    result.finalUrl = answer.url;
    return result;
}

} // namespace zv
