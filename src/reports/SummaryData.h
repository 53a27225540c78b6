// CSummaryData: what the summary reports show of the current keyword.

#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CGenericTableData;
class CSearchResultTableData;

// What the summary reports show of the current keyword.
struct CSummaryData
{
    QString keyword;
    QStringList words; // "Keyword" of every keyword-suggestion row, in table order
    QStringList sites; // "Site" of every top-sites row
    QStringList titles; // "Title" of every top-titles row
};

// Fills the four inputs of the summary reports from the current keyword of `results` and its
// competition tables (cell texts as the tables convert them). False, and the outputs untouched,
// without tables (no project open).
bool GatherSummaryData(const CSearchResultTableData *results, QString &keyword, QStringList &words,
    QStringList &sites, QStringList &titles);
bool GatherSummaryData(const CSearchResultTableData *results, CSummaryData &data);

// The text of `column` of every row of `table`, in table order.
QStringList ColumnTexts(const CGenericTableData &table, const QString &column);

} // namespace zv
