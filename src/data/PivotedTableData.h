#pragma once

#include "data/GenericTableData.h"

namespace zv {

// A generic table whose rows are keyed by their first column and that remembers the selected
// key. The key is saved ahead of the table body.
class CPivotedTableData : public CGenericTableData
{
public:
    const QString &GetCurrentKey() const { return m_strCurrentKey; }
    void SetCurrentKey(const QString &key) { m_strCurrentKey = key; }

    // The current key as a String, then the table body.
    void Serialize(CArchiveWriter &archive) const override;
    void Serialize(CArchiveReader &archive) override;

protected:
    QString m_strCurrentKey;
};

}  // namespace zv
