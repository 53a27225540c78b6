/*
 * A single-selection list of the document's base keywords, bound to the search results table with
 * the Keyword, Rank, Change and Best columns. Bind() attaches the table. SelectedKeyword and
 * SelectKeywordRow read and set the one selected row. The column copy commands go to the base
 * list's copy helpers for the Keyword column. The colors-and-fonts command goes to its setup
 * command, and every other id passes through unchanged.
 */
#include "ui/competition/BaseKeywordList.h"

#include "app/KovitaDoc.h"
#include "lists/ListCommands.h"
#include "lists/ListProfile.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "ui/views/CompetitionMenus.h"

#include <QItemSelectionModel>

namespace zv {

namespace {
const QString kKeyword = QStringLiteral("Keyword");
// The same column list is the profile default and is given again when the table is attached.
const QString kColumns = QStringLiteral("Keyword:w130,Rank:w40f,Change:w50f,Best:w40f");
} // namespace

CBaseKeywordList::CBaseKeywordList(const CViewContext &context, QWidget *parent)
    : CXTListCtrlEx(parent)
    , m_context(context)
{
    SetProfileSection(section::BaseKeywordList);
    SetDefaultColumns(kColumns);
    SetFindColumn(kKeyword);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CBaseKeywordList::Bind()
{
    // Bind writes 0xFFFFFF to the odd-row background setting each time, overwriting whatever was
    // stored for this list.
    Settings().SetInt(section::BaseKeywordList, listkey::RowBackOdd, 0xFFFFFF);
    AttachTable(m_context.document ? &m_context.document->SearchResults() : nullptr, kColumns);
}

QString CBaseKeywordList::SelectedKeyword() const
{
    QString keyword;
    // Empty when no row is selected or the Keyword cell cannot be read.
    return GetSelectedCellText(kKeyword, &keyword) ? keyword : QString();
}

void CBaseKeywordList::SelectKeywordRow(int row)
{
    // A negative row clears the selection instead of selecting, e.g. -1 for no matching keyword.
    if (row < 0)
        selectionModel()->clearSelection();
    else
        SelectRow(row);
}

bool CBaseKeywordList::updateCommand(int id, CCommandState &state)
{
    switch (id) {
    case viewcmd::CopySelectedColumn:
        state.enabled = SelectedCount() > 0;
        return true;
    case viewcmd::CopyAllColumn:
        state.enabled = RowCount() > 0;
        return true;
    case basekwcmd::ColorsAndFonts:
        // Always enabled, whatever the rows or selection.
        state.enabled = true;
        return true;
    default:
        return CXTListCtrlEx::updateCommand(id, state);
    }
}

bool CBaseKeywordList::executeCommand(int id)
{
    switch (id) {
    case viewcmd::CopySelectedColumn:
        CopySelectedRows(kKeyword);
        return true;
    case viewcmd::CopyAllColumn:
        CopyAllRows(kKeyword);
        return true;
    case basekwcmd::ColorsAndFonts:
        // Mapped onto the base list's own colors and font setup command.
        return CXTListCtrlEx::executeCommand(listcmd::SetupColorsAndFont);
    default:
        return CXTListCtrlEx::executeCommand(id);
    }
}

} // namespace zv
