/*
 * Builds context menus as plain tables of command items, separators and submenus, returned by
 * value. The small builders supply the selection, copy and export groups. Join puts separators
 * between groups. DocumentListMenu assembles the shape shared by the top list, titles and
 * suggestion menus, while KeywordLinesMenu composes its own.
 */
#include "ui/views/CompetitionMenus.h"

#include "lists/ListCommands.h"

namespace zv {

using Item = CCommandMenuItem;

CCommandMenu SelectionItems()
{
    return { Item::Command(listcmd::SelectAll, "&Select All"),
        Item::Command(listcmd::UnselectAll, "&Unselect All"),
        Item::Command(listcmd::InvertSelection, "&Invert Selection") };
}

CCommandMenu CopyItems(const char *selectedText, const char *allText)
{
    // A doubled ampersand shows one literal ampersand in the menu text; the caller's texts name
    // the two column copies.
    return { Item::Command(listcmd::CopySelectedRows, "Selected Rows"),
        Item::Command(listcmd::CopyAllRows, "All Rows"),
        Item::Command(viewcmd::CopySelectedColumn, selectedText),
        Item::Command(viewcmd::CopyAllColumn, allText),
        Item::Command(listcmd::CopyColumnsSelectedRows, "Select Columns && Selected Rows..."),
        Item::Command(listcmd::CopyColumnsAllRows, "Select Columns && All Rows...") };
}

CCommandMenu Join(std::initializer_list<CCommandMenu> parts)
{
    CCommandMenu menu;
    for (const CCommandMenu &part : parts) {
        // A separator goes before each part once the menu has items: Join({A, B}) gives A,
        // separator, B, and a leading empty part adds none.
        if (!menu.isEmpty())
            menu.append(Item::Separator());
        menu += part;
    }
    return menu;
}

CCommandMenu ExportItems()
{
    return { Item::Command(listcmd::ExportSelectedRows, "Selected To CSV File..."),
        Item::Command(listcmd::ExportAllRows, "All To CSV File..."),
        Item::Command(listcmd::ExportSelectedRowsXlsx, "Selected To Excel File..."),
        Item::Command(listcmd::ExportAllRowsXlsx, "All To Excel File...") };
}

CCommandMenu DocumentListMenu(const char *selectedText, const char *allText,
    std::initializer_list<CCommandMenu> ownGroups, bool withExport)
{
    CCommandMenu menu { Item::Submenu("Copy To Clipboard", CopyItems(selectedText, allText)) };
    if (withExport)
        menu.append(Item::Submenu("Export", ExportItems()));
    // Each own group lands after a separator; TopTitlesMenu passes none, so nothing is added.
    for (const CCommandMenu &group : ownGroups)
        menu = Join({ menu, group });
    // The closing groups: delete, the selection items and Open in Browser, each after a separator.
    return Join({ menu, { Item::Command(listcmd::DeleteSelected, "&Delete Selected") },
        SelectionItems(), { Item::Command(listcmd::OpenInBrowser, "Open in Browser") } });
}

CCommandMenu TopListMenu()
{
    return DocumentListMenu("Selected URLs", "All URLs",
        { { Item::Command(viewcmd::AddToSiteAnalyzer, "Add To Site Analyzer") } });
}

CCommandMenu TopTitlesMenu()
{
    return DocumentListMenu("Selected Titles", "All Titles", {});
}

CCommandMenu SuggestionMenu()
{
    return DocumentListMenu("Selected Keywords", "All Keywords",
        { { Item::Command(viewcmd::LookupSelected, "&Lookup Selected"),
            Item::Command(viewcmd::QueueForLookup, "&Queue For Lookup") } });
}

CCommandMenu KeywordLinesMenu()
{
    // This menu carries copy and export but no delete or Open in Browser.
    return Join(
        { { Item::Submenu("Copy To Clipboard", CopyItems("Selected Keywords", "All Keywords")),
              Item::Submenu("Export", ExportItems()) },
            SelectionItems() });
}

} // namespace zv
