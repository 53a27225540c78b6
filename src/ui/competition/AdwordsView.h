#pragma once

// The "Advertisers (View B)" tab: the advertisements of the current keyword in a report grid,
// with the title and text as formatted text, the URLs, and where the advertiser's host ranks in
// each engine's organic results, summed up by a status mark. Menu 430 copies, exports, opens and
// hands display URLs to the site analyzer.

#include "lists/ListCommands.h"
#include "ui/lists/XTPReportViewEx.h"
#include "ui/views/CompetitionMenus.h"

#include <QStringList>

namespace zv {

// The grid; without a data source of its own it stays empty.
class CGoogleAdsView : public CXTPReportViewEx
{
    Q_OBJECT
public:
    // Commands of menu 430 besides the grid's copy and export.
    enum Command : int {
        kOpenDisplayUrl = listcmd::OpenInBrowser,
        kCopyAllRows = listcmd::CopyAllRows,
        kCopySelectedRows = listcmd::CopySelectedRows,
        kExportAll = listcmd::ExportAllRows,
        kExportSelected = listcmd::ExportSelectedRows,
        kExportAllXlsx = listcmd::ExportAllRowsXlsx,
        kExportSelectedXlsx = listcmd::ExportSelectedRowsXlsx,
        kAddToSiteAnalyzer = viewcmd::AddToSiteAnalyzer,
        kCopySelectedLandingUrls = 2265,
        kCopyAllLandingUrls = 2266,
        kCopySelectedDisplayUrls = 2267,
        kCopyAllDisplayUrls = 2268,
        kCopySelectedTitles = 2269,
        kCopyAllTitles = 2270,
        kCopySelectedAdTexts = 2271,
        kCopyAllAdTexts = 2272,
        kOpenLandingUrl = 2273
    };

    static QString ColumnSpec();

    explicit CGoogleAdsView(QWidget *parent = nullptr);

    // Carries out a command of menu 430; false when it does not apply (no rows, no selection,
    // not exactly one selected row for the open commands).
    bool RunMenuCommand(int command);
    bool IsMenuCommandEnabled(int command) const;
    // Whether the command is one of menu 430's (they share their numbers with the list commands
    // where they do the same).
    static bool IsMenuCommand(int id);
    // The URLs "Add To Site Analyzer" hands on for the selected rows.
    QStringList SelectedSiteAnalyzerUrls() const;

    CCommandMenu ContextMenu() const override;
    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

signals:
    // "Add To Site Analyzer": each URL is to be added and its snapshot queued (not forced).
    void AddToSiteAnalyzer(const QStringList &urls);

protected:
    void CreateColumns() override;
    void Populate() override;

private:
    bool CopyAdTitlesOrTexts(bool allRows, bool titles);
};

// The grid that is shown: its data source is the document's keyword table.
class CAdwordsView : public CGoogleAdsView
{
    Q_OBJECT
public:
    explicit CAdwordsView(QWidget *parent = nullptr);

protected:
    const zv::CSearchResultTableData *GetDataSource() const override;
};

} // namespace zv
