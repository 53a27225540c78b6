// CPivotedTableData: a keyed table like CSimplePivotedTableData that also saves the selected key.

#pragma once

#include "data/SimplePivotedTableData.h"

namespace zv {

// A pivoted table that saves its selected key ahead of the table body.
class CPivotedTableData : public CSimplePivotedTableData
{
public:
    // The current key as a String, then the table body.
    void Serialize(CArchiveWriter &archive) const override;
    void Serialize(CArchiveReader &archive) override;
};

} // namespace zv
