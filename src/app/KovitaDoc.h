// CKovitaDoc: the competition document: keywords and their result pages, the competition tables,
// the site-analyzer table, region and language.

#pragma once

#include "app/SiteFigureFailures.h"
#include "data/SearchResultTableData.h"
#include "data/SimplePivotedTableData.h"
#include "data/SitePopData.h"
#include "engines/PageStatus.h"
#include "history/ProjectHistory.h"
#include "history/TrackedSites.h"
#include "store/TesselDoc.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace zv {

// The project document: the keyword results of the three engines with the competition tables
// of the selected keyword, the site-analyzer table, the link table of the analysed page, the
// market region and the language, and whether anything changed since the last save.
//
// Views follow the document through Updated(sender, hint, hintObject): the store routines of
// the site table send the row index as hint and kSiteRowHint as hint object; other changes send
// neither. A view ignores an update that it sent itself.
//
// Main thread only. Reading and writing project files is added on top of the tables that the
// accessors below expose.
class CKovitaDoc : public QObject, public CTesselDoc
{
    Q_OBJECT

public:
    // The hint object of a site-table row notice.
    static constexpr qint64 kSiteRowHint = 1;

    explicit CKovitaDoc(QObject *parent = nullptr);
    ~CKovitaDoc() override;

    static QString DefaultMarketRegion() { return QStringLiteral("us:United States"); }
    static QString DefaultLanguage() { return QStringLiteral("en"); }

    CSearchResultTableData &SearchResults() { return m_searchResults; }
    const CSearchResultTableData &SearchResults() const { return m_searchResults; }
    CSitePopData &SiteTable() { return m_siteTable; }
    const CSitePopData &SiteTable() const { return m_siteTable; }
    CSimplePivotedTableData &LinkTable() { return m_linkTable; }
    const CSimplePivotedTableData &LinkTable() const { return m_linkTable; }
    // The frequency lines of the selected URL's page, as the keywords list shows them.
    QStringList &KeywordLines() { return m_keywordLines; }
    const QStringList &KeywordLines() const { return m_keywordLines; }

    // The tracked sites of the project (saved with it) and its rank history, which every
    // keyword result stored here is appended to.
    CTrackedSites &TrackedSites() { return m_trackedSites; }
    const CTrackedSites &TrackedSites() const { return m_trackedSites; }
    CProjectHistory &History();
    // Sets the keyword table's "Rank", "Change" and "Best" from the rank history: the first
    // tracked site's latest Google rank of each keyword (or of `keyword` only), the change since
    // the lookup before and the best rank; empty without tracked sites.
    void UpdateRankColumns(const QString &keyword = QString());

    const QString &GetMarketRegion() const { return m_marketRegion; }
    void SetMarketRegion(const QString &region) { m_marketRegion = region; }
    const QString &GetLanguage() const { return m_language; }
    void SetLanguage(const QString &language) { m_language = language; }

    bool IsModified() const override { return m_modified; }
    void SetModifiedFlag(bool modified = true) override { m_modified = modified; }

    // Tells every view to update.
    void UpdateAllViews(QObject *sender = nullptr, qint64 hint = 0, qint64 hintObject = 0);

    // Makes the keyword current and rebuilds its tables (see analysis/KeywordSelection.h); the
    // caller updates the views. Returns whether the current keyword changed.
    bool SelectKeyword(const QString &keyword);
    // Rebuilds the competition and advertisement tables of the current keyword, as after loading.
    void RebuildCurrentKeyword();
    // Deletes the keyword's row (found ignoring case). The row that takes its place (or the new
    // last one) becomes current; with no row left nothing is current and the competition tables
    // are empty. Marks the document modified; the caller
    // updates the views. False when no row holds the keyword.
    bool DeleteKeyword(const QString &keyword);
    // Deletes every keyword row: nothing is current, the competition tables are empty, the
    // document is modified. False when there was no row.
    bool DeleteAllKeywords();

    // An engine's result page for a keyword, classified. When the keyword is the current one, its
    // tables are rebuilt (the advertisements too for a Google page) and the views are told.
    // Without `fetched`, `text` is the error of a lookup that got no page: it is stored in the
    // page's place with the status "failed" (or "rate limited" for an HTTP 429).
    void StoreKeywordResult(
        const QString &keyword, const QString &engine, const QString &text, bool fetched = true);
    // The same for the page of several result pages merged (or a page whose status its reading
    // does not show, such as results read before a block): stored with the status given.
    void StoreKeywordResult(
        const QString &keyword, const QString &engine, const QString &text, PageStatus status);

    // Site-analyzer results; each tells the views which row changed. The figures of a lookup
    // take the reason it failed (SiteLookupFailureReason), empty when it found them: the reason
    // is kept beside the stored figure (which stays as the table stores it), and a figure found
    // later forgets it.
    void StorePageRank(const QString &url, int rank, const QString &failure = QString());
    // The failure, when given, is that of both Alexa figures.
    void StoreAlexa(const QString &url, int rank, int links, const QString &failure = QString());
    void StoreLinkCount(
        const QString &url, const QString &engine, int count, const QString &failure = QString());
    // Why the latest lookups of the URLs' figures failed, as far as this session knows.
    const CSiteFigureFailures &SiteFigureFailures() const { return m_siteFailures; }
    void StoreListFigures(const QString &url, const QList<QPair<QString, qint64>> &figures);
    void StorePage(const QString &url, const QString &body, const QString &headers);
    // The page converter's output for an existing row; the caller refreshes the site view.
    bool StorePageKeywords(const QString &url, const QString &converted);
    bool GetSnapshotFiles(const QString &url, QString &snapshotPath, QString &thumbnailPath) const;

    // Empties the keyword results and the site table and clears the selected URL with its page
    // links and frequency lines.
    bool ResetData() override;

    // Project files (KovitaDocFiles.cpp): the header, "seresults.bin" and "sitepop.bin".
    void SerializeHeader(CArchiveWriter &archive) override;
    void SerializeHeader(CArchiveReader &archive) override;
    bool SaveDataFiles(const QString &projectFilePath, CPendingFiles &files) override;
    bool SaveEmptyDataFiles(const QString &projectFilePath, CPendingFiles &files) override;
    bool LoadDataFiles(const QString &projectFilePath) override;
    bool CopyDataFiles(
        const QString &oldProjectFilePath, const QString &newProjectFilePath) override;
    void OnProjectChanged() override;
    bool OnProjectSaved(const QString &projectFilePath) override;

signals:
    void Updated(QObject *sender, qint64 hint, qint64 hintObject);
    // The rank history met a problem (a server away, a damaged file set aside ...).
    void HistoryProblem(const QString &problem);

private:
    void SiteRowChanged(int row);
    // Appends a completed engine lookup of a keyword to the rank history.
    void AppendHistory(
        const QString &keyword, int engine, const QString &page, const QString &status);

    CSearchResultTableData m_searchResults;
    QString m_marketRegion = DefaultMarketRegion();
    QString m_language = DefaultLanguage();
    CSitePopData m_siteTable;
    CSiteFigureFailures m_siteFailures;
    CSimplePivotedTableData m_linkTable;
    QStringList m_keywordLines;
    CTrackedSites m_trackedSites;
    CProjectHistory m_history;
    bool m_modified = false;
};

} // namespace zv
