// CGenericDataRow: one row of a table: its cells in column order.

#pragma once

#include "data/GenericData.h"

#include <QList>

namespace zv {

// One row of a generic table: its cells in column order. A row may be shorter than the
// table's headings; a missing cell reads as an empty value.
class CGenericDataRow
{
public:
    CGenericDataRow() = default;
    explicit CGenericDataRow(int emptyCells)
        : m_cells(emptyCells)
    { }

    int GetSize() const { return static_cast<int>(m_cells.size()); }
    // The cell at `index`, or nullptr when the row has no such cell.
    const CGenericData *GetAt(int index) const;
    // The cell's value, or an empty value when the row has no such cell.
    CGenericData GetValue(int index) const;
    // Replaces the cell at `index`, appending empty cells up to it first.
    void SetAt(int index, const CGenericData &value);
    void Append(const CGenericData &value) { m_cells.append(value); }
    void Append(CGenericData &&value) { m_cells.append(std::move(value)); }
    void RemoveAll() { m_cells.clear(); }
    void Reserve(qsizetype cells) { m_cells.reserve(cells); }

    const QList<CGenericData> &Cells() const { return m_cells; }

private:
    QList<CGenericData> m_cells;
};

} // namespace zv
