#pragma once

// Lists and views that can search their rows implement this; Find and Find Again ask the
// focused widget and its parents first, then the view of the workbench shown.

#include <QString>

namespace zv {

class IFindTarget
{
public:
    virtual ~IFindTarget() = default;
    // Finds the next row holding `text` and selects it; false when there is none.
    virtual bool findText(const QString &text) = 0;
};

} // namespace zv
