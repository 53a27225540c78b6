/*
 * Declares the main window's commands for the command registry. Each entry gives an id from
 * CommandIds.h and a text, and optionally a shortcut, an icon file and a trailing flag;
 * RegisterFrameCommands adds the whole table at once. Print and PrintPreview reuse the list
 * commands' ids, and CopySelectedKeywords, CopyAllKeywords and KeywordListColors reuse view and
 * keyword-list ids, so each of these numbers is registered here as well as beside its own list or
 * view.
 */
#include "ui/app/FrameCommands.h"

#include "ui/app/CommandIds.h"
#include "ui/framework/CommandRegistry.h"

namespace zv {

namespace {

// In a text, a newline separates the longer description from the menu label, and a tab separates
// the label from a shortcut shown with it. An ampersand marks the mnemonic, and "&&" stands for a
// literal ampersand, as in "Colors && Fonts". Entries without a newline, such as the keyword
// commands, give only a label.
const CCommandSpec kFrameCommands[] = {
    { cmd::New, "Create a new project\n&New\tCtrl+N", "", "new.svg" },
    { cmd::Open, "Open an existing project\n&Open...\tCtrl+O", "", "open.svg" },
    { cmd::Save, "Save the project\n&Save\tCtrl+S", "", "save.svg" },
    { cmd::Print, "Print the active list\n&Print...\tCtrl+P", "", "print.svg" },
    { cmd::PrintPreview, "Preview the printout of the active list\nPrint Pre&view" },
    { cmd::PrintSetup, "Change the printer and printing options\nP&rint Setup..." },
    { cmd::RecentFile1, "Open this project\n&1" },
    { cmd::RecentFile1 + 1, "Open this project\n&2" },
    { cmd::RecentFile1 + 2, "Open this project\n&3" },
    { cmd::RecentFile1 + 3, "Open this project\n&4" },
    { cmd::About, "Show the program's version\n&About..." },
    { cmd::Exit, "Quit the program\nE&xit" },
    { cmd::ExitRibbon, "Quit the program\nE&xit" },
    { cmd::NewProject, "Create a new project\nNew Project" },
    { cmd::OpenProject, "Open an existing project\nOpen Project" },
    { cmd::SaveAs, "Save the project to a new location\nSave As", "Ctrl+Shift+S" },
    { cmd::DataStorePath, "Set data store path\nSet data store path", "", "datastore.svg" },
    { cmd::AppSettings, "Change the program's settings\nApp Settings...", "", "settings.svg" },
    { cmd::OpenSampleProject, "Open a project with sample data\nOpen Sample Project" },
    { cmd::RebuildSampleProject,
        "Replace the sample project with the sample data shipped with the program\n"
        "Rebuild Sample Project..." },
    { cmd::Find, "Find a text in the active list\nFind\tCtrl+F", "", "find.svg" },
    { cmd::FindAgain, "Find the text again\nFind Again\tF3" },
    { cmd::StopAllLookups, "Stop all lookups\nStop All", "", "stop.svg" },
    { cmd::CopySelectedKeywords, "Copy Selected Keywords" },
    { cmd::CopyAllKeywords, "Copy All Keywords" },
    { cmd::DeleteSelectedKeywords, "Delete &Selected Base Keywords" },
    { cmd::DeleteAllKeywords, "Delete &All Base Keywords" },
    { cmd::LookupKeywordAgain, "&Lookup Selected Base Keyword Again" },
    { cmd::KeywordListColors, "Setup Colors && Fonts..." },
    { cmd::ImportResultPage,
        "Import a result page saved from a browser as an engine's page of the selected keyword\n"
        "&Import Result Page..." },
    { cmd::SearchInGoogle, "Search in Google" },
    { cmd::SearchInYahoo, "Search in Yahoo" },
    { cmd::SearchInBing, "Search in Bing" },
    { cmd::MarketRegion, "Choose the project's market region\nMarket Region", "", "region.svg" },
    { cmd::AddUrls, "Add URLs to the site analyzer\nAdd URLs", "", "addurls.svg" },
    { cmd::ToggleHelp, "View Quick Help\nQuick Help", "F1", "help.svg", true },
    { cmd::HideHelp, "Hide Quick Help\nHide Help" },
    { cmd::ShowHelp, "Show Quick Help\nView Help" },
    { cmd::ClosePreview, "Close the web page thumbnail\nClose Snapshot" },
    { cmd::ShowPreview, "Show the web page thumbnail\nShow Snapshot" },
    { cmd::TogglePreview, "Show or hide the web page thumbnail\nSnapshot", "", "snapshot.svg",
        true },
    { cmd::PanelTheme, "Change panel theme\nChange panel theme", "", "theme.svg" },
    { cmd::RestoreWindow, "Restore the window from the system tray\n&Restore Window..." },
    { cmd::SystemTray, "Minimize the application to system tray\nSystem Tray", "", "tray.svg" },
    { cmd::ReportHtml, "Write the summary report of the keyword as HTML\nSummary Report (HTML)", "",
        "report-html.svg" },
    { cmd::ReportPdfSummary, "Write the summary report of the keyword as PDF\nSummary Report (PDF)",
        "", "report-pdf.svg" },
    { cmd::ReportPdfSites, "Write the top competing sites as PDF\nTop Competing Sites (PDF)", "",
        "report-pdf.svg" },
    { cmd::ReportPdfUrls, "Write the top competing URLs as PDF\nTop Competing URLs (PDF)", "",
        "report-pdf.svg" },
    { cmd::CustomizePdf, "Heading and footer of the reports\nCustomize PDF Reports", "",
        "customize.svg" },
    { cmd::SerpStatistics, "View SERP Statistics\nSERP Statistics", "", "statistics.svg" },
    { cmd::TrackedSites,
        "Your own site and competitors whose ranks are followed over time\n"
        "Tracked Sites...",
        "", "tracked-sites.svg" },
    { cmd::HomePage, "Open the program's documentation\nHome Page" },
    { cmd::KnowledgeBase, "Open the program's knowledge base\nKnowledge Base" },
};

} // namespace

void RegisterFrameCommands(CCommandRegistry &registry)
{
    // The table is passed whole, so adding a command means adding only a row above, with an id
    // that is not registered elsewhere.
    registry.add(kFrameCommands);
}

} // namespace zv
