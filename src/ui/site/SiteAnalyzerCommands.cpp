/*
 * Registers the descriptions of the site analyzer's lookup and export commands and builds the
 * context menus of the URL list and the page links. Both menus are built on the shared
 * document-list menu.
 */
#include "ui/site/SiteAnalyzerCommands.h"

#include "lists/ListCommands.h"
#include "ui/framework/CommandRegistry.h"
#include "ui/views/CompetitionMenus.h"

namespace zv {

using Item = CCommandMenuItem;

void RegisterSiteAnalyzerCommands(CCommandRegistry &registry)
{
    // Each entry pairs a command id with its text. The part after the newline matches the
    // command's menu label, for example "Only Web Page URL".
    static const CCommandSpec commands[] = {
        { sitecmd::OnlyWebPage, "Fetch the pages of the selected URLs again\nOnly Web Page URL" },
        { sitecmd::OnlySiteVisibility,
            "Look up the web visibility of the selected URLs\nOnly Site Visibility" },
        { sitecmd::OnlySnapshot,
            "Take new snapshots of the selected URLs\nOnly Web Page Snapshot" },
        { sitecmd::ActualSizeScreenshot,
            "Save the snapshot of the selected URL at its actual size\nActual Size "
            "Screenshot..." },
    };
    registry.add(commands);
}

CCommandMenu SitePopMenu()
{
    CCommandMenu exports = ExportItems();
    // The export submenu is the shared export items plus the actual-size screenshot, which the
    // page-links menu does not have.
    exports.append(Item::Command(sitecmd::ActualSizeScreenshot, "Actual Size Screenshot..."));
    return DocumentListMenu("Selected URLs", "All URLs",
        { { Item::Submenu("Export", exports) },
            { Item::Submenu("Lookup Selected",
                { Item::Command(sitecmd::AllLookups, "All &Lookups"),
                    Item::Command(sitecmd::OnlySiteVisibility, "Only Site Visibility"),
                    Item::Command(sitecmd::OnlyWebPage, "Only Web Page URL"),
                    Item::Command(sitecmd::OnlySnapshot, "Only Web Page Snapshot") }) } },
        false);
}

CCommandMenu AnchorListMenu()
{
    // Only the shared items for selected and all URLs, with no extra submenus.
    return DocumentListMenu("Selected URLs", "All URLs", {});
}

} // namespace zv
