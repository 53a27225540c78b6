/*
 * Turns list rows into outgoing text. Cell texts come from the caller's callback by row and column
 * index, and columns are chosen by matching a column list, split by SplitColumnList, against the
 * headers. BuildRowsText joins the rows as comma-separated lines ending in CR LF, and
 * BuildRowsCells gives them as cell lists for a workbook. WriteCsvExportFile then writes a column
 * line and the prebuilt rows text. The command-line tables become fully quoted CSV or blank-padded
 * columns, and the unnamed helpers NeedsQuotes and FindHeader serve both paths.
 */
#include "lists/ListText.h"

#include "lists/ColumnSpec.h"
#include "store/TextFiles.h"

#include <algorithm>

namespace zv {

namespace {

// Number of rows built before the text reserves room for all rows from their average length. With
// 64 rows giving 3200 characters and 1000 rows in all, it reserves 3200 × 1000 / 64 × 1.1 = 55000.
constexpr qsizetype kRowsToMeasure = 64;

// True for any comma, double quote, CR or LF. An empty value needs no quotes and stays empty.
bool NeedsQuotes(QStringView value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n')
            || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

// Replaces each CR, LF and TAB by one blank, character for character, so the length used for the
// column width is the original's.
QString OneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return line;
}

// The first header that equals the name, ignoring case, wins among duplicates. The result is -1
// when none matches, which the builders treat as a missing column.
int FindHeader(const QStringList &headers, const QString &name)
{
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (headers.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// Appends `value` with CSV quoting to `text`.
void AppendCsvQuoted(QString &text, QStringView value)
{
    if (!NeedsQuotes(value)) {
        text += value;
        return;
    }
    text += QLatin1Char('"');
    // Copies the value in slices that end just after each quote and adds a second quote after
    // each. For a"b the slices are a" and then b, giving "a""b".
    qsizetype start = 0;
    for (qsizetype quote = value.indexOf(u'"'); quote >= 0;
         quote = value.indexOf(u'"', quote + 1)) {
        text += value.mid(start, quote + 1 - start);
        text += QLatin1Char('"');
        start = quote + 1;
    }
    text += value.mid(start);
    text += QLatin1Char('"');
}

} // namespace

// A value that needs no quoting is returned unchanged. The 8 extra reserved characters leave room
// for the two wrapping quotes and a few doubled ones.
QString CsvQuote(const QString &value)
{
    if (!NeedsQuotes(value))
        return value;
    QString quoted;
    quoted.reserve(value.size() + 8);
    AppendCsvQuoted(quoted, value);
    return quoted;
}

QString BuildRowsText(const QStringList &headers, const ListCellText &cellText,
    const QString &columnList, const QList<int> &rows, const RowsTextProgress &progress)
{
    // Each name keeps its place even when FindHeader gives -1, so every row has as many commas as
    // there are names minus one.
    const QStringList names = SplitColumnList(columnList);
    if (names.isEmpty() || rows.isEmpty())
        return QString();
    QList<int> columns;
    for (const QString &name : names)
        columns.append(FindHeader(headers, name));
    // With a single name the cell goes in raw, so a cell holding a"b copies as a"b, not "a""b".
    const bool quote = names.size() > 1;
    const qint64 count = rows.size();

    QString text;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (qsizetype n = 0; n < columns.size(); ++n) {
            if (columns.at(n) >= 0) {
                const QString cell = cellText(rows.at(i), columns.at(n));
                if (quote)
                    AppendCsvQuoted(text, cell);
                else
                    text += cell;
            }
            if (n + 1 < columns.size())
                text += QLatin1Char(',');
        }
        text += QLatin1String("\r\n");
        // Room for all rows at the length of the first ones, so that a long text is not moved
        // again and again as it grows.
        if (i == kRowsToMeasure - 1 && count > kRowsToMeasure)
            text.reserve(qsizetype(double(text.size()) * double(count) / kRowsToMeasure * 1.1));
        // The percent is taken before the row counter moves on, so the last of 100 rows reports
        // 99, never 100. The qint64 keeps i × 100 from overflowing. A false return keeps the rows
        // built so far, each with its CR LF.
        if (progress && !progress(int((qint64(i) * 100) / count)))
            break;
    }
    return text;
}

QList<QStringList> BuildRowsCells(const QStringList &headers, const ListCellText &cellText,
    const QString &columnList, const QList<int> &rows)
{
    QList<int> columns;
    for (const QString &name : SplitColumnList(columnList))
        columns.append(FindHeader(headers, name));
    QList<QStringList> cells;
    // An empty row list with names gives an empty list. Unlike BuildRowsText, the row count is not
    // checked first.
    if (columns.isEmpty())
        return cells;
    cells.reserve(rows.size());
    for (int row : rows) {
        QStringList texts;
        texts.reserve(columns.size());
        for (int column : std::as_const(columns))
            texts.append(column >= 0 ? cellText(row, column) : QString());
        cells.append(texts);
    }
    return cells;
}

QList<int> AllRowIndexes(int count)
{
    // A negative count gives an empty list rather than a negative size.
    QList<int> rows(std::max(count, 0));
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = i;
    return rows;
}

bool WriteCsvExportFile(
    const QString &path, const QString &columnList, const QString &rowsText, QString *error)
{
    // Checked before any file is touched, so an empty export neither creates nor replaces a file.
    if (rowsText.isEmpty()) {
        if (error)
            *error = QStringLiteral("There are no rows to export.");
        return false;
    }
    // The rows text is written as it is, not joined to the column line: it may be large.
    const QString columnLine = columnList + QLatin1Char('\n');
    // The two parts go in as a list in this order, the column line first with a bare LF.
    if (!WriteUnicodeTextFile(path, { columnLine, rowsText })) {
        if (error)
            *error = QStringLiteral("The file could not be written:\n%1").arg(path);
        return false;
    }
    return true;
}

QString TableToCsv(const QStringList &columns, const QList<QStringList> &rows)
{
    // Every field goes through CsvQuote, even in a one-column table. A row with more or fewer
    // fields than the column line is written with its own count.
    const auto line = [](const QStringList &fields) -> QString {
        QStringList quoted;
        quoted.reserve(fields.size());
        for (const QString &field : fields)
            quoted.append(CsvQuote(field));
        return quoted.join(QLatin1Char(',')) + QLatin1Char('\n');
    };
    QString text = line(columns);
    for (const QStringList &row : rows)
        text += line(row);
    return text;
}

QString TableToAlignedText(const QStringList &columns, const QList<QStringList> &rows)
{
    // Only the row cells pass through OneLine; the column line is taken as it is.
    QList<QStringList> lines { columns };
    for (const QStringList &row : rows) {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(OneLine(cell));
        lines.append(cells);
    }
    // Widths come only from the columns the column line has. A cell beyond them is never measured
    // and is written unpadded.
    QList<qsizetype> widths(columns.size(), 0);
    for (const QStringList &line : lines) {
        for (qsizetype i = 0; i < line.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], line.at(i).size());
    }
    QString text;
    for (const QStringList &line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            // The last cell of each line is never padded, so no line ends in blanks. With widths 5
            // and 3, the cells ab and c give ab followed by five blanks and then c.
            const bool last = i + 1 == line.size();
            text += last || i >= widths.size() ? line.at(i)
                                               : line.at(i).leftJustified(widths.at(i) + 2);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace zv
