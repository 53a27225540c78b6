/*
 * Splits the page width into side-by-side column boxes, using a comma-separated list of percentage
 * shares, for the PDF reports to draw into.
 */
#include "reports/PdfLayout.h"

#include <QStringList>

namespace zv {

QList<CPdfBox> LayoutColumns(const QString &percentages, int count, double leftX, double bottomY,
    double rightMargin, double topOffset, double gap)
{
    QList<CPdfBox> boxes;
    if (count < 1)
        return boxes;
    const QStringList shares = percentages.split(QLatin1Char(','));
    // With 3 columns, gap 20, leftX 100 and rightMargin 25, this gives 595 - (40 + 100 + 25) = 430
    // usable points.
    const double usable = kLayoutPageWidth - ((count - 1) * gap + leftX + rightMargin);
    const double top = kLayoutPageHeight - topOffset;
    double left = leftX;
    boxes.reserve(count);
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        // QStringList::value gives an empty string past the list's end, so a short list gives
        // zero-width columns at the end.
        double share = shares.value(i).trimmed().toDouble(&ok);
        if (!ok)
            share = 0;
        CPdfBox box;
        box.left = left;
        box.right = left + share * usable / 100;
        box.top = top;
        box.bottom = bottomY;
        boxes.append(box);
        left = box.right + gap;
    }
    return boxes;
}

} // namespace zv
