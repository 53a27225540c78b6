/*
 * Sets up one engine's list control: its columns, context menu, find column and selection command,
 * with rows drawn from the comparison model rather than from an attached table. Cell text is
 * looked up by the column's header text, so it follows whatever columns the user sets up. Special
 * rows are those the model marks. A sort first lets the base class handle the column, then asks
 * the model, which either sorts, asks for a refill or only marks. Open in Browser is handled here;
 * every other command goes to the base class.
 */
#include "ui/competition/SERankListCtrl.h"

#include "ui/views/CompetitionMenus.h"

#include "analysis/RankComparison.h"
#include "data/EngineNames.h"
#include "lists/ListCommands.h"
#include "page/BrowserLauncher.h"
#include "ui/framework/CommandMenu.h"
#include "ui/models/GenericTableModel.h"

namespace zv {

namespace {

// Menu 141 of the rank lists.
CCommandMenu RankListMenu()
{
    return {
        CCommandMenuItem::Submenu("Copy To Clipboard",
            { CCommandMenuItem::Command(1455, "Selected Rows"),
                CCommandMenuItem::Command(1454, "All Rows") }),
        CCommandMenuItem::Submenu("Export", ExportItems()),
        CCommandMenuItem::Separator(),
        CCommandMenuItem::Command(1456, "&Select All"),
        CCommandMenuItem::Command(1457, "&Unselect All"),
        CCommandMenuItem::Command(1458, "&Invert Selection"),
        CCommandMenuItem::Separator(),
        CCommandMenuItem::Command(1452, "Setup Columns..."),
        CCommandMenuItem::Command(1421, "Setup Colors && Font..."),
        CCommandMenuItem::Separator(),
        CCommandMenuItem::Command(1453, "Open in Browser"),
    };
}

} // namespace

QString CSERankListCtrl::AvailableColumnSpec()
{
    return QStringLiteral("#:w30f,Host Name:w250,URL:w250,Title:w250,Snippet:w250");
}

QString CSERankListCtrl::DefaultColumnSpec()
{
    // The default columns are the first two of the available columns, so each default column is
    // also available.
    return QStringLiteral("#:w30f,Host Name:w250");
}

CSERankListCtrl::CSERankListCtrl(zv::CSERankComparison &comparison, int engine, QWidget *parent)
    : CXTListCtrlEx(parent)
    , m_comparison(comparison)
    , m_engine(engine)
{
    // The engine's name names the widget and the profile section, so each engine's column setup is
    // stored apart.
    const QString name = zv::EngineName(engine);
    setObjectName(QStringLiteral("RankList") + name);
    SetProfileSection(name);
    SetDefaultColumns(DefaultColumnSpec());
    SetAvailableColumns(AvailableColumnSpec());
    SetContextMenu(RankListMenu());
    SetFindColumn(QStringLiteral("Host Name"));
    // For example, engine 2 gets selection command 32785 + 2 = 32787.
    SetSelChangeCommand(kFirstSelectionCommand + engine);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // No table is attached; row count and cell texts come from the model through Reload and
    // GetCellText.
    AttachTable(nullptr);
    Reload();
}

void CSERankListCtrl::Reload()
{
    // The viewport is repainted even when the count is unchanged, because the rows' contents or
    // marks may have changed.
    RefreshItemCount(m_comparison.List(m_engine).RowCount());
    viewport()->update();
}

QString CSERankListCtrl::GetCellText(int row, int column) const
{
    // value() gives an empty header for a column index outside the header list.
    const QString header = ListModel()->HeaderTexts().value(column);
    return m_comparison.List(m_engine).GetCellText(row, header);
}

bool CSERankListCtrl::IsSpecialRow(int row) const
{
    return m_comparison.IsRowMarked(m_engine, row);
}

void CSERankListCtrl::SortColumn(int column, bool ascending)
{
    // The base class handles the column first; the model's answer then decides what happens to the
    // rows and the sort mark.
    CXTListCtrlEx::SortColumn(column, ascending);
    const QString header = ListModel()->HeaderTexts().value(column);
    switch (m_comparison.List(m_engine).SortColumn(header, ascending)) {
    case zv::CSERankListModel::SortAction::Sorted:
        Reload();
        break;
    // The mark goes because the list will come back in result order; the view refills the list
    // from the document.
    case zv::CSERankListModel::SortAction::RefillRequested:
        RemoveSortMark();
        emit refillRequested(m_engine);
        break;
    case zv::CSERankListModel::SortAction::MarkOnly:
        // A "#" sort leaves no mark; other columns marked only keep theirs.
        if (header == QStringLiteral("#"))
            RemoveSortMark();
        Reload();
        break;
    }
}

QString CSERankListCtrl::SelectedResultUrl() const
{
    const QList<int> rows = SelectedRows();
    const zv::CSERankListModel &list = m_comparison.List(m_engine);
    // Empty unless exactly one row is selected and it lies inside the model's rows. For example,
    // two selected rows, or row 8 while the model holds 5, give an empty text.
    if (rows.size() != 1 || rows.first() >= list.RowCount())
        return {};
    return list.UrlAt(rows.first());
}

bool CSERankListCtrl::updateCommand(int id, CCommandState &state)
{
    if (id != zv::listcmd::OpenInBrowser)
        return CXTListCtrlEx::updateCommand(id, state);
    // The command is enabled only when a URL can be found.
    state.enabled = !SelectedResultUrl().isEmpty();
    return true;
}

bool CSERankListCtrl::executeCommand(int id)
{
    if (id != zv::listcmd::OpenInBrowser)
        return CXTListCtrlEx::executeCommand(id);
    const QString url = SelectedResultUrl();
    // Returns true even without a URL, so the command counts as handled and is not passed on to
    // the base class.
    if (url.isEmpty())
        return true;
    zv::OpenUrlInBrowser(url);
    return true;
}

} // namespace zv
