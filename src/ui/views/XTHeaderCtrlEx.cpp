/*
 * Horizontal header with fixed-width columns, optional stretching and a context menu.
 * SetFixedColumns and SetAutoSize both apply the resize modes again. SetSortMark records the
 * sorted column for the menu's check marks. The menu only emits sortRequested, alignmentRequested
 * or columnsRequested; acting on them is left to whatever connects.
 */
#include "ui/views/XTHeaderCtrlEx.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace zv {

CXTHeaderCtrlEx::CXTHeaderCtrlEx(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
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
    // Columns beyond the flag list, and negative ones, count as not fixed.
    return column >= 0 && column < m_fixed.size() && m_fixed.at(column);
}

void CXTHeaderCtrlEx::SetAutoSize(bool on)
{
    m_autoSize = on;
    ApplyResizeModes();
}

void CXTHeaderCtrlEx::ApplyResizeModes()
{
    // Covers only the columns present now; columns added later keep their default mode until this
    // runs again.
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
    // A negative column hides the indicator.
    setSortIndicatorShown(column >= 0);
    setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CXTHeaderCtrlEx::contextMenuEvent(QContextMenuEvent *event)
{
    // This is -1 when the click lands past the last section, and the sort and alignment items are
    // then disabled.
    const int column = logicalIndexAt(event->pos());
    QMenu menu(this);
    QAction *ascending = menu.addAction(tr("Sort Ascending"));
    QAction *descending = menu.addAction(tr("Sort Descending"));
    ascending->setCheckable(true);
    descending->setCheckable(true);
    if (column >= 0 && column == m_sortColumn) {
        ascending->setChecked(m_sortAscending);
        descending->setChecked(!m_sortAscending);
    }
    QMenu *alignment = menu.addMenu(tr("Alignment"));
    // Only the horizontal bits of the model's alignment count. With no model the value is 0, and
    // no alignment item is checked.
    const Qt::Alignment current
        = Qt::Alignment(model()
                  ? model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt()
                  : 0)
        & Qt::AlignHorizontal_Mask;
    const struct
    {
        const char *text;
        Qt::Alignment alignment;
    } alignments[] = { { "Align Left", Qt::AlignLeft }, { "Align Center", Qt::AlignHCenter },
        { "Align Right", Qt::AlignRight } };
    for (const auto &item : alignments) {
        QAction *action = alignment->addAction(tr(item.text));
        action->setCheckable(true);
        action->setChecked(current == item.alignment);
        const Qt::Alignment value = item.alignment;
        // Column and alignment are captured by value, so each action emits the values it was built
        // with.
        connect(action, &QAction::triggered, this,
            [this, column, value] { emit alignmentRequested(column, value); });
        action->setEnabled(column >= 0);
    }
    if (m_bOwnColumnsMenu) {
        QAction *columns = menu.addAction(tr("Columns..."));
        connect(columns, &QAction::triggered, this, [this] { emit columnsRequested(); });
    }
    ascending->setEnabled(column >= 0);
    descending->setEnabled(column >= 0);
    connect(
        ascending, &QAction::triggered, this, [this, column] { emit sortRequested(column, true); });
    connect(descending, &QAction::triggered, this,
        [this, column] { emit sortRequested(column, false); });
    // exec blocks until the menu closes; the menu is a local object, so it and its actions are
    // destroyed when this returns.
    menu.exec(event->globalPos());
}

} // namespace zv
