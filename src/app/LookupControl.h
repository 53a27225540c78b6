// CLookupControl: the lookup queues and their timer: starts requests, routes answers into the
// document.

#pragma once

#include "app/PagedLookup.h"
#include "data/StringDataConvert.h"
#include "http/HttpRequestPool.h"
#include "page/SnapshotFacility.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace zv {

class CGenericTableData;
class CHttpGet;
class CKovitaDoc;
class CSearchResultTableData;
class CSettingsStore;
class CVisibilityStore;

// Lookup kinds: the engine names for keyword lookups, and the site-analyzer kinds.
namespace lookupkind {
inline const QString PageRank = QStringLiteral("googpr");
inline const QString GoogleLinks = QStringLiteral("googlink");
inline const QString BlekkoLinks = QStringLiteral("blekkolink");
inline const QString YahooLinks = QStringLiteral("yahoolink");
inline const QString BingLinks = QStringLiteral("binglink");
inline const QString AltavistaLinks = QStringLiteral("altavlink");
inline const QString Alexa = QStringLiteral("alexa");
inline const QString Page = QStringLiteral("URL_NOHCW");
inline const QString PageKeywords = QStringLiteral("URLKWX_NOHCW");
} // namespace lookupkind

// Queue entries "requestUrl::key::kind" are split at "::" when their request starts, and the
// request's tag "key::::kind" at "::::" when it ends. So that any key survives this, keys travel
// escaped ("%" as "%25", ":" as "%3A") and are unescaped when their tag is split.
QString EscapeLookupKey(const QString &key);
QString UnescapeLookupKey(const QString &key);
// A request URL as it can travel in a queue entry: unchanged unless it holds "::" or ends with
// ":"; then an IPv6 host is written out in full, an empty port is dropped and the colons after
// the host are percent-encoded. Empty when the URL cannot be written without "::".
QString QueueableRequestUrl(const QString &requestUrl);

// The key (unescaped) and the kind of a request tag "key::::kind"; both empty for a tag without
// "::::".
struct LookupTag
{
    QString key;
    QString kind;
};
LookupTag SplitLookupTag(const QString &tag);
// "key::::kind", with the key escaped.
QString MakeLookupTag(const QString &key, const QString &kind);
// The queue entry "requestUrl::key::kind" of fields already made fit for it.
QString MakeLookupEntry(const QString &requestUrl, const QString &key, const QString &kind);
// The check name of a site lookup name: lower case, "sitepop" removed, "google pr" made "pr",
// trimmed.
QString SiteCheckName(const QString &lookupName);

// The lookup machinery of the main window, without the window: the lookup queue and the
// snapshot queue, the request pool with its per-host pacing, the timer tick that admits queued
// lookups, the handling of finished requests and the routing of their answers by kind into the
// open document, the page converters and the snapshot jobs of the site analyzer.
//
// The window (or the command line) owns one, sets the document, starts the timer and shows what
// the signals report. Main thread only; requests, converters and snapshot jobs run on worker
// threads and come back through queued calls.
class CLookupControl : public QObject
{
    Q_OBJECT

public:
    // The site lookups AddSiteUrl queues, in order.
    static const QStringList &SiteLookupNames();
    static QString HttpConnectionWaitText() { return QStringLiteral("Http Connection Wait"); }
    static constexpr int kTimerId = 2107;
    static constexpr int kDefaultTickMs = 3000;
    static constexpr int kAdmissionsPerTick = 4;
    static constexpr int kSnapshotLimitMs = 8000;
    static constexpr int kKeywordFreshMinutes = 10;
    static constexpr int kKeywordResultCount = 100;
    static constexpr int kMinResultDepth = 10;
    // The lookup kind shown with the status texts of snapshots.
    static QString SnapshotStatusKind() { return QStringLiteral("snapshot"); }

    explicit CLookupControl(CSettingsStore &settings, CHttpRequestPool::Clock clock = {},
        CHttpRequestPool::RandomSource random = {}, QObject *parent = nullptr);
    // Waits for running converters; running requests and snapshot jobs end with the pool and
    // the facility.
    ~CLookupControl() override;

    // The open document (may be null: answers are then dropped). It must outlive its use here.
    void SetDocument(CKovitaDoc *document) { m_document = document; }
    CKovitaDoc *Document() const { return m_document; }

    // Page snapshots: without a facility, QueueSnapshot queues nothing. The facility is made
    // here with the given options and delivers its jobs to this control.
    void EnableSnapshots(const SnapshotOptions &options);
    CSnapshotFacility *SnapshotFacility() const { return m_snapshots.get(); }

