#pragma once

#include <QJsonArray>
#include <QStringList>

namespace zv {
class CGenericTableData;
}

namespace zv::cli {

// The rows of a table in table order as JSON objects keyed by the given column names: texts as
// strings, numbers and dates (days) as numbers; empty and missing cells are left out.
QJsonArray TableToJson(const CGenericTableData &table, const QStringList &columns);

// The columns the command line shows of a keyword's competition tables.
QStringList TopListColumns(const QString &item); // "URL", "Site" or "Title" first
QStringList TitleTableColumns();
QStringList SuggestionColumns();
QStringList AdColumns();

} // namespace zv::cli
