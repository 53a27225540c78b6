#pragma once

// The images of the analysis views, named in one place: the report grids' image strip (engines,
// the status column's header, the status marks) and the rank comparison's caption icons. The
// images are the program's own SVG drawings under :/zentravox/icons/analysis/.

#include <QIcon>
#include <QString>

namespace zv {

// An image of the report grids' strip by index (0 Google, 1 Yahoo, 10 Bing, 5 the status
// header, 7, 8, 9 the status marks); a null icon for an index without image.
QIcon ReportGridImage(int index);

// A caption icon of the rank comparison by its number (1301 host found, 1310 host missing); a
// null icon for any other number.
QIcon RankCaptionIcon(int id);

// The resource path of an image of the strip, or an empty text.
QString ReportGridImagePath(int index);

} // namespace zv
