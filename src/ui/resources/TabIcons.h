#pragma once

// The 16x16 images of the tab views' tab strip, by their index in the strip (0 to 12).

#include <QIcon>
#include <QString>

namespace zv {

// ":/zentravox/icons/tab-N.svg"; an empty icon for an index outside the strip.
QIcon TabIcon(int index);
QString TabIconPath(int index);

} // namespace zv
