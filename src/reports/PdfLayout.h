// CPdfBox: a rectangle on a PDF page.

#pragma once

#include <QList>
#include <QString>

namespace zv {

// A rectangle of a PDF page in points, origin at the bottom left: left x, top y, right x,
// bottom y. Text boxes use it as in/out value: drawing moves the top below the last line and
// sets the right to the end of the widest line.
struct CPdfBox
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double Width() const { return right - left; }
};

// The reports' layout assumes an A4 portrait page of these sizes.
constexpr double kLayoutPageWidth = 595;
constexpr double kLayoutPageHeight = 842;

// `count` columns side by side. `percentages` gives each column's share of the usable width
// U = 595 - ((count - 1) * gap + leftX + rightMargin) as decimal numbers separated by commas
// ("25,30,45"); a missing or unreadable share counts as 0. Column 0 starts at `leftX`, each next
// one `gap` points after the previous one's right; all columns run from 842 - topOffset down to
// `bottomY`. An empty list for a count below 1.
QList<CPdfBox> LayoutColumns(const QString &percentages, int count, double leftX, double bottomY,
    double rightMargin, double topOffset, double gap);

} // namespace zv
