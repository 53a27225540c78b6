#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Texts of a list's rows as they leave the program: the clipboard text and CSV file text of the
// desktop lists, and the CSV and aligned-text output of the command line's tables.
namespace zv {

// CSV quoting: a value holding CR, LF, "," or a double quote gets every double quote doubled and
// is wrapped in double quotes; any other value is returned unchanged.
QString CsvQuote(const QString &value);

// Copies and exports of more rows than this show a progress window.
constexpr int kRowsTextProgressThreshold = 100;
inline bool RowsTextNeedsProgress(qsizetype rowCount)
{
    return rowCount > kRowsTextProgressThreshold;
}

// The displayed text of a list cell by row and column index.
using ListCellText = std::function<QString(int row, int column)>;
// Called after each row with the percentage done, (row number x 100) / count with the row
// number counted from 0; returning false stops after that row.
using RowsTextProgress = std::function<bool(int percent)>;

// The text of `rows` (indexes, in the order given) for the clipboard and for export. The
// column list names the columns (split as a column spec); each is found among `headers`
// ignoring case. For each row and name: the cell text of the found column, CSV-quoted when more
// than one name is given; "," after every name but the last, also when the column is missing;
// CR LF after each row. Empty when there are no names or no rows.
QString BuildRowsText(const QStringList &headers, const ListCellText &cellText,
    const QString &columnList, const QList<int> &rows, const RowsTextProgress &progress = {});

// The cells of `rows` (in the order given) as a workbook takes them: for each name of the column
// list (split as a column spec, found among `headers` ignoring case) the cell text, empty for a
// missing column. Empty when there are no names.
QList<QStringList> BuildRowsCells(const QStringList &headers, const ListCellText &cellText,
    const QString &columnList, const QList<int> &rows);

// The rows 0 .. count-1, for BuildRowsText of all rows.
QList<int> AllRowIndexes(int count);

// Writes an exported CSV file: the column list unquoted, then the rows text, as UTF-16 little
// endian with a byte-order mark; every line ends with CR LF (a CR LF of the rows text stays, a
// lone LF inside a cell becomes CR LF). The file replaces `path` only when complete. Writes
// nothing and fails when the rows text is empty.
bool WriteCsvExportFile(const QString &path, const QString &columnList, const QString &rowsText,
    QString *error = nullptr);

// A table as CSV for the command line: the column line and each row, every field CSV-quoted,
// joined by ","; each line ends with LF.
QString TableToCsv(const QStringList &columns, const QList<QStringList> &rows);

// A table as aligned text for the command line: the column line and each row, every column but
// the last padded to its widest text plus two blanks; CR, LF and TAB in cells become blanks; each
// line ends with LF.
QString TableToAlignedText(const QStringList &columns, const QList<QStringList> &rows);

} // namespace zv
