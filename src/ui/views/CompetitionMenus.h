#pragma once

// The context menus of the competition lists and the commands they add to the list commands.

#include "ui/framework/CommandMenu.h"

namespace zv {

namespace viewcmd {
constexpr int LookupSelected = 1460;
constexpr int AddToSiteAnalyzer = 2239;
constexpr int CopySelectedColumn = 2240;
constexpr int CopyAllColumn = 2241;
constexpr int QueueForLookup = 32801;
} // namespace viewcmd

// Pieces the menus are made of: "&Select All", "&Unselect All", "&Invert Selection"; the
// "Copy To Clipboard" items with the texts of the column copies; parts joined by separators.
CCommandMenu SelectionItems();
CCommandMenu CopyItems(const char *selectedText, const char *allText);
CCommandMenu Join(std::initializer_list<CCommandMenu> parts);
// The file exports of a list: the selected or all rows to a CSV file or an Excel workbook.
CCommandMenu ExportItems();
// The shape the document lists' menus share: "Copy To Clipboard" with the column copies named by
// `selectedText` and `allText`, the "Export" submenu (ExportItems) unless a group of the list
// carries its own, the list's own groups, "&Delete Selected", the selection items and "Open in
// Browser", each group after a separator.
CCommandMenu DocumentListMenu(const char *selectedText, const char *allText,
    std::initializer_list<CCommandMenu> ownGroups, bool withExport = true);

// Menu 157 of the top sites, URLs and advertisers ("URLs" in the copy texts).
CCommandMenu TopListMenu();
// Menu 158 of the top titles.
CCommandMenu TopTitlesMenu();
// Menu 136 of the keyword suggestions.
CCommandMenu SuggestionMenu();
// Menu 135 of the word frequency list.
CCommandMenu KeywordLinesMenu();

} // namespace zv
