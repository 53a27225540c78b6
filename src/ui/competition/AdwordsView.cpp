/*
 * Fills and drives the advertisers grid. Populate() clears the model and asks GetDataSource() for
 * the table. It turns the table into rows with BuildAdGridRows and maps each row to a record whose
 * cells follow ColumnSpec(). Commands arrive through updateCommand and executeCommand.
 * IsMenuCommand decides which ids the grid handles itself, IsMenuCommandEnabled gates them on the
 * selection or the row count, and RunMenuCommand dispatches them. CAdwordsView only supplies the
 * document's search results as the data source.
 */
#include "ui/competition/AdwordsView.h"

#include "analysis/AdvertiserGrid.h"
#include "app/KovitaDoc.h"

#include <QApplication>
#include <QClipboard>

namespace zv {

namespace {

// Cells are appended in column order: number, status image, title, display URL, three ranks,
// landing URL; a change here must follow ColumnSpec().
CReportRecord RecordOf(const zv::AdGridRow &row)
{
    CReportRecord record;
    record << CReportCell::Number(row.number, QString::number(row.number))
           << CReportCell::Image(row.statusImage, zv::AdStatusMeaning(row.statusImage));
    CReportCell title = CReportCell::Text(row.titleMarkup, row.titleTooltip);
    record << title << CReportCell::Text(row.displayUrl, row.displayUrl);
    const QString tooltips[3] = { QStringLiteral("Google Rank"), QStringLiteral("Yahoo Rank"),
        QStringLiteral("Bing Rank") };
    // Ranks are read at indexes 0, 1 and 2 in the order of the tooltips and the Google, Yahoo and
    // Bing columns, so row.ranks must hold at least three entries.
    for (size_t engine = 0; engine < 3; ++engine) {
        const int rank = row.ranks.at(engine);
        record << CReportCell::Number(rank, zv::AdRankText(rank), tooltips[engine]);
    }
    record << CReportCell::Text(row.landingUrl, row.landingUrl);
    return record;
}

void PutOnClipboard(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

} // namespace

QString CGoogleAdsView::ColumnSpec()
{
    // The column names here are the ones ColumnTexts, OpenSelectedColumnUrl and the copy commands
    // look up by string, so renaming a column means changing those strings too.
    return QStringLiteral("#:w30f,Status:w20fh:Hot or Not!:5,Title and Text:w250,Display URL:w200,"
                          "Google Rank:w20fh:Google Rank:0,Yahoo Rank:w20fh:Yahoo Rank:1,"
                          "Bing Rank:w20fh:Bing Rank:10,Landing URL:w300");
}

CGoogleAdsView::CGoogleAdsView(QWidget *parent)
    : CXTPReportViewEx(parent)
{
    Create();
}

void CGoogleAdsView::CreateColumns()
{
    ApplyColumnSpec(ColumnSpec());
}

void CGoogleAdsView::Populate()
{
    // Cleared first, so a missing data source leaves an empty grid rather than stale rows.
    Model().RemoveAll();
    const zv::CSearchResultTableData *results = GetDataSource();
    if (!results)
        return;
    const QList<zv::AdGridRow> rows = zv::BuildAdGridRows(*results);
    QList<CReportRecord> records;
    records.reserve(rows.size());
    for (const zv::AdGridRow &row : rows)
        records.append(RecordOf(row));
    Model().SetRecords(std::move(records));
    LayOutRows();
}

bool CGoogleAdsView::CopyAdTitlesOrTexts(bool allRows, bool titles)
{
    // Takes the Title and Text cells of the selected or all rows and picks titles or texts from
    // them; an empty result leaves the clipboard alone and reports failure.
    const QString text
        = zv::AdTitlesOrTextsText(ColumnTexts(QStringLiteral("Title and Text"), allRows), titles);
    if (text.isEmpty())
        return false;
    PutOnClipboard(text);
    return true;
}

QStringList CGoogleAdsView::SelectedSiteAnalyzerUrls() const
{
    QStringList urls;
    for (const QString &display : ColumnTexts(QStringLiteral("Display URL"), false)) {
        const QString url = zv::AdSiteAnalyzerUrl(display);
        // Display URLs that give no analyzer URL are dropped, so the list can be shorter than the
        // selection, or empty.
        if (!url.isEmpty())
            urls.append(url);
    }
    return urls;
}

bool CGoogleAdsView::IsMenuCommandEnabled(int command) const
{
    // The open commands need exactly one selected row, the selected-row commands at least one, and
    // every other command any row in the model; e.g. two selected rows enable copying but not
    // opening.
    const int selected = int(SelectedRows().size());
    switch (command) {
    case kOpenDisplayUrl:
    case kOpenLandingUrl:
        return selected == 1;
    case kCopySelectedRows:
    case kExportSelected:
    case kExportSelectedXlsx:
    case kCopySelectedLandingUrls:
    case kCopySelectedDisplayUrls:
    case kCopySelectedTitles:
    case kCopySelectedAdTexts:
    case kAddToSiteAnalyzer:
        return selected > 0;
    default:
        return Model().RecordCount() > 0;
    }
}

bool CGoogleAdsView::RunMenuCommand(int command)
{
    // Checked again because RunMenuCommand is public and can be called without updateCommand
    // having run.
    if (!IsMenuCommandEnabled(command))
        return false;
    switch (command) {
    case kOpenDisplayUrl:
        return OpenSelectedColumnUrl(QStringLiteral("Display URL"));
    case kOpenLandingUrl:
        return OpenSelectedColumnUrl(QStringLiteral("Landing URL"));
    case kCopySelectedRows:
        return CopySelectedRows();
    case kCopyAllRows:
        return CopyAllRows();
    case kExportSelected:
        return ExportRows(false);
    case kExportAll:
        return ExportRows(true);
    case kExportSelectedXlsx:
        return ExportRowsXlsx(false);
    case kExportAllXlsx:
        return ExportRowsXlsx(true);
    case kCopySelectedLandingUrls:
        return CopySelectedRows(QStringLiteral("Landing URL"));
    case kCopyAllLandingUrls:
        return CopyAllRows(QStringLiteral("Landing URL"));
    case kCopySelectedDisplayUrls:
        return CopySelectedRows(QStringLiteral("Display URL"));
    case kCopyAllDisplayUrls:
        return CopyAllRows(QStringLiteral("Display URL"));
    case kCopySelectedTitles:
        return CopyAdTitlesOrTexts(false, true);
    case kCopyAllTitles:
        return CopyAdTitlesOrTexts(true, true);
    case kCopySelectedAdTexts:
        return CopyAdTitlesOrTexts(false, false);
    case kCopyAllAdTexts:
        return CopyAdTitlesOrTexts(true, false);
    case kAddToSiteAnalyzer: {
        // Without a document the signal is not sent.
        if (!Document())
            return false;
        const QStringList urls = SelectedSiteAnalyzerUrls();
        if (urls.isEmpty())
            return false;
        emit AddToSiteAnalyzer(urls);
        return true;
    }
    default:
        return false;
    }
}

CCommandMenu CGoogleAdsView::ContextMenu() const
{
    using Item = CCommandMenuItem;
    const CCommandMenu copy { Item::Command(kCopySelectedRows, "Copy Selected Rows"),
        Item::Command(kCopyAllRows, "Copy All Rows"), Item::Separator(),
        Item::Command(kCopySelectedLandingUrls, "Copy Selected Landing URLs"),
        Item::Command(kCopyAllLandingUrls, "Copy All Landing URLs"),
        Item::Command(kCopySelectedDisplayUrls, "Copy Selected Display URLs"),
        Item::Command(kCopyAllDisplayUrls, "Copy All Display URLs"), Item::Separator(),
        Item::Command(kCopySelectedTitles, "Copy Selected Titles"),
        Item::Command(kCopyAllTitles, "Copy All Titles"),
        Item::Command(kCopySelectedAdTexts, "Copy Selected Ad Texts"),
        Item::Command(kCopyAllAdTexts, "Copy All Ad Texts") };
    const CCommandMenu exports { Item::Command(kExportSelected, "Selected To CSV File..."),
        Item::Command(kExportAll, "All To CSV File..."),
        Item::Command(kExportSelectedXlsx, "Selected To Excel File..."),
        Item::Command(kExportAllXlsx, "All To Excel File...") };
    // Every command placed in this menu is listed in IsMenuCommand, so this grid handles each of
    // them rather than the base grid.
    return { Item::Submenu("Copy To Clipboard", copy), Item::Submenu("Export", exports),
        Item::Separator(), Item::Command(kOpenDisplayUrl, "Open Display URL in Browser"),
        Item::Command(kOpenLandingUrl, "Open Landing URL in Browser"), Item::Separator(),
        Item::Command(kAddToSiteAnalyzer, "Add To Site Analyzer") };
}

bool CGoogleAdsView::updateCommand(int id, CCommandState &state)
{
    // For menu commands this grid's enable rules replace the base grid's state for the same ids.
    if (IsMenuCommand(id)) {
        state.enabled = IsMenuCommandEnabled(id);
        return true;
    }
    return CXTPReportViewEx::updateCommand(id, state);
}

// Must list the same ids as RunMenuCommand's cases; an id missing here is sent to the base grid by
// executeCommand instead.
bool CGoogleAdsView::IsMenuCommand(int id)
{
    switch (id) {
    case kOpenDisplayUrl:
    case kOpenLandingUrl:
    case kCopyAllRows:
    case kCopySelectedRows:
    case kExportAll:
    case kExportSelected:
    case kExportAllXlsx:
    case kExportSelectedXlsx:
    case kAddToSiteAnalyzer:
    case kCopySelectedLandingUrls:
    case kCopyAllLandingUrls:
    case kCopySelectedDisplayUrls:
    case kCopyAllDisplayUrls:
    case kCopySelectedTitles:
    case kCopyAllTitles:
    case kCopySelectedAdTexts:
    case kCopyAllAdTexts:
        return true;
    default:
        return false;
    }
}

bool CGoogleAdsView::executeCommand(int id)
{
    if (!IsMenuCommand(id))
        return CXTPReportViewEx::executeCommand(id);
    // The id counts as handled even when RunMenuCommand fails, so it is never passed on to the
    // base grid.
    RunMenuCommand(id);
    return true;
}

CAdwordsView::CAdwordsView(QWidget *parent)
    : CGoogleAdsView(parent)
{
    setObjectName(QStringLiteral("AdwordsView"));
    setAccessibleName(QStringLiteral("Advertisers (View B)"));
}

const zv::CSearchResultTableData *CAdwordsView::GetDataSource() const
{
    // Null without a document, which leaves the grid empty after Populate.
    return Document() ? &Document()->SearchResults() : nullptr;
}

} // namespace zv
