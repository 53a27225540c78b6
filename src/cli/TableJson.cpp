/*
 * Turns generic table rows into JSON objects for the command line, and names the columns shown for
 * each competition table.
 */
#include "cli/TableJson.h"

#include "data/ColumnNames.h"
#include "data/EngineNames.h"

#include "data/GenericTableData.h"

#include <QJsonObject>

namespace zv::cli {

namespace {

QJsonValue CellJson(const CGenericData &cell)
{
    if (cell.IsText())
        return cell.GetString();
    // VT_UI8 integers skip this branch and go out as doubles.
    if (cell.IsInteger() && cell.GetTag() != CGenericData::VT_UI8)
        return cell.ToInt64();
    if (cell.IsNumber())
        return cell.ToDouble();
    // Undefined marks a cell that is neither text nor number; TableToJson leaves its key out.
    return QJsonValue::Undefined;
}

} // namespace

QJsonArray TableToJson(const CGenericTableData &table, const QStringList &columns)
{
    // Column indexes are looked up once by name, not once per row.
    QList<int> indexes;
    for (const QString &column : columns)
        indexes.append(table.FindColumn(column));
    QJsonArray rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const CGenericDataRow *cells = table.GetRow(row);
        QJsonObject object;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const CGenericData *cell = cells->GetAt(indexes.at(i));
            // Cells that GetAt returns as null, and empty cells, add no key, so a row may print as
            // {}.
            if (!cell || cell->IsEmpty())
                continue;
            const QJsonValue value = CellJson(*cell);
            if (!value.isUndefined())
                object.insert(columns.at(i), value);
        }
        rows.append(object);
    }
    return rows;
}

QStringList TopListColumns(const QString &item)
{
    // With three engines this gives six columns: the item, both strengths and one rank column per
    // engine.
    QStringList columns { item, column::RawStrength, column::Strength };
    for (const QString &engine : EngineNames())
        columns.append(RankColumn(engine));
    return columns;
}

QStringList TitleTableColumns()
{
    // The title table adds one more column per engine name after the rank columns.
    return TopListColumns(column::Title) + EngineNames();
}

QStringList SuggestionColumns()
{
    return { column::Keyword, column::Frequency, column::Rank };
}

QStringList AdColumns()
{
    return { column::DisplayUrl, column::LandingUrl, column::Title, column::Snippet };
}

} // namespace zv::cli
