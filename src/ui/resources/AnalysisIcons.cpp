/*
 * Maps the report grid's image-strip indices and the rank comparison's caption numbers to SVG
 * resource paths. It hands out QIcons from a cache keyed by path, so repeated requests while
 * painting reuse one icon per path.
 */
#include "ui/resources/AnalysisIcons.h"

#include "analysis/AdvertiserGrid.h"
#include "analysis/RankComparison.h"

#include <QHash>

namespace zv {

namespace {

// Icons are made once and shared: models ask for them on every paint.
QIcon IconAt(const QString &path)
{
    // The cache is static and never cleared, and each path is loaded into a QIcon only once.
    static QHash<QString, QIcon> cache;
    // An empty path returns a null icon without touching the cache.
    if (path.isEmpty())
        return {};
    auto it = cache.find(path);
    if (it == cache.end())
        it = cache.insert(path, QIcon(path));
    return *it;
}

} // namespace

// Each named image constant has its own resource path; any other index gives an empty path.
QString ReportGridImagePath(int index)
{
    switch (index) {
    case zv::kImageGoogle:
        return QStringLiteral(":/zentravox/icons/analysis/engine-google.svg");
    case zv::kImageYahoo:
        return QStringLiteral(":/zentravox/icons/analysis/engine-yahoo.svg");
    case zv::kImageBing:
        return QStringLiteral(":/zentravox/icons/analysis/engine-bing.svg");
    case zv::kImageStatusHeader:
        return QStringLiteral(":/zentravox/icons/analysis/status-header.svg");
    case zv::kImageStatusOtherTop10:
        return QStringLiteral(":/zentravox/icons/analysis/status-other-top10.svg");
    case zv::kImageStatusGoogleTop10:
        return QStringLiteral(":/zentravox/icons/analysis/status-google-top10.svg");
    case zv::kImageStatusFurtherDown:
        return QStringLiteral(":/zentravox/icons/analysis/status-further-down.svg");
    default:
        return {};
    }
}

QIcon ReportGridImage(int index)
{
    // An index without a path gives a null icon through IconAt's empty-path check.
    return IconAt(ReportGridImagePath(index));
}

QIcon RankCaptionIcon(int id)
{
    // Only the host-found and host-missing numbers have icons.
    switch (id) {
    case zv::kCaptionHostFound:
        return IconAt(QStringLiteral(":/zentravox/icons/analysis/caption-host-found.svg"));
    case zv::kCaptionHostMissing:
        return IconAt(QStringLiteral(":/zentravox/icons/analysis/caption-host-missing.svg"));
    default:
        return {};
    }
}

} // namespace zv
