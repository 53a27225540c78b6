/*
 * Queues lookups as "requestUrl::key::kind" entries, admits them through the request pool on each
 * timer tick, and routes finished answers into the open document. Keys are escaped and request
 * URLs rewritten so that entries split back at "::" when their request starts and request tags at
 * "::::" when it ends. An engine lookup reads several result pages: OnEnginePage keeps a
 * CPagedLookup per case-folded tag and queues the next page at the front, and CompleteEngineLookup
 * stores what was read and emits the completion. m_queuedEntries mirrors the queue case-folded for
 * the duplicate check and must change in step with m_lookupQueue, while m_pageUrls tells further
 * pages apart from first ones.
 */
#include "app/LookupControl.h"
#include "visibility/VisibilityStore.h"

#include "app/KovitaDoc.h"
#include "data/EngineNames.h"
#include "engines/SearchUrls.h"
#include "page/UrlUtils.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <algorithm>

namespace zv {

namespace {

// Escaped keys hold no ':', so the first "::::" in a tag always directly follows the key.
const QString kTagSeparator = QStringLiteral("::::");
const QString kEngineFilterAll = QStringLiteral("All");
const QString kAnyContentType = QStringLiteral("*");

// Separator of the three entry fields; in an IPv6 address the same text marks the compressed gap.
const QString kFieldSeparator = QStringLiteral("::");

// Whether an entry made of these fields splits back into them at "::".
bool IsSplittable(const QString &requestUrl, const QString &key, const QString &kind)
{
    // A key or URL ending with ':' would merge with the following separator: key "a:" gives
    // "u::a:::k", whose second "::" is found one character early, so the key comes back as "a" and
    // the kind as ":k".
    return !requestUrl.contains(kFieldSeparator) && !key.contains(kFieldSeparator)
        && !kind.contains(QLatin1Char(':')) && !key.endsWith(QLatin1Char(':'))
        && !requestUrl.endsWith(QLatin1Char(':'));
}

// An IPv6 address with "::" written out in full ("::1" as "0:0:0:0:0:0:0:1"); a zone
// ("%25eth0") is kept. Empty for an address that cannot be expanded.
QString ExpandIpv6(const QString &address)
{
    // The zone is cut off first so that its text is never split into groups, and it is appended
    // again at the end.
    const qsizetype zoneStart = address.indexOf(QLatin1Char('%'));
    const QString zone = zoneStart < 0 ? QString() : address.mid(zoneStart);
    const QString bare = zoneStart < 0 ? address : address.left(zoneStart);
    const qsizetype gap = bare.indexOf(kFieldSeparator);
    // An address without a gap is returned as is, zone included.
    if (gap < 0)
        return address;
    // A second "::" makes the address ambiguous, so it cannot be expanded.
    if (bare.indexOf(kFieldSeparator, gap + 1) >= 0)
        return QString();
    // SkipEmptyParts makes a leading or trailing gap yield no empty group: "::1" gives an empty
    // head and the tail ["1"].
    const QStringList head = bare.left(gap).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QStringList tail = bare.mid(gap + 2).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // A dotted IPv4 tail ("::ffff:1.2.3.4") stands for two groups.
    const qsizetype groups = head.size() + tail.size()
        + (!tail.isEmpty() && tail.last().contains(QLatin1Char('.')) ? 1 : 0);
    // Eight or more groups leave nothing for the gap to stand for.
    if (groups > 7)
        return QString();
    QStringList all = head;
    for (qsizetype i = groups; i < 8; ++i)
        all.append(QStringLiteral("0"));
    all += tail;
    return all.join(QLatin1Char(':')) + zone;
}

// The setting that sends an engine's result pages through the browser.
QString FetchThroughBrowserKey(int engine)
{
    // Engines without such a setting get an empty key, which FetchesThroughBrowser reads as "not
    // through the browser".
    switch (engine) {
    case kGoogle:
        return key::FetchGoogleThroughBrowser;
    case kYahoo:
        return key::FetchYahooThroughBrowser;
    case kBing:
        return key::FetchBingThroughBrowser;
    default:
        return {};
    }
}

bool SameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Case folding makes entries equal ignoring case, so it serves as the key of m_queuedEntries and
// of the duplicate check.
QString EntryKey(const QString &entry)
{
    return entry.toCaseFolded();
}

// Sets a flag for the lifetime of the guard.
class FlagGuard
{
public:
    // OnLookupTick uses this as a reentry guard; the destructor clears the flag on every way out
    // of the tick.
    explicit FlagGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~FlagGuard() { m_flag = false; }

private:
    bool &m_flag;
};

} // namespace

QString EscapeLookupKey(const QString &key)
{
    QString escaped = key;
    // '%' is replaced first so that the '%' introduced for ':' is not escaped again: "a:b%"
    // becomes "a%3Ab%25".
    escaped.replace(QLatin1Char('%'), QStringLiteral("%25"));
    escaped.replace(QLatin1Char(':'), QStringLiteral("%3A"));
    return escaped;
}

QString UnescapeLookupKey(const QString &key)
{
    // Only escaped keys hold '%', so a key without one needs no work.
    if (!key.contains(QLatin1Char('%')))
        return key;
    QString text = key;
    // The reverse order of EscapeLookupKey: a key that was literally "%3A" travels as "%253A",
    // which holds no "%3A", so only the next step changes it and gives back "%3A".
    text.replace(QStringLiteral("%3A"), QStringLiteral(":"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("%25"), QStringLiteral("%"));
    return text;
}

QString QueueableRequestUrl(const QString &requestUrl)
{
    // URLs that already split cleanly pass unchanged; only those with "::" or a trailing ':' are
    // rewritten.
    if (!requestUrl.contains(kFieldSeparator) && !requestUrl.endsWith(QLatin1Char(':')))
        return requestUrl;
    // scheme "://" authority, then path, query and fragment.
    const qsizetype schemeEnd = requestUrl.indexOf(QStringLiteral("://"));
    // Without "://" the authority is taken to start at the beginning.
    const qsizetype hostStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
    qsizetype hostEnd = requestUrl.size();
    // The authority ends at the first '/', '?' or '#' after it, or at the end of the URL.
    for (const QChar stop : { u'/', u'?', u'#' }) {
        const qsizetype at = requestUrl.indexOf(stop, hostStart);
        if (at >= 0)
            hostEnd = std::min(hostEnd, at);
    }
    QString authority = requestUrl.mid(hostStart, hostEnd - hostStart);
    // A bracketed IPv6 host is written out in full so that its "::" disappears; an address that
    // cannot be expanded makes the whole URL unusable.
    const qsizetype open = authority.indexOf(QLatin1Char('['));
    const qsizetype close = authority.indexOf(QLatin1Char(']'), open + 1);
    if (open >= 0 && close > open) {
        const QString expanded = ExpandIpv6(authority.mid(open + 1, close - open - 1));
        if (expanded.isEmpty())
            return QString();
        authority = authority.left(open + 1) + expanded + authority.mid(close);
    }
    if (authority.endsWith(QLatin1Char(':')))
        authority.chop(1); // an empty port
    QString rest = requestUrl.mid(hostEnd);
    rest.replace(QLatin1Char(':'), QStringLiteral("%3A"));
    const QString url = requestUrl.left(hostStart) + authority + rest;
    // A "::" left in the authority, such as one in an unbracketed host, still fails the check, and
    // the URL comes back empty.
    return IsSplittable(url, QString(), QString()) ? url : QString();
}

LookupTag SplitLookupTag(const QString &tag)
{
    const qsizetype split = tag.indexOf(kTagSeparator);
    // Without a separator both fields stay empty.
    if (split < 0)
        return {};
    return { UnescapeLookupKey(tag.left(split)), tag.mid(split + kTagSeparator.size()) };
}

QString MakeLookupTag(const QString &key, const QString &kind)
{
    return EscapeLookupKey(key) + kTagSeparator + kind;
}

QString MakeLookupEntry(const QString &requestUrl, const QString &key, const QString &kind)
{
    // No checks here: callers pass a URL from QueueableRequestUrl and an escaped key, having
    // checked them with IsSplittable.
    return QStringLiteral("%1::%2::%3").arg(requestUrl, key, kind);
}

CLookupControl::CLookupControl(CSettingsStore &settings, CHttpRequestPool::Clock clock,
    CHttpRequestPool::RandomSource random, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_pool(settings, std::move(clock), std::move(random))
{
    // The pool reports finished, progressing and status changes of requests through its notify
    // target; these handlers run on the main thread.
    CHttpNotifyTarget *target = m_pool.NotifyTarget();
    connect(target, &CHttpNotifyTarget::RequestFinished, this, &CLookupControl::OnRequestFinished);
    connect(target, &CHttpNotifyTarget::RequestProgress, this, &CLookupControl::OnRequestProgress);
    connect(target, &CHttpNotifyTarget::RequestStatus, this, &CLookupControl::OnRequestStatus);
    connect(&m_snapshotNotify, &CSnapshotNotifyTarget::SnapshotDone, this,
        &CLookupControl::OnSnapshotNotice);
    connect(&m_timer, &QTimer::timeout, this, &CLookupControl::OnLookupTick);
    // Gives the pool a browser session from construction on, before any options are set.
    SetBrowserFetchOptions({});
}

CLookupControl::~CLookupControl()
{
    // Stopped first so that no tick starts work while the members are torn down.
    m_timer.stop();
    // Converter threads must be joined before their std::thread objects are destroyed.
    for (ConverterThread &running : m_converterThreads) {
        if (running.thread.joinable())
            running.thread.join();
    }
    // The facility cancels its job before the notify target goes.
    m_snapshots.reset();
}

void CLookupControl::EnableSnapshots(const SnapshotOptions &options)
{
    // Replaces any previous facility with one that reports to m_snapshotNotify.
    m_snapshots = std::make_unique<CSnapshotFacility>(&m_snapshotNotify, options);
}

void CLookupControl::SetBrowserFetchOptions(const BrowserFetchOptions &options)
{
    // One browser serves every page of the lookups while the queue runs.
    BrowserFetchOptions withSession = options;
    // A session passed in is kept, so callers can share one browser between controls.
    if (!withSession.session)
        withSession.session = std::make_shared<CBrowserSession>(options);
    m_pool.SetBrowserFetch(
        [this](const QString &, const QString &kind) { return FetchesThroughBrowser(kind); },
        std::move(withSession));
}

bool CLookupControl::FetchesThroughBrowser(const QString &kind) const
{
    const QString settingKey = FetchThroughBrowserKey(FindEngine(kind));
    // The setting is read on each call, so changing it affects the next request started.
    return !settingKey.isEmpty() && m_settings.GetInt(section::Settings, settingKey) != 0;
}

int CLookupControl::TickIntervalMs() const
{
    const int ms = m_settings.GetInt(section::Settings, key::LookupTick);
    // Read only when the timer starts; a zero or negative setting falls back to kDefaultTickMs.
    return ms > 0 ? ms : kDefaultTickMs;
}

int CLookupControl::ResultDepth() const
{
    // A depth set with SetResultDepth wins over the setting.
    if (m_depthOverride > 0)
        return m_depthOverride;
    const int depth = m_settings.GetInt(section::Settings, key::ResultDepth);
    if (depth <= 0)
        return kKeywordResultCount;
    // Rounds up to a multiple of kResultsPerPage, then clamps to
    // kMinResultDepth..kKeywordResultCount: with 10 per page, 35 becomes 40 and 150 becomes 100.
    const int rounded = (depth + kResultsPerPage - 1) / kResultsPerPage * kResultsPerPage;
    return std::clamp(rounded, kMinResultDepth, kKeywordResultCount);
}

void CLookupControl::SetResultDepth(int depth)
{
    // Negative depths clamp to 0, which makes ResultDepth read the setting again.
    m_depthOverride = std::clamp(depth, 0, kKeywordResultCount);
}

QString CLookupControl::LookupPageName(const QString &key, const QString &kind) const
{
    // Looked up by the same case-folded tag under which OnPageStarted stores names.
    const auto found = m_pageNames.find(MakeLookupTag(key, kind).toCaseFolded());
    return found == m_pageNames.end() ? QString() : found->second;
}

void CLookupControl::StartTimer()
{
    m_timer.start(TickIntervalMs());
}

void CLookupControl::StopTimer()
{
    m_timer.stop();
}

CLookupControl::Insert CLookupControl::InsertEntry(
    const QString &kind, const QString &key, const QString &requestUrl, bool toFront)
{
    const QString url = QueueableRequestUrl(requestUrl);
    const QString escapedKey = EscapeLookupKey(key);
    // A non-empty URL from QueueableRequestUrl has passed IsSplittable and an escaped key holds no
    // ':', so when the URL is fine only the kind can fail.
    if (url.isEmpty() || !IsSplittable(url, escapedKey, kind)) {
        emit LookupRefused(key, kind,
            url.isEmpty() ? QStringLiteral("the request URL %1 cannot be written without \"::\"")
                                .arg(requestUrl)
                          : QStringLiteral("the lookup kind %1 holds \":\"").arg(kind));
        return Insert::Refused;
    }
    const QString entry = MakeLookupEntry(url, escapedKey, kind);
    const QString folded = EntryKey(entry);
    // Equality ignores case over the whole entry; QueueLookup counts AlreadyQueued as success.
    if (m_queuedEntries.contains(folded))
        return Insert::AlreadyQueued;
    m_queuedEntries.insert(folded);
    // Front insertion is used for the further pages of a running engine lookup.
    if (toFront)
        m_lookupQueue.prepend(entry);
    else
        m_lookupQueue.append(entry);
    return Insert::Added;
}

bool CLookupControl::QueueLookup(
    const QString &kind, const QString &key, const QString &requestUrl, bool toFront)
{
    return InsertEntry(kind, key, requestUrl, toFront) != Insert::Refused;
}

int CLookupControl::LookupKeyword(
    const QString &keyword, const QString &engineFilter, bool force, bool select)
{
    // Without a document nothing is queued and the result is 0.
    if (!m_document)
        return 0;
    CSearchResultTableData &table = m_document->SearchResults();
    const int queued
        = QueueKeywordLookups(table, keyword, engineFilter, m_document->GetMarketRegion(), force);
    if (select && table.FindOrAddKeywordRow(keyword) >= 0) {
        emit KeywordListChanged();
        emit KeywordSelectionRequested(keyword);
    }
    // The document is marked modified even when nothing was queued.
    m_document->SetModifiedFlag();
    return queued;
}

int CLookupControl::QueueKeywordLookups(CSearchResultTableData &table, const QString &keyword,
    const QString &engineFilter, const QString &marketRegion, bool force)
{
    // Forcing clears the keyword's stored results, and bypasses the freshness check in
    // QueueEngineLookup.
    if (force)
        table.ResetKeyword(keyword);
    const QString query = KeywordQueryForm(keyword);
    int queued = 0;
    for (int engine = 0; engine < kEngineCount; ++engine) {
        const QString name = EngineName(engine);
        // The filter is "All" or one engine name, compared ignoring case.
        if (!SameText(engineFilter, kEngineFilterAll) && !SameText(engineFilter, name))
            continue;
        const QString url = BuildSearchUrl(
            engine, query, EngineResultDepth(engine, ResultDepth()), marketRegion, m_settings);
        if (QueueEngineLookup(table, keyword, name, url, force))
            ++queued;
    }
    return queued;
}

bool CLookupControl::QueueEngineLookup(CSearchResultTableData &table, const QString &keyword,
    const QString &engine, const QString &requestUrl, bool force)
{
    // NeedsLookup decides with kKeywordFreshMinutes whether the engine's stored result is due
    // again.
    if (!force && !table.NeedsLookup(keyword, engine, kKeywordFreshMinutes))
        return false;
    // Only a new entry counts, so duplicates do not raise the number LookupKeyword reports.
    return InsertEntry(engine, keyword, requestUrl, false) == Insert::Added;
}

void CLookupControl::StopAllLookups()
{
    // Engine lookups whose next page is still queued complete now; those whose page runs are
    // told to complete when it arrives.
    QStringList between;
    // Stop keeps a lookup from queueing further pages; the rebuilt entry shows whether its next
    // page is still waiting in the queue.
    for (auto &[id, lookup] : m_pagedLookups) {
        lookup->Stop();
        const QString entry = MakeLookupEntry(
            lookup->NextUrl(), EscapeLookupKey(lookup->Keyword()), EngineName(lookup->Engine()));
        if (m_queuedEntries.contains(EntryKey(entry))) {
            // The page will never run, so its URL must not mark a later answer as a further page.
            m_pageUrls.remove(lookup->NextUrl().toCaseFolded());
            between.append(id);
        }
    }
    m_lookupQueue.clear();
    m_queuedEntries.clear();
    m_snapshotQueue.clear();
    // Clearing the queue also ends the run of start failures for its head.
    m_failingSnapshot.clear();
    m_snapshotStartFailures = 0;
    // Completed after the loop because CompleteEngineLookup erases from m_pagedLookups, which
    // would invalidate the iteration.
    for (const QString &id : std::as_const(between))
        CompleteEngineLookup(id, QString());
}

bool CLookupControl::IsBusy() const
{
    return m_pool.HasActiveRequests() || !m_lookupQueue.isEmpty() || !m_snapshotQueue.isEmpty();
}

bool CLookupControl::HasPendingWork() const
{
    return IsBusy() || m_converters.GetSize() > 0
        || (m_snapshots && m_snapshots->IsSnapshotRunning());
}

void CLookupControl::UpdateBusy()
{
    const bool busy = IsBusy();
    // BusyChanged fires only when the state changes from what was last shown.
    if (busy != m_busyShown) {
        m_busyShown = busy;
        emit BusyChanged(busy);
    }
}

void CLookupControl::OnLookupTick()
{
    // Reentry happens when something inside the tick processes events and the timer fires again.
    if (m_inTick)
        return;
    const FlagGuard guard(m_inTick);

    UpdateBusy();

    // At most one request starts per tick; only kMustWait leads to another attempt, up to
    // kAdmissionsPerTick, and any other result ends admission.
    for (int attempt = 0; attempt < kAdmissionsPerTick; ++attempt) {
        // The head is read before StartNextQueued, which may take it from the queue.
        const QString head = m_lookupQueue.isEmpty() ? QString() : m_lookupQueue.first();
        const int result = m_pool.StartNextQueued(m_lookupQueue, kAnyContentType, true);
        if (result == CHttpRequestPool::kStarted) {
            // Once its request runs, the entry may be queued again.
            m_queuedEntries.remove(EntryKey(head));
            OnPageStarted(head);
            break;
        }
        if (result == CHttpRequestPool::kMustWait)
            ShowLookupStatus(QString(), QString(), HttpConnectionWaitText());
        else
            break; // nothing queued
    }

    // Runs on every tick, whether or not a lookup was admitted.
    RunSnapshotStep();
}

void CLookupControl::ShowLookupStatus(const QString &key, const QString &kind, const QString &text)
{
    emit LookupStatus(key, kind, text);
}

void CLookupControl::OnPageStarted(const QString &entry)
{
    // "requestUrl::key::kind"
    const qsizetype urlEnd = entry.indexOf(kFieldSeparator);
    const qsizetype keyEnd = urlEnd < 0 ? -1 : entry.indexOf(kFieldSeparator, urlEnd + 2);
    if (keyEnd < 0)
        return;
    const QString url = entry.left(urlEnd);
    const QString key = UnescapeLookupKey(entry.mid(urlEnd + 2, keyEnd - urlEnd - 2));
    const QString kind = entry.mid(keyEnd + 2);
    const int engine = FindEngine(kind);
    // Other kinds and lookups without a document get no page name.
    if (engine < 0 || !m_document)
        return;
    const QString id = MakeLookupTag(key, kind).toCaseFolded();
    const auto found = m_pagedLookups.find(id);
    int page = 1;
    // Pages planned for a new lookup: the depth divided by the results per page, rounded up.
    int pages = (EngineResultDepth(engine, ResultDepth()) + kResultsPerPage - 1) / kResultsPerPage;
    // Only a lookup whose queued next page is this URL continues; anything else shows as page 1.
    if (found != m_pagedLookups.end() && found->second->NextUrl() == url) {
        page = found->second->PagesRead() + 1;
        pages = found->second->PlannedPages();
    }
    // The total shown is at least the current page, so "page 3 of 2" never appears.
    const QString name = QStringLiteral("%1 (%2, page %3 of %4)")
                             .arg(key, EngineName(engine))
                             .arg(page)
                             .arg(std::max(pages, page));
    m_pageNames[id] = name;
    emit LookupPageStarted(key, EngineName(engine), page, std::max(pages, page));
    ShowLookupStatus(key, kind, name);
}

void CLookupControl::OnRequestFinished(CHttpGet *request, bool failed)
{
    // Requests the pool no longer holds as active are ignored.
    if (!m_pool.ActiveRequests().Contains(request))
        return;
    const LookupTag tag = SplitLookupTag(request->GetTag());
    QString content;
    QString headers = request->GetResponseHeaders();
    if (!failed) {
        content = request->GetBody().trimmed();
    } else {
        // On failure the error stands in for missing headers, and its first line becomes the
        // content and the status text.
        const QString &error = request->GetError();
        if (headers.isEmpty())
            headers = error;
        const qsizetype lineEnd = error.indexOf(QStringLiteral("\r\n"));
        content = lineEnd < 0 ? error : error.left(lineEnd);
        ShowLookupStatus(tag.key, tag.kind, content);
    }
    const QString requestUrl = request->GetUrl();
    // The URL and tag are taken before the request goes back to the pool.
    m_pool.ReturnRequest(request);
    const int engine = FindEngine(tag.kind);
    // Engine answers go through paging, which emits LookupFinished itself when the lookup
    // completes; other answers finish here.
    if (engine >= 0 && m_document) {
        OnEnginePage(tag, engine, requestUrl, content, headers, !failed);
        return;
    }
    OnLookupResult(tag.key, tag.kind, content, headers, !failed);
    emit LookupFinished(tag.key, tag.kind, !failed);
}

bool CLookupControl::OnEnginePage(const LookupTag &tag, int engine, const QString &requestUrl,
    const QString &content, const QString &headers, bool ok)
{
    const QString id = MakeLookupTag(tag.key, tag.kind).toCaseFolded();
    m_pageNames.erase(id);
    auto found = m_pagedLookups.find(id);
    // An answer continues a lookup only when its URL is the next page that lookup queued.
    const bool continues = found != m_pagedLookups.end() && found->second->NextUrl() == requestUrl;
    const bool furtherPage = m_pageUrls.remove(requestUrl.toCaseFolded());
    if (!continues) {
        // A further page that continues no lookup is dropped; a first page replaces any lookup of
        // the same tag.
        if (furtherPage)
            return false; // a page of a lookup that a new one of the keyword has replaced
        auto lookup = std::make_unique<CPagedLookup>(
            tag.key, engine, EngineResultDepth(engine, ResultDepth()));
        found = m_pagedLookups.insert_or_assign(id, std::move(lookup)).first;
    }
    CPagedLookup &lookup = *found->second;
    // Cleared until another page is actually queued.
    lookup.SetNextUrl(QString());
    if (lookup.AddPage(content, ok) == CPagedLookup::Next::FetchNextPage && !lookup.IsStopped()) {
        const QString next
            = QueueableRequestUrl(BuildSearchUrl(engine, KeywordQueryForm(lookup.Keyword()),
                lookup.Depth(), m_document->GetMarketRegion(), m_settings, lookup.NextOffset()));
        // The next page goes first: the lookup goes on as soon as its host's pacing allows.
        if (!next.isEmpty() && InsertEntry(tag.kind, tag.key, next, true) == Insert::Added) {
            lookup.SetNextUrl(next);
            m_pageUrls.insert(next.toCaseFolded());
            return true;
        }
    }
    CompleteEngineLookup(id, headers);
    return true;
}

void CLookupControl::CompleteEngineLookup(const QString &id, const QString &headers)
{
    const auto found = m_pagedLookups.find(id);
    if (found == m_pagedLookups.end())
        return;
    // Taken out of the map first so that handlers of the signals below see no paged lookup for
    // this id.
    const std::unique_ptr<CPagedLookup> lookup = std::move(found->second);
    m_pagedLookups.erase(found);
    m_pageNames.erase(id);
    const QString engine = EngineName(lookup->Engine());
    const QString &keyword = lookup->Keyword();
    bool ok = true;
    // An unblocked single page is handled like any plain answer; otherwise the combined text and
    // status of all pages are stored.
    if (lookup->IsSinglePage() && !lookup->BlockedPartWay()) {
        // One page, as it came: stored and classified as any answer.
        ok = lookup->FirstPageFetched();
        OnLookupResult(keyword, engine, lookup->FirstPage(), headers, ok);
    } else if (m_document) {
        m_document->StoreKeywordResult(keyword, engine, lookup->StoredText(), lookup->Status());
        emit KeywordListChanged();
    }
    // Without a document the completion carries an empty region.
    const QString region = m_document ? m_document->GetMarketRegion() : QString();
    OnEngineLookupComplete(lookup->Completion(QDateTime::currentDateTime(), region));
    emit LookupFinished(keyword, engine, ok);
}

void CLookupControl::OnEngineLookupComplete(const CompletedEngineLookup &lookup)
{
    emit EngineLookupCompleted(lookup);
}

void CLookupControl::OnRequestProgress(CHttpGet *request, qint64 /*bytesRead*/, qint64 bodyLength)
{
    // Progress is shown only when the body length is known.
    if (bodyLength <= 0 || !m_pool.ActiveRequests().Contains(request))
        return;
    const LookupTag tag = SplitLookupTag(request->GetTag());
    ShowLookupStatus(tag.key, tag.kind, QStringLiteral("%1 bytes received").arg(bodyLength));
}

void CLookupControl::OnRequestStatus(CHttpGet * /*request*/, int context, const QString &text)
{
    const CHttpGetArray &active = m_pool.ActiveRequests();
    for (qsizetype i = 0; i < active.GetSize(); ++i) {
        CHttpGet *candidate = active.GetAt(i);
        // The request is found by comparing only the low 16 bits of its id with the context.
        if ((candidate->GetRequestId() & 0xFFFF) == (context & 0xFFFF)) {
            const LookupTag tag = SplitLookupTag(candidate->GetTag());
            ShowLookupStatus(tag.key, tag.kind, text);
            return;
        }
    }
}

bool CLookupControl::OnLookupResult(const QString &key, const QString &kind, const QString &content,
    const QString &headers, bool ok)
{
    if (!m_document)
        return false;
    bool stored = false;
    const int engine = FindEngine(kind);
    // Engine kinds are stored as keyword results; every other kind is handled as a site lookup.
    if (engine >= 0) {
        m_document->StoreKeywordResult(key, EngineName(engine), content, ok);
        stored = true;
    } else {
        stored = RouteSiteResult(key, kind, content, headers, ok);
    }
    emit KeywordListChanged();
    return stored;
}

} // namespace zv
