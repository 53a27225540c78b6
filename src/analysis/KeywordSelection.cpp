/*
 * Switches the current keyword of the result data and rebuilds what depends on it. SelectKeyword
 * sets the key and adds a row for a new keyword, then rebuilds the competition tables before the
 * advertisement table, which reads Google's stored page from that row. GetResultHosts reads each
 * engine's parsed result URLs of the current keyword for host comparisons.
 */
#include "analysis/KeywordSelection.h"

#include "analysis/CompetitionTables.h"
#include "data/ColumnNames.h"
#include "data/SearchResultTableData.h"
#include "engines/LayoutReaders.h"
#include "page/UrlUtils.h"

namespace zv {

bool SelectKeyword(CSearchResultTableData &results, const QString &keyword)
{
    const QString &current = results.GetCurrentKey();
    // A repeated selection that differs only in case returns before any rebuild. An empty current
    // key never matches, so the first selection always goes on.
    if (!current.isEmpty() && current.compare(keyword, Qt::CaseInsensitive) == 0)
        return false;
    results.SetCurrentKey(keyword);
    // The new row is inserted at the top, which is why row 0 is the one whose keyword column is
    // set.
    if (!keyword.isEmpty() && results.FindKeywordRow(keyword) < 0) {
        results.InsertRowAtTop();
        results.SetText(0, CSearchResultTableData::KeywordColumn(), keyword);
    }
    RebuildCompetitionTables(results, keyword);
    RebuildAdTable(results, keyword);
    return true;
}

void RebuildAdTable(CSearchResultTableData &results, const QString &keyword)
{
    CGenericTableData &ads = results.AdTable();
    // The table is cleared first, so a keyword without a row or without a Google result leaves it
    // empty rather than showing the previous keyword's ads.
    ads.Clear(false);
    const int row = results.FindKeywordRow(keyword);
    if (row < 0 || !results.HasGoogleResult(keyword))
        return;
    AdResults parsed;
    ReadResultPageAds(results.GetText(row, DataColumn(EngineName(kGoogle))), parsed);
    for (qsizetype i = 0; i < parsed.Count(); ++i) {
        // Each ad is appended at the current row count. Where one parsed list is shorter than
        // Count(), value(i) gives empty text.
        const int adRow = ads.GetRowCount();
        ads.SetText(adRow, column::DisplayUrl, parsed.displayUrls.value(i));
        ads.SetText(adRow, column::LandingUrl, parsed.landingUrls.value(i));
        ads.SetText(adRow, column::Title, parsed.titles.value(i));
        ads.SetText(adRow, column::Snippet, parsed.texts.value(i));
    }
}

bool GetResultHosts(const CSearchResultTableData &results, QStringList &googleHosts,
    QStringList &yahooHosts, QStringList &bingHosts)
{
    QStringList *lists[kEngineCount] = { &googleHosts, &yahooHosts, &bingHosts };
    bool any = false;
    for (int engine = 0; engine < kEngineCount; ++engine) {
        QStringList &hosts = *lists[engine];
        hosts.clear();
        for (const QString &url : results.ResultUrls(engine))
            hosts.append(GetUrlHost(url).toLower());
        any = any || !hosts.isEmpty();
    }
    return any;
}

} // namespace zv
