/*
 * Bounds-checked cell access: reads outside the row give nullptr or an empty value, and SetAt
 * grows the row.
 */
#include "data/GenericDataRow.h"

namespace zv {

const CGenericData *CGenericDataRow::GetAt(int index) const
{
    return index >= 0 && index < m_cells.size() ? &m_cells.at(index) : nullptr;
}

CGenericData CGenericDataRow::GetValue(int index) const
{
    const CGenericData *cell = GetAt(index);
    return cell ? *cell : CGenericData();
}

void CGenericDataRow::SetAt(int index, const CGenericData &value)
{
    if (index < 0)
        return;
    if (index >= m_cells.size())
        m_cells.resize(index + 1);
    m_cells[index] = value;
}

} // namespace zv
