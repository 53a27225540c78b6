#pragma once

#include <QString>

#include <functional>

namespace zv {

// The row that "Find" selects in a list, searching one column's texts (`cellText` (row)):
// first the first row whose text equals `text` ignoring case, from row 0; then the first row
// whose text contains `text` (with `containsCase`), from the row after `firstSelected` (row 0
// when nothing is selected) to the end and then from row 0 up to that start. -1 when no row
// matches or the text is empty.
int FindRowToSelect(int rowCount, const std::function<QString(int row)> &cellText,
    const QString &text, int firstSelected, Qt::CaseSensitivity containsCase);

} // namespace zv
