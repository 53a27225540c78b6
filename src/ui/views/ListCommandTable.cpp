/*
 * Registers the list and view commands with a command registry from one fixed table. Each entry
 * pairs a command id with its text. Most texts hold a description and, after the newline, the menu
 * label, and the print entry also carries a shortcut. The labels are the same texts the menu
 * builders use for these ids, apart from the two column copies, whose menu texts come from the
 * callers.
 */
#include "ui/views/ListCommandTable.h"

#include "lists/ListCommands.h"
#include "ui/framework/CommandRegistry.h"
#include "ui/views/CompetitionMenus.h"

namespace zv {

void RegisterListCommands(CCommandRegistry &registry)
{
    // Static, so the table is built on the first call and lives for the rest of the program. In
    // the texts a single ampersand marks a menu mnemonic and a doubled one shows a literal
    // ampersand; the last two entries carry only one text, with no newline.
    static const CCommandSpec commands[] = {
        { listcmd::SetupColorsAndFont,
            "Set the row colors and the font of the list\nSetup "
            "Colors && Font..." },
        { listcmd::SetupColumns,
            "Choose, order and size the columns of the list\nSetup "
            "Columns..." },
        { listcmd::OpenInBrowser,
            "Open the URL of the selected row in the browser\nOpen in "
            "Browser" },
        { listcmd::CopyAllRows, "Copy all rows to the clipboard\nCopy All Rows" },
        { listcmd::CopySelectedRows, "Copy the selected rows to the clipboard\nSelected Rows" },
        { listcmd::SelectAll, "Select all rows\n&Select All" },
        { listcmd::UnselectAll, "Clear the selection\n&Unselect All" },
        { listcmd::InvertSelection, "Select the rows that are not selected\n&Invert Selection" },
        { listcmd::DeleteSelected, "Delete the selected rows\n&Delete Selected" },
        { listcmd::CopyColumnsAllRows,
            "Choose columns, then copy all rows\nSelect Columns && "
            "All Rows..." },
        { listcmd::CopyColumnsSelectedRows,
            "Choose columns, then copy the selected "
            "rows\nSelect Columns && Selected Rows..." },
        { listcmd::ExportAllRows, "Export all rows to a CSV file\nAll To CSV File" },
        { listcmd::ExportSelectedRows,
            "Export the selected rows to a CSV file\nSelected To CSV "
            "File" },
        { listcmd::ExportAllRowsXlsx, "Export all rows to an Excel workbook\nAll To Excel File" },
        { listcmd::ExportSelectedRowsXlsx,
            "Export the selected rows to an Excel workbook\nSelected To Excel File" },
        { listcmd::SearchGoogle, "Search the selected keyword in Google\nSearch in Google" },
        { listcmd::SearchYahoo, "Search the selected keyword in Yahoo\nSearch in Yahoo" },
        { listcmd::SearchBing, "Search the selected keyword in Bing\nSearch in Bing" },
        { listcmd::Print, "Print the list\n&Print...", "Ctrl+P" },
        { listcmd::PrintDirect, "Print the list without asking\nPrint Direct" },
        { listcmd::PrintPreview, "Show the printed pages of the list\nPrint Pre&view" },
        { viewcmd::AddToSiteAnalyzer,
            "Add the selected rows to the site analyzer\nAdd To Site "
            "Analyzer" },
        { viewcmd::LookupSelected, "Look up the selected keyword\n&Lookup Selected" },
        { viewcmd::QueueForLookup,
            "Queue Selected Keywords For Duzivirariv Oduraz "
            "Lookup\nCompetition Queue" },
        { viewcmd::CopySelectedColumn, "Copy Selected Keywords" },
        { viewcmd::CopyAllColumn, "Copy All Keywords" },
    };
    // The whole array is handed over in one call.
    registry.add(commands);
}

} // namespace zv
