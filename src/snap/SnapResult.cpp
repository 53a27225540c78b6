/*
 * Turns a SnapResult into one compact JSON line: width, height, links and status always, and every
 * other field only when it is set.
 */
#include "SnapResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zv::snap {

QByteArray SnapResult::ToJsonLine() const
{
    QJsonObject object {
        { QStringLiteral("width"), width },
        { QStringLiteral("height"), height },
        { QStringLiteral("links"), QJsonArray::fromStringList(links) },
        { QStringLiteral("status"), status },
    };
    if (!html.isEmpty())
        object.insert(QStringLiteral("html"), html);
    if (!url.isEmpty())
        object.insert(QStringLiteral("url"), url);
    if (!message.isEmpty())
        object.insert(QStringLiteral("message"), message);
    if (capped) {
        object.insert(QStringLiteral("capped"), true);
        object.insert(QStringLiteral("pageWidth"), pageWidth);
        object.insert(QStringLiteral("pageHeight"), pageHeight);
    }
    // Compact output escapes newlines inside strings such as html, so the trailing '\n' is the
    // only line break and ends the record.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace zv::snap
