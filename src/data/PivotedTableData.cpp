/*
 * Writes the pivoted table's current key as a string ahead of the base table body, and reads it
 * back in the same order.
 */
#include "data/PivotedTableData.h"

#include "data/ArchiveReader.h"
#include "data/ArchiveWriter.h"

namespace zv {

void CPivotedTableData::Serialize(CArchiveWriter &archive) const
{
    archive.WriteString(m_strCurrentKey);
    CGenericTableData::Serialize(archive);
}

void CPivotedTableData::Serialize(CArchiveReader &archive)
{
    m_strCurrentKey.clear();
    m_strCurrentKey = archive.ReadString();
    CGenericTableData::Serialize(archive);
}

} // namespace zv
