#pragma once

#include <QString>
#include <QStringList>

// The commands that every list carries, by number, and the rules that enable them.
namespace zv {

namespace listcmd {
constexpr int SetupColorsAndFont = 1421;
constexpr int SetupColumns = 1452;
constexpr int OpenInBrowser = 1453;
constexpr int CopyAllRows = 1454;
constexpr int CopySelectedRows = 1455;
constexpr int SelectAll = 1456;
constexpr int UnselectAll = 1457;
constexpr int InvertSelection = 1458;
constexpr int DeleteSelected = 1459;
constexpr int CopyColumnsAllRows = 1465;
constexpr int CopyColumnsSelectedRows = 1466;
constexpr int ExportAllRows = 2159;
constexpr int ExportSelectedRows = 2163;
constexpr int ExportAllRowsXlsx = 2164;
constexpr int ExportSelectedRowsXlsx = 2165;
constexpr int SearchGoogle = 2210;
constexpr int SearchYahoo = 2211;
constexpr int SearchBing = 2212;
constexpr int Print = 57607;
constexpr int PrintDirect = 57608;
constexpr int PrintPreview = 57609;
// Header menu.
constexpr int SortAscending = 9325;
constexpr int SortDescending = 9326;
constexpr int AlignLeft = 9327;
constexpr int AlignCenter = 9328;
constexpr int AlignRight = 9329;
} // namespace listcmd

// What the enabling rules look at.
struct CListCommandContext
{
    int rowCount = 0;
    int selectedCount = 0;
    bool hasUrl = false; // the single selected row has a URL to open
    bool hasKeyword = false; // the single selected row has a keyword to search
};

// True for the commands above that a list handles itself.
bool IsListCommand(int id);
// Whether a list command is enabled; false for any other number.
bool IsListCommandEnabled(int id, const CListCommandContext &context);

// The header texts whose first match holds a row's keyword (search commands) and its URL (open
// in browser), compared ignoring case.
const QStringList &KeywordColumnNames();
const QStringList &UrlColumnNames();
// Index of the first of `headers` that equals one of `names` ignoring case (the order of
// `headers` decides), or -1.
int FindFirstColumnOf(const QStringList &headers, const QStringList &names);

// A URL cell of an unbound list as it is opened: "http://" in front of a text longer than 3
// characters that holds neither "http://" nor "https://" (ignoring case); otherwise unchanged.
QString UrlToOpen(const QString &cellText);

} // namespace zv