    // Keyword lookups of the engines whose "Fetch ... Through Browser" setting is on are fetched
    // through the browser of the page-capture helper; these options say where it and its
    // profile are (by default the helper beside this program and the profile in the program's
    // data folder). Unless the options bring one, a browser session is made for them: one running
    // helper serves every page (CBrowserSession).
    void SetBrowserFetchOptions(const BrowserFetchOptions &options);
    // Whether lookups of this kind go through the browser now (the engine's setting is read
    // when each request starts).
    bool FetchesThroughBrowser(const QString &kind) const;

    CHttpRequestPool &Pool() { return m_pool; }
    const CHttpRequestPool &Pool() const { return m_pool; }
    const QStringList &LookupQueue() const { return m_lookupQueue; }
    const QStringList &SnapshotQueue() const { return m_snapshotQueue; }
    int RunningConverters() const { return m_converters.GetSize(); }

    // The timer: "Settings", "Lookup Tick (ms)" (3000 when not positive).
    void StartTimer();
    void StopTimer();
    int TickIntervalMs() const;

    // The results a keyword lookup reads of each engine (Bing at most 50): the depth set with
    // SetResultDepth, else "Settings", "Result Depth" (10 to 100, rounded up to a multiple of
    // ten).
    int ResultDepth() const;
    // A depth from 1 to 100 for the lookups of this control (the command line's --depth); 0
    // goes back to the setting.
    void SetResultDepth(int depth);

    // What the progress calls a running engine lookup: "red shoes (Google, page 3 of 10)";
    // empty for another kind or a lookup that is not running.
    QString LookupPageName(const QString &key, const QString &kind) const;
    // Engine lookups that have read a page and wait for the next.
    int PagedLookupsInProgress() const { return int(m_pagedLookups.size()); }

    // Queueing.
    // Inserts the entry unless an equal one (ignoring case) is queued; true in any case. Keys
    // and request URLs holding "::" are made fit for the queue (EscapeLookupKey,
    // QueueableRequestUrl); an entry that still cannot be split back into its fields is refused
    // (false, and LookupRefused says why).
    bool QueueLookup(
        const QString &kind, const QString &key, const QString &requestUrl, bool toFront);
    // Keyword lookups of the open document in its market region; the number queued. With
    // `select` the keyword gets a row and KeywordSelectionRequested is emitted.
    int LookupKeyword(const QString &keyword, const QString &engineFilter, bool force, bool select);
    int QueueKeywordLookups(CSearchResultTableData &table, const QString &keyword,
        const QString &engineFilter, const QString &marketRegion, bool force);
    // False, too, for an entry that QueueLookup would refuse.
    bool QueueEngineLookup(CSearchResultTableData &table, const QString &keyword,
        const QString &engine, const QString &requestUrl, bool force);
    // Empties both queues; running requests, converters and snapshot jobs go on. An engine
    // lookup between pages completes with the pages it read; one whose page runs completes
    // when that page arrives.
    void StopAllLookups();
    // Whether "Stop all lookups" has something to stop: either queue holds entries.
    bool CanStopAllLookups() const
    {
        return !m_lookupQueue.isEmpty() || !m_snapshotQueue.isEmpty();
    }

    // Site analyzer.
    // Adds the URL's row, fills its figures of the rank lists (StoreListFigures) and queues its
    // lookups; the number queued.
    int AddSiteUrl(const QString &url);
    // The closed services' lookups (every name but "html") queue nothing while "Look Up Closed
    // Services" is 0.
    bool QueueSiteLookup(const QString &url, const QString &lookupName);
    // Fills the URL's row with its figures of the imported rank lists ("Tranco Rank" ...), from
    // the visibility store without any request; false without a document or a row for the URL.
    bool StoreListFigures(const QString &url);
    // The visibility store of the data store in the settings (made on first use; lists that an
    // import replaced are mapped again).
    CVisibilityStore &VisibilityStore();
    // Whether "Look Up Closed Services" is 1.
    bool LooksUpClosedServices() const;
    bool IsSiteLookupDue(const QString &url, const QString &checkName, int minutes) const;
    int QueueSnapshot(const QString &url, bool force);
    // Removes a URL from the snapshot queue (letter case ignored); false when it was not there.
    // For callers that stop trying a snapshot that cannot start (SnapshotNotStarted).
    bool GiveUpSnapshot(const QString &url);

    // State.
    // A request is active or a queue is not empty (the exit guard's condition).
    bool IsBusy() const;
    // Busy, or a converter or a snapshot job still runs.
    bool HasPendingWork() const;

