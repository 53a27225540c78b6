/*
 * Collects the current keyword and the cell texts of the suggestion, site and title tables as the
 * inputs of the summary reports.
 */
#include "reports/SummaryData.h"

#include "data/ColumnNames.h"
#include "data/SearchResultTableData.h"

namespace zv {

QStringList ColumnTexts(const CGenericTableData &table, const QString &column)
{
    QStringList texts;
    texts.reserve(table.GetRowCount());
    for (int row = 0; row < table.GetRowCount(); ++row)
        texts.append(table.GetText(row, column));
    return texts;
}

bool GatherSummaryData(const CSearchResultTableData *results, QString &keyword, QStringList &words,
    QStringList &sites, QStringList &titles)
{
    // A null results pointer means there are no tables, so the outputs are left as they were.
    if (!results)
        return false;
    keyword = results->GetCurrentKey();
    words = ColumnTexts(results->SuggestionTable(), column::Keyword);
    sites = ColumnTexts(results->SiteTable(), column::Site);
    titles = ColumnTexts(results->TitleTable(), column::Title);
    return true;
}

bool GatherSummaryData(const CSearchResultTableData *results, CSummaryData &data)
{
    // Fills the struct's members through the overload that takes separate outputs, with the same
    // null rule.
    return GatherSummaryData(results, data.keyword, data.words, data.sites, data.titles);
}

} // namespace zv
