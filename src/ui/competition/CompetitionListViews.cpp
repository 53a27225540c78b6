/*
 * Builds the competition list views on top of the document list framework. Each top list hands
 * CTopListView a Setup (profile section, default and available column specs, main column, two
 * flags) and a function that picks its table from the document's search results. CTopListView
 * points find, copy and the selection key at that main column and adds the site-analyzer command.
 * CKwSuggestionView sets up the same base directly for the suggestion table. It passes a selected
 * keyword to the context's keyword setter and looks up or queues keywords through the context's
 * lookup control. Every command goes through updateCommand for its enabled state and
 * executeCommand to run, and any other id falls back to the base class.
 */
#include "ui/competition/CompetitionListViews.h"

#include "analysis/CompetitionTables.h"
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "ui/views/CompetitionMenus.h"

namespace zv {

namespace {

// Column specs are comma-separated name and width entries; each view passes one as its default
// columns and one as its available columns.
const QString kTopSitesColumns
    = QStringLiteral("#:w80f,Site:w250,Strength:w100f,Google #:w50f,Yahoo #:w50f,Bing #:w50f");
const QString kTopUrlsColumns
    = QStringLiteral("#:w80f,URL:w350,Strength:w100f,Google #:w50f,Yahoo #:w50f,Bing #:w50f");
const QString kTopTitlesColumns = QStringLiteral("#:w80f,Title:w300");
// Top titles opens with only the rank and title columns, but offers the strength and per-engine
// rank columns through its available set.
const QString kTopTitlesAvailable
    = QStringLiteral("#:w80f,Title:w300,Strength:w100f,Google #:w50f,Yahoo #:w50f,Bing #:w50f");
const QString kTopAdvColumns
    = QStringLiteral("#:w80f,Display URL:w150,Title:w220,Snippet:w350,Landing URL:w300");
const QString kSuggestionColumns = QStringLiteral("Rank:w80f,Keyword:w250");
const QString kKeyword = QStringLiteral("Keyword");
const QString kAllEngines = QStringLiteral("all");

// "http://" in front of a site or URL that has no scheme.
QString WithScheme(const QString &text)
{
    // The text is trimmed first, so spaces around it never end up behind the added prefix. The
    // test is "contains", not "starts with", so a text holding either scheme anywhere is returned
    // unchanged.
    const QString trimmed = text.trimmed();
    if (trimmed.contains(QLatin1String("http://"), Qt::CaseInsensitive)
        || trimmed.contains(QLatin1String("https://"), Qt::CaseInsensitive))
        return trimmed;
    return QStringLiteral("http://") + trimmed;
}

} // namespace

// The one main column from the setup serves as the find, copy and selection-key column, so these
// three always agree.
CTopListView::CTopListView(
    const CViewContext &context, const Setup &setup, TableOf tableOf, QWidget *parent)
    : CLiveToBingListView(context, parent)
    , m_setup(setup)
{
    SetProfileSection(setup.section);
    SetDefaultColumns(setup.defaultColumns);
    SetAvailableColumns(setup.availableColumns);
    SetTableOf(std::move(tableOf));
    SetFindColumn(setup.mainColumn);
    SetCopyColumn(setup.mainColumn);
    SetSelectionKeyColumn(setup.mainColumn);
}

void CTopListView::OnCreateList()
{
    // The menu is picked before the base creates the list. Only CTopTitlesView sets titlesMenu.
    SetContextMenu(m_setup.titlesMenu ? TopTitlesMenu() : TopListMenu());
    CLiveToBingListView::OnCreateList();
}

QString CTopListView::FormatCellText(const QString &columnName, const QString &text) const
{
    return FormatStrengthCell(columnName, text);
}

bool CTopListView::updateCommand(int id, CCommandState &state)
{
    switch (id) {
    case viewcmd::AddToSiteAnalyzer:
        // A view without the site-analyzer command returns false here without asking the base
        // class. CTopTitlesView is that view, through its `false` flag.
        if (!m_setup.addsToSiteAnalyzer)
            return false;
        // Enabled only with at least one selected row and a lookup control in the context.
        state.enabled = SelectedCount() > 0 && Context().lookups;
        return true;
    default:
        return CLiveToBingListView::updateCommand(id, state);
    }
}

bool CTopListView::executeCommand(int id)
{
    switch (id) {
    case viewcmd::AddToSiteAnalyzer:
        if (!m_setup.addsToSiteAnalyzer)
            return false;
        AddToSiteAnalyzer();
        return true;
    default:
        return CLiveToBingListView::executeCommand(id);
    }
}

void CTopListView::AddToSiteAnalyzer()
{
    CLookupControl *lookups = Context().lookups;
    CGenericTableData *table = Table();
    // Returns without effect when the lookup control, the bound table or the document is missing.
    if (!lookups || !table || !Context().document)
        return;
    // For each selected row, a blank main-column cell is skipped. Any other value gets the scheme
    // if needed, is added as a site URL and gets a snapshot queued with the flag false.
    for (int row : SelectedRows()) {
        const QString text = table->GetText(row, m_setup.mainColumn).trimmed();
        if (text.isEmpty())
            continue;
        const QString url = WithScheme(text);
        lookups->AddSiteUrl(url);
        lookups->QueueSnapshot(url, false);
    }
}

// The setup lists section, default columns, available columns and main column; the two flags keep
// their defaults (site-analyzer command on, general top-list menu).
CTopSitesView::CTopSitesView(const CViewContext &context, QWidget *parent)
    : CTopListView(
        context,
        { QStringLiteral("Top Sites View"), kTopSitesColumns, kTopSitesColumns,
            QStringLiteral("Site") },
        [](CKovitaDoc &document) { return &document.SearchResults().SiteTable(); }, parent)
{ }

CTopURLsView::CTopURLsView(const CViewContext &context, QWidget *parent)
    : CTopListView(
        context,
        { QStringLiteral("Top URL View"), kTopUrlsColumns, kTopUrlsColumns, QStringLiteral("URL") },
        [](CKovitaDoc &document) { return &document.SearchResults().UrlTable(); }, parent)
{ }

// The trailing `false, true` turn off "Add To Site Analyzer" and pick the titles menu.
CTopTitlesView::CTopTitlesView(const CViewContext &context, QWidget *parent)
    : CTopListView(
        context,
        { QStringLiteral("Top Titles View"), kTopTitlesColumns, kTopTitlesAvailable,
            QStringLiteral("Title"), false, true },
        [](CKovitaDoc &document) { return &document.SearchResults().TitleTable(); }, parent)
{ }

// "Display URL" is the main column here, so copy, find and the site-analyzer command all use the
// displayed URL.
CTopAdvView::CTopAdvView(const CViewContext &context, QWidget *parent)
    : CTopListView(
        context,
        { QStringLiteral("Top Advertisers View"), kTopAdvColumns, kTopAdvColumns,
            QStringLiteral("Display URL") },
        [](CKovitaDoc &document) { return &document.SearchResults().AdTable(); }, parent)
{ }

// Unlike the top lists, it is built directly on CDocumentListView and has no strength formatting.
// A double click runs the same command as LookupSelected.
CKwSuggestionView::CKwSuggestionView(const CViewContext &context, QWidget *parent)
    : CDocumentListView(context, parent)
{
    SetProfileSection(QStringLiteral("Keyword Suggestion View"));
    SetDefaultColumns(kSuggestionColumns);
    SetAvailableColumns(kSuggestionColumns);
    SetTableOf([](CKovitaDoc &document) { return &document.SearchResults().SuggestionTable(); });
    SetFindColumn(kKeyword);
    SetCopyColumn(kKeyword);
    SetSelectionKeyColumn(kKeyword);
    // Row notices are handled rather than ignored.
    SetIgnoresRowNotices(false);
    SetDoubleClickCommand(viewcmd::LookupSelected);
}

void CKwSuggestionView::OnCreateList()
{
    SetContextMenu(SuggestionMenu());
    CDocumentListView::OnCreateList();
}

void CKwSuggestionView::OnSelectionChanged(int row)
{
    // The base handles the selection first. The keyword setter is called only for a real row (not
    // -1), only when the context has a setter, and only when the keyword cell could be read.
    CDocumentListView::OnSelectionChanged(row);
    QString keyword;
    if (row >= 0 && Context().setKeywordText && GetSelectedCellText(kKeyword, &keyword))
        Context().setKeywordText(keyword);
}

bool CKwSuggestionView::updateCommand(int id, CCommandState &state)
{
    switch (id) {
    case viewcmd::LookupSelected:
        // A lookup needs exactly one selected row, while queueing works on any non-empty
        // selection. Both need a lookup control.
        state.enabled = GetSingleSelection() >= 0 && Context().lookups;
        return true;
    case viewcmd::QueueForLookup:
        state.enabled = SelectedCount() > 0 && Context().lookups;
        return true;
    default:
        return CDocumentListView::updateCommand(id, state);
    }
}

bool CKwSuggestionView::executeCommand(int id)
{
    switch (id) {
    case viewcmd::LookupSelected:
        // Runs without checking the enabled state again; LookupSelected and QueueSelected guard
        // themselves.
        LookupSelected();
        return true;
    case viewcmd::QueueForLookup:
        QueueSelected();
        return true;
    default:
        return CDocumentListView::executeCommand(id);
    }
}

void CKwSuggestionView::LookupSelected()
{
    QString keyword;
    // Looks up on all engines. The call differs from QueueSelected only in its last argument, true
    // here.
    if (Context().lookups && Context().document && GetSelectedCellText(kKeyword, &keyword))
        Context().lookups->LookupKeyword(keyword, kAllEngines, false, true);
}

void CKwSuggestionView::QueueSelected()
{
    CGenericTableData *table = Table();
    if (!Context().lookups || !Context().document || !table)
        return;
    // Each selected row's keyword cell is passed as read, on all engines, with the last argument
    // false.
    for (int row : SelectedRows())
        Context().lookups->LookupKeyword(table->GetText(row, kKeyword), kAllEngines, false, false);
}

} // namespace zv
