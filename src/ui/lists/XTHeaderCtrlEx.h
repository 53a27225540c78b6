#pragma once

// The header of the lists: sort mark, fixed columns that cannot be dragged wider, an auto-size
// switch under which the other columns share the width the fixed ones leave, and the right-click
// menu with sorting, alignment and (when the list offers a column choice) "Columns...".

#include "ui/framework/CommandMenu.h"
#include "ui/framework/CommandTarget.h"

#include <QHeaderView>
#include <QList>
#include <QStyle>

namespace zv {

class CXTHeaderCtrlEx : public QHeaderView, public ICommandTarget
{
    Q_OBJECT
public:
    explicit CXTHeaderCtrlEx(QWidget *parent = nullptr);

    // Marks columns fixed (true) or resizable; the list gives one flag per column.
    void SetFixedColumns(const QList<bool> &fixed);
    bool IsFixedColumn(int column) const;
    void SetAutoSize(bool on);
    bool AutoSize() const { return m_autoSize; }

    // The sort mark; a column of -1 removes it.
    void SetSortMark(int column, bool ascending);
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }

    // The width the column's caption needs, sort mark included.
    int CaptionWidth(int column) const
    {
        return sectionSizeFromContents(column).width()
            + style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    }

    // "Columns..." in the right-click menu.
    void SetOwnColumnsMenu(bool on) { m_bOwnColumnsMenu = on; }
    // The right-click menu for the column under the mouse (-1: none).
    CCommandMenu ContextMenu() const;
    void SetMenuColumn(int column) { m_menuColumn = column; }

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

signals:
    void sortRequested(int column, bool ascending);
    void alignmentRequested(int column, Qt::Alignment alignment);
    void columnsRequested();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void ApplyResizeModes();
    Qt::Alignment ColumnAlignment(int column) const;

    QList<bool> m_fixed;
    bool m_autoSize = false;
    bool m_bOwnColumnsMenu = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    int m_menuColumn = -1;
};

} // namespace zv
