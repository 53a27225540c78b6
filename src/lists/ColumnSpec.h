#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Column specs: the short texts that say which columns a list shows, in which order and how
// wide ("#:w80f,Anchor:w300,URL:w250"). Two dialects: the list dialect of the desktop lists and
// of the settings key "Columns", and the report dialect of the report grids, which adds flags,
// a tooltip and a header icon. Pure functions; no widget involved.
namespace zv {

// The pieces of a column list or list-dialect spec: split at CR, LF, TAB, ";" and ",", empty
// pieces dropped.
QStringList SplitColumnList(const QString &spec);

// The direction of the first sort by a column, in the table sort's terms (ascending puts larger
// numbers and texts from A first): false for rank columns ("Google #", "Rank", "#"), so that
// rank 1 comes first; true for all others.
bool FirstSortAscending(const QString &columnName);

// How a column's texts are aligned.
enum class ColumnAlign { Left, Center, Right };

// One column of the list dialect.
struct CListColumn
{
    QString name; // header text; "#" shows the 1-based row number
    int width = 100; // pixels
    bool fixed = false; // the user cannot drag its width
    ColumnAlign align = ColumnAlign::Left;

    bool operator==(const CListColumn &) const = default;
};

// Reads a list-dialect spec. An entry is a header text, optionally followed by ":w" and a width
// part; the header text ends at the first ":w". A width part holding an "f" is cut at that "f"
// and marks the column fixed; the width is the leading number of what remains (blanks and a sign
// allowed; no digits give 0). An entry without ":w" is 100 pixels wide and not fixed. A "c" or
// "r" right after the width's digits aligns the column's texts centred or to the right
// ("Strength:w100rf"); readers that know only widths take the same width from it.
QList<CListColumn> ParseListColumnSpec(const QString &spec);

// Writes columns in the list dialect. With widths, a column wider than 0 gets ":w%d", its
// alignment letter unless it is left-aligned, and "f" when fixed; a column of width 0 is written
// without ":w" (it comes back 100 wide), or as ":w100" with the letter when it is not
// left-aligned. Without widths the header texts are joined by "," (the column list of the copy
// and export commands).
QString WriteListColumnSpec(const QList<CListColumn> &columns, bool withWidths);

// The header texts of a spec's entries, each cut at its first ":", joined by ",".
QString ColumnNamesOfSpec(const QString &spec);

// One column of the report dialect.
struct CReportColumn
{
    QString name; // internal name; also the caption unless hideCaption
    int width = 50;
    bool fixed = false; // "f": not resizable by the user
    bool extraFlag = false; // "e": kept on the column, used by no built-in spec
    bool hideCaption = false; // "h"
    bool sortable = true; // "ns" clears it
    QString tooltip;
    int icon = -1; // index into the header image list; -1 for none

    bool operator==(const CReportColumn &) const = default;
};

// Reads a report-dialect spec: entries separated by "," only; an entry is
// name[:attributes[:tooltip[:icon]]], each part split at the first ":" of what is left. Missing
// attributes mean "w50". A leading "w" of the attributes is dropped; "f", "e", "h" and "ns"
// anywhere in them set their flags; the width is read from the attributes' digits, "." and ","
// by the leading-digits rule. A non-empty icon part is reduced the same way.
QList<CReportColumn> ParseReportColumnSpec(const QString &spec);

// Writes columns in the report dialect so that ParseReportColumnSpec gives them back; the
// tooltip and icon parts are written only when needed.
QString WriteReportColumnSpec(const QList<CReportColumn> &columns);

} // namespace zv
