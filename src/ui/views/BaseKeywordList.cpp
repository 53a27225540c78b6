/*
 * Binds a list control to the document's search results table and keeps the document's current
 * keyword in step with the selected row. Selecting a row calls SelectKeyword and, when that
 * reports a change, notifies the views with this list as sender. The list's own Updated handler
 * skips its own notices and repaints on the rest. Ids that updateCommand and executeCommand do not
 * take fall through to CXTListCtrlEx. Bind must run after construction, since the constructor
 * attaches no table.
 */
#include "ui/views/BaseKeywordList.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "engines/SearchUrls.h"
#include "lists/ListCommands.h"
#include "page/BrowserLauncher.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "ui/views/CompetitionMenus.h"

#include <QApplication>
#include <QMessageBox>

using namespace zv;

namespace {
// Column name used for the default columns, the find column, the selected-cell lookup and both
// column copies.
const QString kKeyword = QStringLiteral("Keyword");
// Results asked for in each search URL.
constexpr int kSearchResultCount = 100;
} // namespace

CBaseKeywordList::CBaseKeywordList(const CViewContext &context, QWidget *parent)
    : CXTListCtrlEx(parent)
    , m_context(context)
{
    SetProfileSection(section::BaseKeywordList);
    SetDefaultColumns(kKeyword);
    SetFindColumn(kKeyword);
    // Default confirmation: No is preselected, and both No and Cancel leave the entries in place.
    confirmDeleteAll = [this] {
        return QMessageBox::question(window(), QApplication::applicationName(),
                   tr("Delete All Entries!\n\nYou can't undo this. Are you sure?"),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No)
            == QMessageBox::Yes;
    };
    if (m_context.document) {
        connect(m_context.document, &CKovitaDoc::Updated, this,
            [this](QObject *sender, qint64, qint64 hintObject) {
                // Own notices are skipped, as are site-row hints; any other change only repaints,
                // without recounting rows.
                if (sender != this && hintObject != CKovitaDoc::kSiteRowHint)
                    viewport()->update();
            });
    }
}

void CBaseKeywordList::Bind()
{
    // Sets white as the odd-row background on every Bind, replacing any stored value.
    Settings().SetInt(section::BaseKeywordList, listkey::RowBackOdd, 0xFFFFFF);
    // Without a document no table is attached.
    AttachTable(m_context.document ? &m_context.document->SearchResults() : nullptr, kKeyword);
    if (RowCount() > 0)
        SelectRow(0);
}

QString CBaseKeywordList::SelectedKeyword() const
{
    QString keyword;
    return GetSelectedCellText(kKeyword, &keyword) ? keyword : QString();
}

void CBaseKeywordList::OnSelectionChanged(int row)
{
    CXTListCtrlEx::OnSelectionChanged(row);
    // A negative row means no selection; the document's current keyword is then left unchanged.
    if (row >= 0)
        MakeSelectedCurrent();
}

void CBaseKeywordList::MakeSelectedCurrent()
{
    const QString keyword = SelectedKeyword();
    if (!m_context.document || keyword.isEmpty())
        return;
    if (m_context.document->SelectKeyword(keyword))
        m_context.document->UpdateAllViews(this);
}

bool CBaseKeywordList::updateCommand(int id, CCommandState &state)
{
    const bool haveDocument = m_context.document != nullptr;
    switch (id) {
    case viewcmd::CopySelectedColumn:
        state.enabled = SelectedCount() > 0;
        return true;
    case viewcmd::CopyAllColumn:
        state.enabled = RowCount() > 0;
        return true;
    case basekwcmd::DeleteSelected:
        // Deletion works on the row GetSingleSelection returns, so that row must be non-negative.
        state.enabled = haveDocument && GetSingleSelection() >= 0;
        return true;
    case basekwcmd::DeleteAll:
        state.enabled = haveDocument && RowCount() > 0;
        return true;
    case basekwcmd::LookupAgain:
        state.enabled = m_context.lookups && !SelectedKeyword().isEmpty();
        return true;
    case basekwcmd::SearchGoogle:
    case basekwcmd::SearchYahoo:
    case basekwcmd::SearchBing:
        state.enabled = !SelectedKeyword().isEmpty();
        return true;
    case basekwcmd::ColorsAndFonts:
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
    case basekwcmd::DeleteSelected:
        DeleteSelectedKeyword();
        return true;
    case basekwcmd::DeleteAll:
        DeleteAllKeywords();
        return true;
    case basekwcmd::LookupAgain:
        // Checked again, since execution need not follow an update of the command state.
        if (m_context.lookups && !SelectedKeyword().isEmpty())
            m_context.lookups->LookupKeyword(SelectedKeyword(), QStringLiteral("all"), true, false);
        return true;
    case basekwcmd::SearchGoogle:
    case basekwcmd::SearchYahoo:
    case basekwcmd::SearchBing:
        // Consecutive ids map to engine indexes: 1487 gives 0, 1488 gives 1, 1489 gives 2.
        Search(id - basekwcmd::SearchGoogle);
        return true;
    case basekwcmd::ColorsAndFonts:
        return CXTListCtrlEx::executeCommand(listcmd::SetupColorsAndFont);
    default:
        return CXTListCtrlEx::executeCommand(id);
    }
}

void CBaseKeywordList::DeleteSelectedKeyword()
{
    CKovitaDoc *document = m_context.document;
    const int row = GetSingleSelection();
    if (!document || row < 0)
        return;
    document->SearchResults().DeleteRow(row);
    document->SetModifiedFlag(true);
    // Recounts after the table row is gone so the control matches the table.
    RefreshItemCount();
    const int count = RowCount();
    // Deleting the last row clears the current keyword, and the other views are told of it.
    if (count == 0) {
        document->SelectKeyword(QString());
        document->UpdateAllViews(this);
        return;
    }
    // Keeps the same index, or the new last row: deleting row 4 of five leaves four rows, so row
    // min(4, 3) = 3 is selected.
    SelectRow(std::min(row, count - 1));
}

void CBaseKeywordList::DeleteAllKeywords()
{
    CKovitaDoc *document = m_context.document;
    // The confirmation runs only with a document and rows; a missing callback deletes nothing.
    if (!document || RowCount() == 0 || !confirmDeleteAll || !confirmDeleteAll())
        return;
    document->SearchResults().Clear(false);
    // The current keyword is cleared along with the rows before the views are notified.
    document->SelectKeyword(QString());
    document->SetModifiedFlag(true);
    RefreshItemCount();
    document->UpdateAllViews(this);
}

void CBaseKeywordList::Search(int engine)
{
    const QString keyword = SelectedKeyword();
    if (keyword.isEmpty())
        return;
    const QString region = m_context.document ? m_context.document->GetMarketRegion() : QString();
    const QString query = KeywordQueryForm(keyword);
    QString url;
    if (engine == 0)
        url = BuildGoogleSearchUrl(query, kSearchResultCount, region, Settings());
    else if (engine == 1)
        url = BuildYahooSearchUrl(query, kSearchResultCount, region, Settings());
    else
        url = BuildBingSearchUrl(query, kSearchResultCount, region, Settings());
    // An outside openUrl hook, when set, takes the URL instead of the browser launcher.
    if (OutsideHooks().openUrl)
        OutsideHooks().openUrl(url);
    else
        OpenUrlInBrowser(url);
}