    // One timer tick: busy state, admission, snapshot step. Does nothing when entered again.
    virtual void OnLookupTick();
    // Stores an answer by its kind into the open document; true when something was stored.
    virtual bool OnLookupResult(const QString &key, const QString &kind, const QString &content,
        const QString &headers, bool ok);
    void ShowLookupStatus(const QString &key, const QString &kind, const QString &text);
    // The one place where an engine lookup of a keyword is complete: all its pages read (or
    // the lookup stopped or blocked part way) and what it got stored in the document. Emits
    // EngineLookupCompleted.
    virtual void OnEngineLookupComplete(const CompletedEngineLookup &lookup);

signals:
    // A status text for the status bar.
    void LookupStatus(const QString &key, const QString &kind, const QString &text);
    // A lookup has been handled (its answer routed, the request deleted); for an engine lookup
    // once its last page has been.
    void LookupFinished(const QString &key, const QString &kind, bool ok);
    // A page of an engine lookup has started (page from 1 of pages planned).
    void LookupPageStarted(const QString &key, const QString &kind, int page, int pages);
    // An engine lookup of a keyword is complete (OnEngineLookupComplete).
    void EngineLookupCompleted(const zv::CompletedEngineLookup &lookup);
    // The busy animation should start (true) or stop (false).
    void BusyChanged(bool busy);
    // The base keyword list should be redrawn.
    void KeywordListChanged();
    // The base keyword list should select the keyword.
    void KeywordSelectionRequested(const QString &keyword);
    // The site analyzer view should refresh (new page keywords).
    void SiteViewChanged();
    // The panes of the main window should refresh (166: the page preview, -1: all).
    void RefreshPanes(int pane);
    // A lookup could not be queued: its fields cannot be made fit for a queue entry.
    void LookupRefused(const QString &key, const QString &kind, const QString &reason);
    // The snapshot step could not start a job for the URL at the head of the snapshot queue;
    // `attempts` counts the ticks in a row that failed for it. The URL stays at the head.
    void SnapshotNotStarted(const QString &url, const QString &reason, int attempts);

private:
    enum class Insert { Added, AlreadyQueued, Refused };
    // Makes the entry of a lookup and inserts it unless an equal one is queued.
    Insert InsertEntry(
        const QString &kind, const QString &key, const QString &requestUrl, bool toFront);
    void OnRequestFinished(CHttpGet *request, bool failed);
    // An answer of an engine lookup: the next page is queued, or the lookup completes. False
    // when the answer belongs to no lookup (a page of a lookup that has been replaced).
    bool OnEnginePage(const LookupTag &tag, int engine, const QString &requestUrl,
        const QString &content, const QString &headers, bool ok);
    void CompleteEngineLookup(const QString &id, const QString &headers);
    void OnPageStarted(const QString &entry);
    void OnRequestProgress(CHttpGet *request, qint64 bytesRead, qint64 bodyLength);
    void OnRequestStatus(CHttpGet *request, int context, const QString &text);
    void OnSnapshotNotice(int status, CHtmlSnapData *job);
    void OnConvertDone(CStringDataConvert *converter);
    void RunSnapshotStep();
    void StartConverter(const QString &url, const QString &page);
    // Stores a site lookup's answer; `fetched` is false when its request failed and `content`
    // holds the error.
    bool RouteSiteResult(const QString &url, const QString &kind, const QString &content,
        const QString &headers, bool fetched);
    void RemoveQueuedSnapshot(const QString &url);
    void UpdateBusy();

    struct ConverterThread
    {
        CStringDataConvert *converter;
        std::thread thread;
    };

    CSettingsStore &m_settings;
    CHttpRequestPool m_pool;
    CKovitaDoc *m_document = nullptr;
    QStringList m_lookupQueue;
    // Case-folded entries of the lookup queue, for the equality rule.
    QSet<QString> m_queuedEntries;
    QStringList m_snapshotQueue;
    CStringDataConvertArray m_converters;
    std::vector<ConverterThread> m_converterThreads;
    CSnapshotNotifyTarget m_snapshotNotify;
    std::unique_ptr<CSnapshotFacility> m_snapshots;
    // Engine lookups between pages, by their case-folded tag.
    std::map<QString, std::unique_ptr<CPagedLookup>> m_pagedLookups;
    // The case-folded request URLs of the further pages queued or running.
    QSet<QString> m_pageUrls;
    // The page each running engine lookup is at, by case-folded tag.
    std::map<QString, QString> m_pageNames;
    int m_depthOverride = 0;
    std::unique_ptr<CVisibilityStore> m_visibility;
    QTimer m_timer;
    bool m_inTick = false;
    bool m_busyShown = false;
    // The snapshot queue's head that failed to start, and how many ticks in a row it did.
    QString m_failingSnapshot;
    int m_snapshotStartFailures = 0;
};

} // namespace zv
