/*
 * Keeps the project's tables in one document and routes every stored lookup result through them.
 * Keyword pages go into the search-result table and the rank history and, for the current keyword,
 * rebuild the competition and ad tables before views are told through Updated. Site-analyzer
 * results update the site table, record any lookup failure beside the figure and notify views with
 * the changed row and kSiteRowHint. Google lookups feed the keyword table's Rank, Change and Best
 * columns from the history.
 */
#include "app/KovitaDoc.h"

#include "analysis/CompetitionTables.h"
#include "analysis/KeywordSelection.h"
#include "data/ColumnNames.h"
#include "data/EngineNames.h"
#include "data/Stamps.h"
#include "engines/LayoutReaders.h"
#include "history/LookupRecords.h"
#include "history/RankHistory.h"

namespace zv {

CKovitaDoc::CKovitaDoc(QObject *parent)
    : QObject(parent)
{
    // History problems are re-emitted as the document's HistoryProblem signal, so listeners only
    // need the document.
    m_history.SetProblemHandler([this](const QString &problem) { emit HistoryProblem(problem); });
}

CProjectHistory &CKovitaDoc::History()
{
    // Set again on every call, so the history always works with the current settings store and
    // project name, even after the project is renamed.
    m_history.SetSettingsStore(&Settings());
    m_history.SetProjectName(GetProjectName());
    return m_history;
}

void CKovitaDoc::UpdateRankColumns(const QString &keyword)
{
    static const QStringList columns { column::Rank, column::Change, column::Best };
    const QString site = m_trackedSites.OwnSite();
    QHash<QString, RankTrend> latest;
    // Without an own site the trend map stays empty, so every matching row falls into the clearing
    // branch below.
    if (!site.isEmpty()) {
        HistoryFilter filter;
        filter.keyword = keyword;
        filter.engine = kGoogle;
        std::vector<LookupRecord> lookups;
        if (History().Read(filter, lookups))
            latest = LatestTrends(lookups, site);
    }
    const int rows = m_searchResults.GetRowCount();
    for (int row = 0; row < rows; ++row) {
        const QString rowKeyword
            = m_searchResults.GetText(row, CSearchResultTableData::KeywordColumn());
        // An empty keyword updates every row; otherwise only rows whose keyword matches ignoring
        // case.
        if (!keyword.isEmpty() && rowKeyword.compare(keyword, Qt::CaseInsensitive) != 0)
            continue;
        const auto it = latest.constFind(rowKeyword.toLower());
        if (it == latest.constEnd()) {
            // Cells are cleared only when the table already has a Rank column.
            if (m_searchResults.FindColumn(column::Rank) >= 0) {
                for (const QString &name : columns)
                    m_searchResults.SetValue(row, name, CGenericData());
            }
            continue;
        }
        const RankTrend &trend = *it;
        m_searchResults.SetValue(row, column::Rank,
            trend.rank.rank ? CGenericData::Long(*trend.rank.rank) : CGenericData());
        m_searchResults.SetText(row, column::Change, RankChangeText(trend.change));
        m_searchResults.SetValue(
            row, column::Best, trend.best ? CGenericData::Long(*trend.best) : CGenericData());
    }
}

void CKovitaDoc::AppendHistory(
    const QString &keyword, int engine, const QString &page, const QString &status)
{
    // A blank keyword or an engine that FindEngine did not recognise adds nothing to the history.
    if (keyword.trimmed().isEmpty() || engine < 0)
        return;
    History().Append(
        MakeLookupRecord(keyword, engine, m_marketRegion, page, status, StampNowDateTime()));
    if (engine == kGoogle)
        UpdateRankColumns(keyword);
}

CKovitaDoc::~CKovitaDoc() = default;

void CKovitaDoc::UpdateAllViews(QObject *sender, qint64 hint, qint64 hintObject)
{
    emit Updated(sender, hint, hintObject);
}

bool CKovitaDoc::SelectKeyword(const QString &keyword)
{
    return zv::SelectKeyword(m_searchResults, keyword);
}

void CKovitaDoc::RebuildCurrentKeyword()
{
    const QString keyword = m_searchResults.GetCurrentKey();
    RebuildCompetitionTables(m_searchResults, keyword);
    RebuildAdTable(m_searchResults, keyword);
}

bool CKovitaDoc::DeleteKeyword(const QString &keyword)
{
    const QString column = CSearchResultTableData::KeywordColumn();
    const int row = m_searchResults.FindRowNoCase(column, keyword);
    if (row < 0)
        return false;
    m_searchResults.DeleteRow(row);
    SetModifiedFlag(true);
    const int count = m_searchResults.GetRowCount();
    if (count == 0) {
        m_searchResults.SetCurrentKey(QString());
        m_searchResults.ClearCompetitionTables();
    } else {
        // E.g. deleting row 4 of 5 leaves 4 rows and selects row 3, the new last; deleting row 1
        // selects the row that moved up into index 1.
        SelectKeyword(m_searchResults.GetText(std::min(row, count - 1), column));
    }
    return true;
}

bool CKovitaDoc::DeleteAllKeywords()
{
    if (m_searchResults.GetRowCount() == 0)
        return false;
    m_searchResults.Clear(false);
    m_searchResults.SetCurrentKey(QString());
    m_searchResults.ClearCompetitionTables();
    SetModifiedFlag(true);
    return true;
}

void CKovitaDoc::StoreKeywordResult(
    const QString &keyword, const QString &engine, const QString &text, bool fetched)
{
    // An unknown engine keeps the status Unknown without reading the page. Otherwise, when no page
    // was fetched, the text is an error and counts as FetchFailed unless reading it shows
    // RateLimited.
    const int engineIndex = FindEngine(engine);
    PageStatus status = PageStatus::Unknown;
    if (engineIndex >= 0) {
        status = ReadResultPage(engineIndex, text).status;
        if (!fetched && status != PageStatus::RateLimited)
            status = PageStatus::FetchFailed;
    }
    StoreKeywordResult(keyword, engine, text, status);
}

void CKovitaDoc::StoreKeywordResult(
    const QString &keyword, const QString &engine, const QString &text, PageStatus status)
{
    // Stored and appended to the history before the current-key check, so results of other
    // keywords are recorded too.
    m_searchResults.StoreEngineResult(keyword, engine, text, PageStatusName(status));
    AppendHistory(keyword, FindEngine(engine), text, PageStatusName(status));
    SetModifiedFlag();
    const QString &current = m_searchResults.GetCurrentKey();
    // For a keyword other than the current one nothing is rebuilt and no view is told.
    if (keyword.isEmpty() || keyword.compare(current, Qt::CaseInsensitive) != 0)
        return;
    RebuildCompetitionTables(m_searchResults, current);
    if (engine.compare(EngineName(kGoogle), Qt::CaseInsensitive) == 0)
        RebuildAdTable(m_searchResults, current);
    UpdateAllViews();
}

void CKovitaDoc::SiteRowChanged(int row)
{
    SetModifiedFlag();
    UpdateAllViews(nullptr, row, kSiteRowHint);
}

void CKovitaDoc::StorePageRank(const QString &url, int rank, const QString &failure)
{
    const int row = m_siteTable.StorePageRank(url, rank);
    // The failure is kept by URL and column beside the figure; an empty failure means the figure
    // was found.
    m_siteFailures.Set(url, column::PageRank, failure);
    SiteRowChanged(row);
}

void CKovitaDoc::StoreAlexa(const QString &url, int rank, int links, const QString &failure)
{
    const int row = m_siteTable.StoreAlexa(url, rank, links);
    m_siteFailures.Set(url, column::AlexaRank, failure);
    // One failure stands for both Alexa figures: the rank and the Alexa links column.
    m_siteFailures.Set(url, LinksColumn(QStringLiteral("Alexa")), failure);
    SiteRowChanged(row);
}

void CKovitaDoc::StoreLinkCount(
    const QString &url, const QString &engine, int count, const QString &failure)
{
    const int row = m_siteTable.StoreLinkCount(url, engine, count);
    m_siteFailures.Set(url, LinksColumn(engine), failure);
    SiteRowChanged(row);
}

void CKovitaDoc::StoreListFigures(const QString &url, const QList<QPair<QString, qint64>> &figures)
{
    SiteRowChanged(m_siteTable.StoreListFigures(url, figures));
}

void CKovitaDoc::StorePage(const QString &url, const QString &body, const QString &headers)
{
    SiteRowChanged(m_siteTable.StorePage(url, body, headers));
}

bool CKovitaDoc::StorePageKeywords(const QString &url, const QString &converted)
{
    if (!m_siteTable.StorePageKeywords(url, converted))
        return false;
    SetModifiedFlag();
    return true;
}

bool CKovitaDoc::GetSnapshotFiles(
    const QString &url, QString &snapshotPath, QString &thumbnailPath) const
{
    return m_siteTable.GetSnapshotFiles(url, snapshotPath, thumbnailPath);
}

bool CKovitaDoc::ResetData()
{
    m_searchResults.ResetAll();
    // Market region, language and the modified flag are left untouched; the history is closed
    // rather than cleared.
    m_siteTable.Clear(true);
    m_siteTable.SetCurrentKey(QString());
    m_siteFailures.Clear();
    m_linkTable.Clear(true);
    m_keywordLines.clear();
    m_trackedSites.Clear();
    m_history.Close();
    return true;
}

} // namespace zv
