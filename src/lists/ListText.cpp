#include "lists/ListText.h"

#include "lists/ColumnSpec.h"

#include <algorithm>

namespace zv {

namespace {

bool NeedsQuotes(const QString &value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n')
            || c == QLatin1Char('\r'))
            return true;
    }
    return false;
}

QString OneLine(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    return line;
}

int FindHeader(const QStringList &headers, const QString &name)
{
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (headers.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

QString CsvQuote(const QString &value)
{
    if (!NeedsQuotes(value))
        return value;
    QString quoted = value;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString BuildRowsText(const QStringList &headers, const ListCellText &cellText,
    const QString &columnList, const QList<int> &rows, const RowsTextProgress &progress)
{
    const QStringList names = SplitColumnList(columnList);
    if (names.isEmpty() || rows.isEmpty())
        return QString();
    QList<int> columns;
    for (const QString &name : names)
        columns.append(FindHeader(headers, name));
    const bool quote = names.size() > 1;
    const qint64 count = rows.size();

    QString text;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        for (qsizetype n = 0; n < columns.size(); ++n) {
            if (columns.at(n) >= 0) {
                const QString cell = cellText(rows.at(i), columns.at(n));
                text += quote ? CsvQuote(cell) : cell;
            }
            if (n + 1 < columns.size())
                text += QLatin1Char(',');
        }
        text += QLatin1String("\r\n");
        if (progress && !progress(int((qint64(i) * 100) / count)))
            break;
    }
    return text;
}

QList<int> AllRowIndexes(int count)
{
    QList<int> rows(std::max(count, 0));
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = i;
    return rows;
}

QString CsvExportText(const QString &columnList, const QString &rowsText)
{
    if (rowsText.isEmpty())
        return QString();
    QString text = rowsText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return columnList + QLatin1Char('\n') + text;
}

QString TableToCsv(const QStringList &columns, const QList<QStringList> &rows)
{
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
    QList<QStringList> lines { columns };
    for (const QStringList &row : rows) {
        QStringList cells;
        for (const QString &cell : row)
            cells.append(OneLine(cell));
        lines.append(cells);
    }
    QList<qsizetype> widths(columns.size(), 0);
    for (const QStringList &line : lines) {
        for (qsizetype i = 0; i < line.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], line.at(i).size());
    }
    QString text;
    for (const QStringList &line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            const bool last = i + 1 == line.size();
            text += last || i >= widths.size() ? line.at(i)
                                               : line.at(i).leftJustified(widths.at(i) + 2);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

} // namespace zv
