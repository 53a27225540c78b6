#pragma once

// The commands of the site analyzer (URL list, URL box, "Add URLs") and its context menus.

#include "ui/framework/CommandMenu.h"

namespace zv {

class CCommandRegistry;

namespace sitecmd {
constexpr int AllLookups = 1460;
constexpr int OnlyWebPage = 2245;
constexpr int OnlySiteVisibility = 2246;
constexpr int OnlySnapshot = 2263;
constexpr int ActualSizeScreenshot = 2264;
constexpr int AddUrls = 2237;
constexpr int UrlBox = 2235;
} // namespace sitecmd

// Registers the site analyzer's own commands (the list commands are RegisterListCommands', "Add
// URLs" and the URL box the main window's).
void RegisterSiteAnalyzerCommands(CCommandRegistry &registry);

// Menu 429 of the URL list.
CCommandMenu SitePopMenu();
// Menu 169 of the page links.
CCommandMenu AnchorListMenu();

} // namespace zv
