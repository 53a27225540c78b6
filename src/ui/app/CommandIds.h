#pragma once

// The numbers of the main window's commands. Lists and views declare theirs beside their own
// command tables; the window's names for those are the same numbers, not copies.

#include "lists/ListCommands.h"
#include "ui/competition/BaseKeywordList.h"
#include "ui/site/SiteAnalyzerCommands.h"
#include "ui/views/CompetitionMenus.h"

namespace zv {

namespace cmd {
// Application and project commands.
constexpr int New = 57600;
constexpr int Open = 57601;
constexpr int Save = 57603;
constexpr int PrintSetup = 57606;
constexpr int Print = listcmd::Print;
constexpr int PrintPreview = listcmd::PrintPreview;
constexpr int RecentFile1 = 57616; // to RecentFile1 + 3
constexpr int About = 57664;
constexpr int Exit = 57665;
constexpr int ExitRibbon = 1431;
constexpr int NewProject = 2201;
constexpr int OpenProject = 2202;
constexpr int SaveAs = 2209;
constexpr int DataStorePath = 2116;
constexpr int AppSettings = 2234;
constexpr int OpenSampleProject = 2299;
constexpr int RebuildSampleProject = 2300;

// Find.
constexpr int Find = 57636;
constexpr int FindAgain = 32799;

// Lookups and base keywords.
constexpr int StopAllLookups = 1464;
constexpr int CopySelectedKeywords = viewcmd::CopySelectedColumn;
constexpr int CopyAllKeywords = viewcmd::CopyAllColumn;
constexpr int DeleteSelectedKeywords = 32778;
constexpr int DeleteAllKeywords = 32779;
constexpr int LookupKeywordAgain = 32780;
constexpr int KeywordListColors = basekwcmd::ColorsAndFonts;
constexpr int SearchInGoogle = 1487;
constexpr int SearchInYahoo = 1488;
constexpr int SearchInBing = 1489;
constexpr int MarketRegion = 32798;
constexpr int ImportResultPage = 32830;

// Site analyzer.
constexpr int AddUrls = sitecmd::AddUrls;
constexpr int UrlBox = sitecmd::UrlBox;

// Panes, tray, theme.
constexpr int ToggleHelp = 2203;
constexpr int HideHelp = 2204;
constexpr int ShowHelp = 2205;
constexpr int ClosePreview = 32824;
constexpr int TogglePreview = 32825;
constexpr int ShowPreview = 32826;
constexpr int PanelTheme = 2117;
constexpr int RestoreWindow = 401;
constexpr int SystemTray = 1430;

// Reports and statistics.
constexpr int ReportHtml = 32790;
constexpr int ReportPdfSummary = 32791;
constexpr int ReportPdfSites = 32792;
constexpr int ReportPdfUrls = 32793;
constexpr int CustomizePdf = 32797;
constexpr int SerpStatistics = 32827;
// The project's tracked sites (the rank history's sites).
constexpr int TrackedSites = 32900;

// Web links to the program's own documentation; the banner pane.
constexpr int HomePage = 2112;
constexpr int KnowledgeBase = 2114;
constexpr int Banner = 2115;

// Panes.
constexpr int PaneOptions = 403;
constexpr int PaneProperties = 404;
constexpr int PaneHelp = 407;
constexpr int PaneSnapshot = 166;
constexpr int PaneAll = -1;
} // namespace cmd

} // namespace zv
