/*
 * Builds the copy and export texts of report grids whose cell captions may be markup. Each caption
 * is reduced to copy text with markup::ToCopyText and then CSV-quoted. ReportRowsText gives the
 * rows for the clipboard, one line each ending in CR LF. ReportExportText puts a quoted caption
 * line in front and turns every CR LF into LF.
 */
#include "lists/ReportGridText.h"

#include "lists/MarkupText.h"

namespace zv {

namespace {

QList<int> ChosenColumns(const QStringList &columnNames, const QString &columnList)
{
    QList<int> columns;
    // An empty or commas-only list selects every column. Otherwise the columns keep the grid's
    // order, not the list's. Names are compared whole and untrimmed, ignoring case, so in "A, B"
    // the second name is " B".
    const QStringList names = columnList.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < columnNames.size(); ++i) {
        if (names.isEmpty() || names.contains(columnNames.at(i), Qt::CaseInsensitive))
            columns.append(int(i));
    }
    return columns;
}

} // namespace

QString ReportCellPlainText(const QString &caption)
{
    return markup::ToCopyText(caption);
}

QString ReportRowsText(const QStringList &columnNames, const ListCellText &cellCaption,
    const QString &columnList, const QList<int> &rows)
{
    const QList<int> columns = ChosenColumns(columnNames, columnList);
    if (columns.isEmpty())
        return QString();
    QString text;
    for (const int row : rows) {
        for (qsizetype n = 0; n < columns.size(); ++n) {
            if (n > 0)
                text += QLatin1Char(',');
            // Every cell is quoted when needed, even with one column, unlike BuildRowsText.
            text += CsvQuote(ReportCellPlainText(cellCaption(row, columns.at(n))));
        }
        text += QLatin1String("\r\n");
    }
    return text;
}

QString ReportExportText(
    const QStringList &columnCaptions, const ListCellText &cellCaption, const QList<int> &rows)
{
    if (rows.isEmpty() || columnCaptions.isEmpty())
        return QString();
    QStringList header;
    for (const QString &caption : columnCaptions)
        header.append(CsvQuote(caption));
    QString text = header.join(QLatin1Char(',')) + QLatin1String("\r\n")
        + ReportRowsText(columnCaptions, cellCaption, QString(), rows);
    // This also turns a CR LF inside a caption into LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace zv
