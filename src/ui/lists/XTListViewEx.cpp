/*
 * Binds a CListBase to a profile section: creation builds the list, then reads its look; initial
 * update restores the stored single selection; selection changes and sorts store it; destruction
 * saves the columns and colours.
 */
#include "ui/lists/XTListViewEx.h"

#include "settings/SettingsStore.h"
#include "ui/lists/XTHeaderCtrlEx.h"
#include "ui/models/GenericTableModel.h"

namespace zv {

CXTListViewEx::CXTListViewEx(QWidget *parent)
    : CListBase(parent)
{
    SetProfileSection(kListViewSection);
}

CXTListViewEx::~CXTListViewEx()
{
    SaveColumns();
    Profile().SaveColors(Look());
}

void CXTListViewEx::CreateList()
{
    OnCreateList();
    ReadLook();
}

void CXTListViewEx::OnInitialUpdate()
{
    RefreshItemCount();
    if (SelectedCount() == 0) {
        const int row = Profile().LastSingleSelection(RowCount());
        if (row >= 0)
            SelectRow(row);
    }
}

void CXTListViewEx::OnSelectionChanged(int row)
{
    Profile().SaveLastSingleSelection(row);
    CListBase::OnSelectionChanged(row);
}

void CXTListViewEx::UpdateAutoSize()
{
    const int count = ListModel()->columnCount();
    int fixed = 0;
    for (int column = 0; column < count; ++column)
        fixed += Header()->IsFixedColumn(column) ? 1 : 0;
    // Three columns with two fixed turn auto-size on, and zero columns never do.
    Header()->SetAutoSize(count > 0 && fixed == count - 1);
}

void CXTListViewEx::OnSorted()
{
    // A sort moves rows, so the selection is stored again from its row after the sort.
    OnSelectionChanged(GetSingleSelection());
}

} // namespace zv
