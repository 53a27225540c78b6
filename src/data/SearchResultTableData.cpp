/*
 * Keeps each base keyword's page text, lookup stamp and status per engine in one row of the
 * keyword table. The row is found by keyword ignoring case, and the columns are named from the
 * engine name. StoreEngineResult appends the row on first use and stamps it now; NeedsLookup,
 * IsFullyLookedUp and HasGoogleResult read those stamps back. The derived tables and the
 * per-engine result lists live beside the rows in memory and are emptied by ClearCompetitionTables
 * and ResetAll.
 */
#include "data/SearchResultTableData.h"

#include "data/Stamps.h"

namespace zv {

int CSearchResultTableData::FindKeywordRow(const QString &keyword) const
{
    return FindRowNoCase(KeywordColumn(), keyword);
}

int CSearchResultTableData::FindOrAddKeywordRow(const QString &keyword)
{
    if (keyword.isEmpty())
        return -1;
    int row = FindKeywordRow(keyword);
    if (row < 0) {
        // Using the row count as the row makes SetText append the new keyword row through
        // SetValue.
        row = GetRowCount();
        SetText(row, KeywordColumn(), keyword);
    }
    return row;
}

void CSearchResultTableData::StoreEngineResult(
    const QString &keyword, const QString &engine, const QString &text, const QString &status)
{
    if (keyword.isEmpty() || engine.isEmpty())
        return;
    const int row = FindOrAddKeywordRow(keyword);
    SetText(row, DataColumn(engine), text);
    SetDateTime(row, LookupAtColumn(engine), StampNow());
    // A status column is created only by a non-empty status, so tables stored without statuses do
    // not get an empty column.
    if (!status.isEmpty() || FindColumn(StatusColumn(engine)) >= 0)
        SetText(row, StatusColumn(engine), status);
}

QString CSearchResultTableData::EngineStatus(const QString &keyword, const QString &engine) const
{
    const int row = FindKeywordRow(keyword);
    if (row < 0 || engine.isEmpty())
        return {};
    return GetText(row, StatusColumn(engine));
}

bool CSearchResultTableData::HasValidStamp(int row, const QString &engine) const
{
    return IsValidStamp(GetValue(row, LookupAtColumn(engine)));
}

bool CSearchResultTableData::NeedsLookup(
    const QString &keyword, const QString &engine, int limitMinutes) const
{
    const int row = FindKeywordRow(keyword);
    if (row < 0)
        return true;
    // A missing row or an invalid stamp always asks for a lookup. With a limit of 60, a stamp 61
    // minutes old needs one and one 60 minutes old does not.
    const CGenericData stamp = GetValue(row, LookupAtColumn(engine));
    if (!IsValidStamp(stamp))
        return true;
    return MinutesSince(stamp) > limitMinutes;
}

bool CSearchResultTableData::HasGoogleResult(const QString &keyword) const
{
    const int row = FindKeywordRow(keyword);
    return row >= 0 && HasValidStamp(row, EngineName(kGoogle));
}

bool CSearchResultTableData::IsFullyLookedUp(const QString &keyword) const
{
    const int row = FindKeywordRow(keyword);
    if (row < 0)
        return false;
    // A keyword counts as looked up by Bing when either the current Bing stamp or the legacy one
    // is valid.
    return HasValidStamp(row, EngineName(kGoogle)) && HasValidStamp(row, EngineName(kYahoo))
        && (HasValidStamp(row, EngineName(kBing)) || HasValidStamp(row, LegacyBingName()));
}

bool CSearchResultTableData::ResetKeyword(const QString &keyword)
{
    const int row = FindKeywordRow(keyword);
    if (row < 0)
        return false;
    for (const QString &engine : EngineNames()) {
        SetValue(row, LookupAtColumn(engine), CGenericData());
        SetText(row, SuggestionsColumn(), QString());
    }
    // The legacy Bing text is emptied here, unlike the current engines' texts, which stay until
    // they are replaced.
    SetText(row, DataColumn(LegacyBingName()), QString());
    SetValue(row, LookupAtColumn(LegacyBingName()), CGenericData());
    return true;
}

void CSearchResultTableData::ClearPhrases()
{
    for (QStringList &list : m_phrases)
        list.clear();
}

void CSearchResultTableData::SetEngineResults(
    int engine, const QStringList &urls, const QStringList &titles, const QStringList &snippets)
{
    if (engine < 0 || engine >= kEngineCount)
        return;
    m_resultUrls.at(size_t(engine)) = urls;
    m_resultTitles.at(size_t(engine)) = titles;
    m_resultSnippets.at(size_t(engine)) = snippets;
}

bool CSearchResultTableData::GetEngineResults(
    const QString &engine, QStringList &urls, QStringList &titles, QStringList &snippets) const
{
    // An unknown engine name leaves the three output lists untouched.
    const int index = FindEngine(engine);
    if (index < 0)
        return false;
    urls = m_resultUrls.at(size_t(index));
    titles = m_resultTitles.at(size_t(index));
    snippets = m_resultSnippets.at(size_t(index));
    return true;
}

void CSearchResultTableData::ClearCompetitionTables()
{
    // Clear(false) deletes rows but keeps each table's column names.
    m_urlTable.Clear(false);
    m_siteTable.Clear(false);
    m_titleTable.Clear(false);
    m_suggestionTable.Clear(false);
    for (int engine = 0; engine < kEngineCount; ++engine)
        SetEngineResults(engine, {}, {}, {});
}

void CSearchResultTableData::ResetAll()
{
    // Clear(true) also drops the keyword columns. The ad table is cleared separately because
    // ClearCompetitionTables leaves it alone.
    Clear(true);
    m_strCurrentKey.clear();
    ClearCompetitionTables();
    m_adTable.Clear(false);
    ClearPhrases();
}

} // namespace zv
