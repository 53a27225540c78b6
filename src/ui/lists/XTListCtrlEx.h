#pragma once

// The list as a child control inside panes, dialogs and splitter views: bound with AttachTable,
// its header keeps the section and the default columns. With a selection command, only a row
// that became selected is announced (singleSelectionChanged), never the cleared selection. Find
// compares "contains" with case.

#include "ui/lists/ListBase.h"

namespace zv {

class CXTListCtrlEx : public CListBase
{
    Q_OBJECT
public:
    explicit CXTListCtrlEx(QWidget *parent = nullptr);
    ~CXTListCtrlEx() override;

    // Binds the table, reads colours and font, builds the columns from `columns` or, when empty,
    // the section's "Columns" or the default spec; with no spec at all one column per heading.
    void AttachTable(zv::CGenericTableData *table, const QString &columns = QString());
    void SetSelChangeCommand(int id) { m_nSelChangeCommand = id; }
    void SortColumn(int column, bool ascending) override;
    int SortedColumn() const { return m_nSortColumn; }
    bool SortedAscending() const { return m_bSortAscending; }

protected:
    void OnSelectionChanged(int row) override;
    void UpdateAutoSize() override;
    Qt::CaseSensitivity FindContainsCase() const override { return Qt::CaseSensitive; }
    bool AppendsSetupItems() const override { return false; }

private:
    int m_nSortColumn = 1;
    bool m_bSortAscending = true;
    int m_nSelChangeCommand = 0;
};

} // namespace zv
