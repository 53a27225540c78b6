/*
 * A horizontal header for the lists that adds fixed columns, an auto-size mode, a sort mark and a
 * command-driven right-click menu. SetFixedColumns and SetAutoSize store their state and then
 * reapply a resize mode to every section. contextMenuEvent records the column under the mouse in
 * m_menuColumn before building the menu, and updateCommand and executeCommand read that value. The
 * header neither sorts nor aligns anything itself; it emits signals for the list to act on.
 */
#include "ui/lists/XTHeaderCtrlEx.h"

#include "lists/ListCommands.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace zv {

CXTHeaderCtrlEx::CXTHeaderCtrlEx(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // The sort indicator stays hidden until SetSortMark is given a column of 0 or more.
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CXTHeaderCtrlEx::SetFixedColumns(const QList<bool> &fixed)
{
    m_fixed = fixed;
    ApplyResizeModes();
}

bool CXTHeaderCtrlEx::IsFixedColumn(int column) const
{
    // Columns beyond the flags are not fixed, so a short flag list leaves the remaining columns
    // resizable.
    return column >= 0 && column < m_fixed.size() && m_fixed.at(column);
}

void CXTHeaderCtrlEx::SetAutoSize(bool on)
{
    m_autoSize = on;
    ApplyResizeModes();
}

void CXTHeaderCtrlEx::ApplyResizeModes()
{
    // Only sections that exist at the call get a mode.
    for (int column = 0; column < count(); ++column) {
        if (IsFixedColumn(column))
            setSectionResizeMode(column, QHeaderView::Fixed);
        else
            setSectionResizeMode(
                column, m_autoSize ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
}

void CXTHeaderCtrlEx::SetSortMark(int column, bool ascending)
{
    m_sortColumn = column;
    m_sortAscending = ascending;
    setSortIndicatorShown(column >= 0);
    setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

CCommandMenu CXTHeaderCtrlEx::ContextMenu() const
{
    using Item = CCommandMenuItem;
    CCommandMenu menu { Item::Check(listcmd::SortAscending, "Sort Ascending"),
        Item::Check(listcmd::SortDescending, "Sort Descending"),
        Item::Submenu("Alignment",
            { Item::Check(listcmd::AlignLeft, "Align Left"),
                Item::Check(listcmd::AlignCenter, "Align Center"),
                Item::Check(listcmd::AlignRight, "Align Right") }) };
    if (m_bOwnColumnsMenu)
        menu.append(Item::Command(listcmd::SetupColumns, "Columns..."));
    return menu;
}

Qt::Alignment CXTHeaderCtrlEx::ColumnAlignment(int column) const
{
    if (!model() || column < 0)
        return {};
    // The model's header alignment role is kept to its horizontal bits. With no role set the
    // result is 0, which matches none of the three alignment commands, so none is checked.
    return Qt::Alignment(model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
        & Qt::AlignHorizontal_Mask;
}

namespace {
Qt::Alignment AlignmentOfCommand(int id)
{
    switch (id) {
    case listcmd::AlignCenter:
        return Qt::AlignHCenter;
    case listcmd::AlignRight:
        return Qt::AlignRight;
    default:
        // Only the three alignment commands reach this function, so the default serves Align Left.
        return Qt::AlignLeft;
    }
}
} // namespace

bool CXTHeaderCtrlEx::updateCommand(int id, CCommandState &state)
{
    const bool onColumn = m_menuColumn >= 0;
    // The sort commands show a check only when the menu's column is the one sorted.
    const bool sorted = onColumn && m_menuColumn == m_sortColumn;
    switch (id) {
    case listcmd::SortAscending:
    case listcmd::SortDescending:
        state.enabled = onColumn;
        // Sorted descending on column 2, a menu on column 2 checks Descending and leaves Ascending
        // unchecked.
        state.checked = sorted && m_sortAscending == (id == listcmd::SortAscending);
        return true;
    case listcmd::AlignLeft:
    case listcmd::AlignCenter:
    case listcmd::AlignRight:
        state.enabled = onColumn;
        state.checked = onColumn && ColumnAlignment(m_menuColumn) == AlignmentOfCommand(id);
        return true;
    case listcmd::SetupColumns:
        state.enabled = m_bOwnColumnsMenu;
        return true;
    default:
        return false;
    }
}

bool CXTHeaderCtrlEx::executeCommand(int id)
{
    switch (id) {
    case listcmd::SortAscending:
    case listcmd::SortDescending:
        // The column is m_menuColumn as the last menu or SetMenuColumn left it; updateCommand
        // disables these commands when it is −1.
        emit sortRequested(m_menuColumn, id == listcmd::SortAscending);
        return true;
    case listcmd::AlignLeft:
    case listcmd::AlignCenter:
    case listcmd::AlignRight:
        emit alignmentRequested(m_menuColumn, AlignmentOfCommand(id));
        return true;
    case listcmd::SetupColumns:
        emit columnsRequested();
        return true;
    default:
        return false;
    }
}

void CXTHeaderCtrlEx::contextMenuEvent(QContextMenuEvent *event)
{
    // logicalIndexAt gives −1 beyond the last section, which disables the sort and alignment
    // commands.
    m_menuColumn = logicalIndexAt(event->pos());
    QMenu menu(this);
    FillCommandMenu(&menu, ContextMenu(), *this);
    menu.exec(event->globalPos());
}

} // namespace zv
