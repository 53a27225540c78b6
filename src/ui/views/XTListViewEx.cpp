/*
 * List view that keeps its state under a settings section. The destructor saves the columns and
 * colours. The last single selection is stored on each change and restored at the first update.
 */
#include "ui/views/XTListViewEx.h"

#include "settings/SettingsStore.h"
#include "ui/models/GenericTableModel.h"
#include "ui/views/XTHeaderCtrlEx.h"

using namespace zv;

namespace zv {

CXTListViewEx::CXTListViewEx(QWidget *parent)
    : CListBase(parent)
{
    SetProfileSection(kListViewSection);
}

CXTListViewEx::~CXTListViewEx()
{
    SaveColumns();
    if (!m_strSection.isEmpty())
        Look().WriteColors(Settings(), m_strSection);
}

void CXTListViewEx::CreateList()
{
    OnCreateList();
    // The look is read only after the list has been created.
    ReadLook();
}

void CXTListViewEx::OnInitialUpdate()
{
    RefreshItemCount();
    if (SelectedCount() == 0 && RowCount() > 0 && !m_strSection.isEmpty()) {
        const int row = Settings().GetInt(m_strSection, listkey::LastSingleSelection, 0);
        if (row >= 0 && row < RowCount())
            SelectRow(row);
    }
}

void CXTListViewEx::OnSelectionChanged(int row)
{
    if (row >= 0 && !m_strSection.isEmpty())
        Settings().SetInt(m_strSection, listkey::LastSingleSelection, row);
    CListBase::OnSelectionChanged(row);
}

void CXTListViewEx::UpdateAutoSize()
{
    const int count = ListModel()->columnCount();
    int fixed = 0;
    for (int column = 0; column < count; ++column)
        fixed += Header()->IsFixedColumn(column) ? 1 : 0;
    // Columns stretch only when exactly one column is not fixed: 4 columns with 3 fixed stretches
    // the free one, while 2 free columns stay interactive.
    Header()->SetAutoSize(count > 0 && fixed == count - 1);
}

void CXTListViewEx::OnSorted()
{
    // Sorting moves rows, so the selection's new row number is stored.
    OnSelectionChanged(GetSingleSelection());
}

} // namespace zv
