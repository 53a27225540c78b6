#include "app/KovitaDoc.h"

#include "analysis/CompetitionTables.h"
#include "analysis/KeywordSelection.h"
#include "engines/LayoutReaders.h"

namespace zv {

CKovitaDoc::CKovitaDoc(QObject *parent)
    : QObject(parent)
{ }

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

void CKovitaDoc::StoreKeywordResult(
    const QString &keyword, const QString &engine, const QString &text, bool fetched)
{
    const int engineIndex = FindEngine(engine);
    PageStatus status = PageStatus::Unknown;
    if (engineIndex >= 0) {
        status = ReadResultPage(engineIndex, text).status;
        if (!fetched && status != PageStatus::RateLimited)
            status = PageStatus::FetchFailed;
    }
    m_searchResults.StoreEngineResult(keyword, engine, text, PageStatusName(status));
    SetModifiedFlag();
    const QString &current = m_searchResults.GetCurrentKey();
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

void CKovitaDoc::StorePageRank(const QString &url, int rank)
{
    SiteRowChanged(m_siteTable.StorePageRank(url, rank));
}

void CKovitaDoc::StoreAlexa(const QString &url, int rank, int links)
{
    SiteRowChanged(m_siteTable.StoreAlexa(url, rank, links));
}

void CKovitaDoc::StoreLinkCount(const QString &url, const QString &engine, int count)
{
    SiteRowChanged(m_siteTable.StoreLinkCount(url, engine, count));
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
    m_siteTable.Clear(true);
    m_siteTable.SetCurrentKey(QString());
    m_linkTable.Clear(true);
    m_keywordLines.clear();
    return true;
}

} // namespace zv
