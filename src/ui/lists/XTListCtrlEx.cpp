#include "ui/lists/XTListCtrlEx.h"

#include "lists/ListProfile.h"
#include "settings/SettingsStore.h"
#include "ui/lists/XTHeaderCtrlEx.h"
#include "ui/models/GenericTableModel.h"

namespace zv {

CXTListCtrlEx::CXTListCtrlEx(QWidget *parent)
    : CListBase(parent)
{
    CListLook look;
    look.special.text = ColorRef(255, 0, 0);
    look.font.height = 15;
    look.font.weight = 551;
    SetLook(look);
}

CXTListCtrlEx::~CXTListCtrlEx()
{
    SaveColumns();
    Profile().SaveColors(Look());
}

void CXTListCtrlEx::AttachTable(CGenericTableData *table, const QString &columns)
{
    ReadLook();
    SetTableWithSpec(table, columns);
}

void CXTListCtrlEx::SortColumn(int column, bool ascending)
{
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    CListBase::SortColumn(column, ascending);
    RefreshItemCount();
}

void CXTListCtrlEx::OnSelectionChanged(int row)
{
    // A list with a selection command speaks only of rows that became selected: the view it
    // drives keeps showing the last one when the selection is cleared.
    if (row < 0 && m_nSelChangeCommand != 0)
        return;
    CListBase::OnSelectionChanged(row);
}

void CXTListCtrlEx::UpdateAutoSize()
{
    const int count = ListModel()->columnCount();
    if (count == 1 || (count == 2 && Header()->IsFixedColumn(0)))
        Header()->SetAutoSize(true);
}

} // namespace zv
