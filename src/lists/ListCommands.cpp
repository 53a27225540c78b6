/*
 * Answers, for a command number, whether a list handles it and whether it is enabled for the given
 * row and selection counts. It also finds the keyword and URL columns whose cells the search and
 * open commands use, and UrlToOpen turns such a URL cell into the text that is opened.
 */
#include "lists/ListCommands.h"

namespace zv {

bool IsListCommand(int id)
{
    using namespace listcmd;
    // Only the numbers listed here count; the header-menu sort and align numbers fall to the
    // default and give false.
    switch (id) {
    case SetupColorsAndFont:
    case SetupColumns:
    case OpenInBrowser:
    case CopyAllRows:
    case CopySelectedRows:
    case SelectAll:
    case UnselectAll:
    case InvertSelection:
    case DeleteSelected:
    case CopyColumnsAllRows:
    case CopyColumnsSelectedRows:
    case ExportAllRows:
    case ExportSelectedRows:
    case ExportAllRowsXlsx:
    case ExportSelectedRowsXlsx:
    case SearchGoogle:
    case SearchYahoo:
    case SearchBing:
    case Print:
    case PrintDirect:
    case PrintPreview:
        return true;
    default:
        return false;
    }
}

bool IsListCommandEnabled(int id, const CListCommandContext &context)
{
    using namespace listcmd;
    const bool hasRows = context.rowCount > 0;
    const bool hasSelection = context.selectedCount > 0;
    // Example: 5 rows with 2 selected enable the all-rows and selected-rows commands, but not
    // OpenInBrowser or the searches, which need exactly one selected row. The setup and print
    // commands stay enabled even with no rows.
    switch (id) {
    case CopyAllRows:
    case CopyColumnsAllRows:
    case SelectAll:
    case InvertSelection:
    case ExportAllRows:
    case ExportAllRowsXlsx:
        return hasRows;
    case CopySelectedRows:
    case CopyColumnsSelectedRows:
    case UnselectAll:
    case DeleteSelected:
    case ExportSelectedRows:
    case ExportSelectedRowsXlsx:
        return hasSelection;
    case OpenInBrowser:
        return context.selectedCount == 1 && context.hasUrl;
    case SearchGoogle:
    case SearchYahoo:
    case SearchBing:
        return context.selectedCount == 1 && context.hasKeyword;
    case SetupColorsAndFont:
    case SetupColumns:
    case Print:
    case PrintDirect:
    case PrintPreview:
        return true;
    default:
        return false;
    }
}

const QStringList &KeywordColumnNames()
{
    static const QStringList names { QStringLiteral("Keywords"), QStringLiteral("Keyword"),
        QStringLiteral("Word"), QStringLiteral("Keyword Ideas"), QStringLiteral("Idee Keyword") };
    return names;
}

const QStringList &UrlColumnNames()
{
    static const QStringList names { QStringLiteral("URL"), QStringLiteral("Full URL"),
        QStringLiteral("Domain"), QStringLiteral("IP") };
    return names;
}

int FindFirstColumnOf(const QStringList &headers, const QStringList &names)
{
    // Headers form the outer loop, so with headers "Domain","URL" and the URL names the result is
    // 0.
    for (qsizetype i = 0; i < headers.size(); ++i) {
        for (const QString &name : names) {
            if (headers.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
    }
    return -1;
}

QString UrlToOpen(const QString &cellText)
{
    if (cellText.size() > 3 && !cellText.contains(QLatin1String("http://"), Qt::CaseInsensitive)
        && !cellText.contains(QLatin1String("https://"), Qt::CaseInsensitive))
        return QStringLiteral("http://") + cellText;
    return cellText;
}

} // namespace zv
