#include "reports/SummaryData.h"

#include "app/KovitaDoc.h"

namespace zv {

QStringList ColumnTexts(const CGenericTableData &table, const QString &column)
{
    QStringList texts;
    texts.reserve(table.GetRowCount());
    for (int row = 0; row < table.GetRowCount(); ++row)
        texts.append(table.GetText(row, column));
    return texts;
}

bool GatherSummaryData(const CKovitaDoc *document, QString &keyword, QStringList &words,
    QStringList &sites, QStringList &titles)
{
    if (!document)
        return false;
    const CSearchResultTableData &results = document->SearchResults();
    keyword = results.GetCurrentKey();
    words = ColumnTexts(results.SuggestionTable(), QStringLiteral("Keyword"));
    sites = ColumnTexts(results.SiteTable(), QStringLiteral("Site"));
    titles = ColumnTexts(results.TitleTable(), QStringLiteral("Title"));
    return true;
}

bool GatherSummaryData(const CKovitaDoc *document, CSummaryData &data)
{
    return GatherSummaryData(document, data.keyword, data.words, data.sites, data.titles);
}

} // namespace zv
