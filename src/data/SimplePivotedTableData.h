// CSimplePivotedTableData: a table keyed by its first column that remembers the selected row's key.

#pragma once

#include "data/GenericTableData.h"

namespace zv {

// A generic table whose rows are keyed by their first column (a keyword, a URL) and that
// remembers the key of the selected row. The key is not saved: the archive holds the table body
// only.
class CSimplePivotedTableData : public CGenericTableData
{
public:
    const QString &GetCurrentKey() const { return m_strCurrentKey; }
    void SetCurrentKey(const QString &key) { m_strCurrentKey = key; }

protected:
    QString m_strCurrentKey;
};

} // namespace zv
