/*
 * Formats a tab index into the resource pattern for tab images, rejecting indices outside the
 * strip.
 */
#include "ui/resources/TabIcons.h"

namespace zv {

namespace {
constexpr int kTabImageCount = 13;
}

QString TabIconPath(int index)
{
    // For example, 12 gives tab-12.svg and 13 gives empty.
    if (index < 0 || index >= kTabImageCount)
        return QString();
    return QStringLiteral(":/zentravox/icons/tab-%1.svg").arg(index);
}

QIcon TabIcon(int index)
{
    const QString path = TabIconPath(index);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace zv
