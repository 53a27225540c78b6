/*
 * URL list of the site analyzer, bound to the document's site table. CSitePopView sets up the
 * columns, menu, header tips and failed-figure notes, and it adds URLs through the lookup control.
 * It also queues lookups for the selected rows and exports an actual-size snapshot. Its own
 * commands need both a document and a lookup control. CMySitePopView turns each selection change
 * into the site table's current URL through SelectSiteUrl, and it asks for the thumbnail pane to
 * refresh when that call returns true. After a full document notice it selects the current URL's
 * row again or clears the page views.
 */
#include "ui/site/SitePopView.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "app/SiteAnalyzer.h"
#include "app/SiteFigureFailures.h"
#include "lists/ListCommands.h"
#include "store/SaveFilePrompts.h"
#include "ui/dialogs/EntryDialogs.h"
#include "ui/models/GenericTableModel.h"
#include "ui/platform/Prompts.h"
#include "ui/site/SiteAnalyzerCommands.h"
#include "ui/views/CompetitionMenus.h"

#include <QApplication>
#include <QMessageBox>

namespace zv {

namespace {

// Pane id sent with refreshPanesRequested when the current URL changes.
constexpr int kThumbnailPane = 166;
// The URL column is the key for finding, copying, selecting and reading rows.
const QString kUrlColumn = QStringLiteral("URL");

} // namespace

CSitePopView::CSitePopView(const CViewContext &context, QWidget *parent)
    : CDocumentListView(context, parent)
{
    // A layout stored by an older version names the engines' old columns.
    RenameStoredSiteColumns(Settings());
    SetProfileSection(siteview::ListSection);
    SetDefaultColumns(SiteListDefaultColumns(Settings()));
    SetAvailableColumns(siteview::ListAvailableColumns);
    SetContextMenu(SitePopMenu());
    SetFindColumn(kUrlColumn);
    SetCopyColumn(kUrlColumn);
    // The list's table is the site table of whichever document the context holds.
    SetTableOf([](CKovitaDoc &document) -> CGenericTableData * { return &document.SiteTable(); });
    setObjectName(siteview::ListSection);
    setAccessibleName(siteview::ListSection);
    // The rank lists' columns tell which list and of when.
    ListModel()->SetHeaderTipHook([this](const QString &column) {
        return Context().lookups ? SiteColumnToolTip(column, Context().lookups->VisibilityStore())
                                 : QString();
    });
    // A figure whose lookup failed says so, and why in its tooltip.
    ListModel()->SetCellNoteHook(
        [this](int row, const QString &column) -> std::optional<CGenericTableModel::CellNote> {
            const CKovitaDoc *document = Context().document;
            // Notes are given only while the list shows this document's site table; otherwise no
            // cell is marked.
            if (!document || Table() != &document->SiteTable())
                return std::nullopt;
            const std::optional<FailedSiteFigure> failed = FindFailedSiteFigure(
                document->SiteTable(), document->SiteFigureFailures(), row, column);
            if (!failed)
                return std::nullopt;
            return CGenericTableModel::CellNote { failed->text, failed->toolTip };
        });
}

QString CSitePopView::FormatCellText(const QString &columnName, const QString &text) const
{
    return FormatSiteCellText(columnName, text);
}

QStringList CSitePopView::SelectedUrls() const
{
    QStringList urls;
    const CGenericTableData *table = Table();
    if (!table)
        return urls;
    for (const int row : SelectedRows()) {
        // Each entry passes through SiteUrlFromEntry, and rows that give no URL are skipped, so
        // the result can be shorter than the selection.
        const QString url = SiteUrlFromEntry(table->GetText(row, kUrlColumn));
        if (!url.isEmpty())
            urls.append(url);
    }
    return urls;
}

bool CSitePopView::SelectUrl(const QString &url)
{
    const CGenericTableData *table = Table();
    // An empty URL or a missing table gives -1, and nothing is selected.
    const int row = table && !url.isEmpty() ? table->FindRowByText(kUrlColumn, url) : -1;
    if (row < 0)
        return false;
    SelectRow(row);
    return true;
}

bool CSitePopView::AddUrlFromBox(const QString &text)
{
    if (!Context().lookups)
        return false;
    // An empty result means nothing was added. The item count is refreshed before selecting, so
    // the new row exists when SelectUrl looks for it.
    const QString url = AddSiteUrlWithSnapshot(*Context().lookups, text);
    if (url.isEmpty())
        return false;
    RefreshItemCount();
    return SelectUrl(url);
}

void CSitePopView::AddUrls()
{
    if (!Context().document || !Context().lookups)
        return;
    QString text;
    if (!AskUrlsToAdd(Settings(), window(), &text))
        return;
    // Holds the last URL actually added. With entries a, b and c where c adds nothing, b is
    // selected.
    QString last;
    for (const QString &url : SplitSiteUrlEntries(text)) {
        const QString added = AddSiteUrlWithSnapshot(*Context().lookups, url);
        if (!added.isEmpty())
            last = added;
    }
    // Refreshed once after the loop, even when nothing was added.
    RefreshItemCount();
    if (!last.isEmpty())
        SelectUrl(last);
}

bool CSitePopView::CanExportActualSize() const
{
    const CGenericTableData *table = Table();
    // A negative row from GetSingleSelection disables the export.
    const int row = GetSingleSelection();
    return Context().document && table && row >= 0
        && zv::CanExportActualSize(
            Context().document->SiteTable(), table->GetText(row, kUrlColumn));
}

void CSitePopView::ExportActualSize()
{
    // Passing CanExportActualSize also ensures a table and a selected row for the lines below.
    if (!CanExportActualSize() || !Context().lookups)
        return;
    const QString url = Table()->GetText(GetSingleSelection(), kUrlColumn);
    const CSaveFilePrompt prompt = CSaveFilePrompt::Image();
    const QString path = CPrompts::SaveFile(window(), prompt, prompt.InitialFolder(Settings()));
    if (path.isEmpty())
        return;
    // The chosen path is remembered before the export, whether or not the export succeeds.
    prompt.Remember(Settings(), path);
    // This message stands when there is no snapshot facility. Otherwise ExportActualSize is given
    // the string to report its own failure.
    QString error = QStringLiteral("Snapshots cannot be taken: zentravox-snap is missing.");
    CSnapshotFacility *facility = Context().lookups->SnapshotFacility();
    if (facility
        && zv::ExportActualSize(*facility, Context().document->SiteTable(), url, path, &error))
        return;
    CPrompts::Show(window(), error, QMessageBox::Warning, QApplication::applicationName());
}

bool CSitePopView::updateCommand(int id, CCommandState &state)
{
    // Every command handled here needs both a document and a lookup control.
    const bool ready = Context().document && Context().lookups;
    switch (id) {
    case sitecmd::AllLookups:
    case sitecmd::OnlySnapshot:
        state.enabled = ready && SelectedCount() > 0;
        return true;
    case sitecmd::OnlySiteVisibility:
    case sitecmd::OnlyWebPage:
        state.enabled = ready && SelectedCount() > 0;
        return true;
    case sitecmd::ActualSizeScreenshot:
        state.enabled = ready && CanExportActualSize();
        return true;
    case sitecmd::AddUrls:
        state.enabled = ready;
        return true;
    default:
        // Other ids go to the document-list commands.
        return CDocumentListView::updateCommand(id, state);
    }
}

bool CSitePopView::executeCommand(int id)
{
    CLookupControl *lookups = Context().lookups;
    // Each lookup command returns true even when nothing was queued, so the id counts as handled.
    const auto queue = [&](SiteLookupSet set) {
        if (Context().document && lookups)
            QueueSiteLookups(*lookups, SelectedUrls(), set);
        return true;
    };
    switch (id) {
    case sitecmd::AllLookups:
        return queue(SiteLookupSet::All);
    case sitecmd::OnlySiteVisibility:
        return queue(SiteLookupSet::Visibility);
    case sitecmd::OnlyWebPage:
        return queue(SiteLookupSet::Page);
    case sitecmd::OnlySnapshot:
        return queue(SiteLookupSet::Snapshot);
    case sitecmd::ActualSizeScreenshot:
        ExportActualSize();
        return true;
    case sitecmd::AddUrls:
        AddUrls();
        return true;
    default:
        return CDocumentListView::executeCommand(id);
    }
}

CMySitePopView::CMySitePopView(const CViewContext &context, QWidget *parent)
    : CSitePopView(context, parent)
{ }

void CMySitePopView::OnInitialUpdate()
{
    CSitePopView::OnInitialUpdate();
    // The initial update ends by publishing the current selection, so the page views show it at
    // once.
    OnSelectionChanged(GetSingleSelection());
}

void CMySitePopView::OnSelectionChanged(int row)
{
    CSitePopView::OnSelectionChanged(row);
    CKovitaDoc *document = Context().document;
    if (!document)
        return;
    const CGenericTableData *table = Table();
    // With no row or no table, an empty URL is passed on.
    const QString url = row >= 0 && table ? table->GetText(row, kUrlColumn) : QString();
    // The thumbnail pane is asked to refresh only when SelectSiteUrl reports true.
    if (SelectSiteUrl(*document, url, this))
        emit refreshPanesRequested(kThumbnailPane);
}

void CMySitePopView::ReloadSelectedPage()
{
    CKovitaDoc *document = Context().document;
    if (!document)
        return;
    const QString current = document->SiteTable().GetCurrentKey();
    // The page is read again only when there is a current URL. The visible rows are repainted in
    // any case.
    if (!current.isEmpty())
        SelectSiteUrl(*document, current, this, true);
    viewport()->update();
}

void CMySitePopView::OnDocumentUpdated(QObject *sender, qint64 hint, qint64 hintObject)
{
    // A row notice carries the row number in hint and is handled whatever its sender. Out-of-range
    // rows are ignored, so hint 5 with 3 rows repaints nothing.
    if (hintObject == CKovitaDoc::kSiteRowHint) {
        // One row changed: only that row is drawn again.
        if (hint >= 0 && hint < RowCount())
            ListModel()->RepaintRow(int(hint));
        return;
    }
    // The list's own full notices do not make it read itself again.
    if (sender == this)
        return;
    // The list is read anew; the selected URL stays selected (where its row is now), or, when
    // its row went, the page views are emptied.
    const QString current
        = Context().document ? Context().document->SiteTable().GetCurrentKey() : QString();
    // The current key was read before this rereads the table, because rows may move. For example,
    // the current URL was at row 4 and a row above it was deleted: it is found and selected at row
    // 3.
    CSitePopView::OnDocumentUpdated(sender, hint, hintObject);
    if (current.isEmpty())
        return;
    const CGenericTableData *table = Table();
    const int row = table ? table->FindRowByText(kUrlColumn, current) : -1;
    if (row >= 0)
        SelectRow(row, false);
    else
        OnSelectionChanged(-1);
}

} // namespace zv
