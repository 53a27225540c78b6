#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv::snap {

// What one run of the helper found; printed as one JSON line.
struct SnapResult
{
    // "ok", or what went wrong: "timeout", "load-failed", "write-failed", "read-failed", "bad-url".
    QString status = QStringLiteral("ok");
    QString message;
    int width = 0; // size of the written image
    int height = 0;
    bool capped = false; // the page was larger than the image may be
    int pageWidth = 0; // the page's own size when capped
    int pageHeight = 0;
    QStringList links;
    QString html; // html: the document after its scripts ran
    QString url; // html: the address the page ended at

    bool Ok() const { return status == QStringLiteral("ok"); }
    QByteArray ToJsonLine() const;
};

} // namespace zv::snap
