/*
 * Picks the row a list's Find selects: an exact case-insensitive match from the top wins;
 * otherwise the first contains match, searched cyclically from the row after the selection.
 */
#include "lists/ListFind.h"

namespace zv {

int FindRowToSelect(int rowCount, const std::function<QString(int row)> &cellText,
    const QString &text, int firstSelected, Qt::CaseSensitivity containsCase)
{
    if (text.isEmpty() || rowCount <= 0)
        return -1;
    for (int row = 0; row < rowCount; ++row) {
        if (cellText(row).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    const int start = firstSelected >= 0 && firstSelected < rowCount ? firstSelected + 1 : 0;
    for (int step = 0; step < rowCount; ++step) {
        // With 5 rows and row 4 selected, start is 5 and the modulo makes row 0 the first one
        // tried.
        const int row = (start + step) % rowCount;
        if (cellText(row).contains(text, containsCase))
            return row;
    }
    return -1;
}

} // namespace zv
