// The site-analyzer side of the lookup control: queueing the visibility lookups, page fetches
// and snapshots of a URL, routing their answers, the page converters and the snapshot step.

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "app/SiteFigureFailures.h"
#include "data/ColumnNames.h"
#include "data/EngineNames.h"
#include "data/Stamps.h"
#include "engines/GoogleReaders.h"
#include "engines/PopularityReaders.h"
#include "engines/PopularityUrls.h"
#include "page/PageConverter.h"
#include "page/SnapshotPaths.h"
#include "page/UrlUtils.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "visibility/VisibilityStore.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

namespace zv {

namespace {

// A normalised URL shorter than this many characters adds no row and queues no lookup in
// AddSiteUrl.
constexpr int kMinSiteUrlLength = 8;
// The pane argument that RunSnapshotStep emits with RefreshPanes once a snapshot of the current
// URL has started; OnSnapshotNotice emits kAllPanes instead.
constexpr int kPreviewPane = 166;
constexpr int kAllPanes = -1;

bool SameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A regular file (no link) inside `folder`: the only image files a new snapshot replaces, since
// the old names come from the project file.
bool IsImageInside(const QString &path, const QString &folder)
{
    // Links are refused before any path is resolved, so a link inside the folder that points
    // elsewhere is never removed.
    const QFileInfo file(path);
    if (!file.isFile() || file.isSymLink())
        return false;
    // An empty canonical path (the folder does not exist) rejects every file; the added "/" keeps
    // a sibling such as "snaps2" from passing as inside "snaps".
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    return !canonicalFolder.isEmpty()
        && file.canonicalFilePath().startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

// The lookups AddSiteUrl queues, in this order; each becomes a check name through SiteCheckName.
const QStringList &CLookupControl::SiteLookupNames()
{
    static const QStringList names {
        QStringLiteral("Alexa"),
        QStringLiteral("Google PR"),
        QStringLiteral("Google SitePop"),
        QStringLiteral("Blekko SitePop"),
        QStringLiteral("Bing SitePop"),
        QStringLiteral("Altavista SitePop"),
        QStringLiteral("html"),
    };
    return names;
}

// Lowercases, drops "sitepop", maps "google pr" to "pr" and trims: "Google SitePop" gives
// "google", "Google PR" gives "pr", "html" stays. The check name picks the request in
// QueueSiteLookup and the stamp column in IsSiteLookupDue.
QString SiteCheckName(const QString &lookupName)
{
    QString name = lookupName.toLower();
    name.remove(QStringLiteral("sitepop"));
    name.replace(QStringLiteral("google pr"), QStringLiteral("pr"));
    return name.trimmed();
}

// Returns how many lookups were queued. A row is added only when no row holds the exact normalised
// text, but the list figures are stored for an existing row too. Without a document nothing is
// added and every QueueSiteLookup fails, so 0 comes back.
int CLookupControl::AddSiteUrl(const QString &url)
{
    const QString normalised = NormalizeSiteUrl(url.trimmed());
    if (normalised.size() < kMinSiteUrlLength)
        return 0;
    if (m_document) {
        CSitePopData &sites = m_document->SiteTable();
        if (sites.FindRowByText(column::Url, normalised) < 0) {
            // The index equal to the row count is the one past the last row.
            const int row = sites.GetRowCount();
            sites.SetText(row, column::Url, normalised);
            m_document->SetModifiedFlag();
            m_document->UpdateAllViews();
        }
        StoreListFigures(normalised);
    }
    int queued = 0;
    for (const QString &name : SiteLookupNames()) {
        if (QueueSiteLookup(normalised, name))
            ++queued;
    }
    return queued;
}

bool CLookupControl::QueueSiteLookup(const QString &url, const QString &lookupName)
{
    const QString check = SiteCheckName(lookupName);
    // The refresh age in minutes; a lookup whose stamp is younger than this is not queued.
    const int refresh = m_settings.GetInt(section::Settings, key::WebVisibilityRefresh);
    if (!m_document || check.isEmpty() || !IsSiteLookupDue(url, check, refresh))
        return false;
    // Every lookup but the page fetch needs "Look Up Closed Services" at 1; with any other value
    // only "html" is queued.
    if (check != QLatin1String("html") && !LooksUpClosedServices())
        return false;

    QString kind;
    QString requestUrl;
    if (check == QLatin1String("alexa")) {
        kind = lookupkind::Alexa;
        requestUrl = BuildAlexaUrl(url, m_settings);
    } else if (check == QLatin1String("pr")) {
        kind = lookupkind::PageRank;
        requestUrl = BuildPageRankUrl(url, QString(), m_settings);
    } else if (check == QLatin1String("google")) {
        kind = lookupkind::GoogleLinks;
        requestUrl = BuildGoogleLinkUrl(url, m_settings);
    } else if (check == QLatin1String("blekko") || check == QLatin1String("yahoo")) {
        kind = lookupkind::BlekkoLinks;
        requestUrl = BuildBlekkoLinkUrl(url, m_settings);
    } else if (check == QLatin1String("bing")) {
        kind = lookupkind::BingLinks;
        requestUrl = BuildBingLinkUrl(url, m_settings);
    } else if (check == QLatin1String("altavista")) {
        kind = lookupkind::AltavistaLinks;
        requestUrl = BuildAltavistaLinkUrl(url, m_settings);
    } else if (check == QLatin1String("html")) {
        // The page fetch requests the URL itself rather than a service's query.
        kind = lookupkind::Page;
        requestUrl = url;
    } else {
        // A check name with no branch (any name not listed above) queues nothing.
        return false;
    }
    return QueueLookup(kind, url, requestUrl, false);
}

bool CLookupControl::LooksUpClosedServices() const
{
    return m_settings.GetInt(section::Settings, key::LookUpClosedServices) == 1;
}

// The store is rebuilt when the folder named in the settings differs from the one it was opened
// on, and refreshed on every call, so each caller reads the current data.
CVisibilityStore &CLookupControl::VisibilityStore()
{
    // The data store may have moved since the last use.
    const QString folder = CVisibilityStore::FolderFor(m_settings);
    if (!m_visibility || m_visibility->Folder() != folder)
        m_visibility = std::make_unique<CVisibilityStore>(folder);
    m_visibility->Refresh();
    return *m_visibility;
}

// Returns false without a row for the exact URL text; a column the store holds no value for is
// stored as -1.
bool CLookupControl::StoreListFigures(const QString &url)
{
    if (!m_document || m_document->SiteTable().FindRowByText(column::Url, url) < 0)
        return false;
    QList<QPair<QString, qint64>> figures;
    for (const auto &[column, value] : VisibilityStore().Lookup(url).Columns())
        figures.append({ column, value ? qint64(*value) : -1 });
    m_document->StoreListFigures(url, figures);
    return true;
}

// Due when there is no document row or no valid stamp. With a refresh of 1440, a stamp 1500
// minutes old is due and one 60 minutes old is not; a future stamp gives a negative age and is
// never due.
bool CLookupControl::IsSiteLookupDue(
    const QString &url, const QString &checkName, int minutes) const
{
    if (!m_document)
        return false;
    const CSitePopData &sites = m_document->SiteTable();
    const int row = sites.FindRowByText(column::Url, url);
    if (row < 0)
        return true;
    // Read as the keyword lookups read theirs: a date, or a number or text that converts to one.
    const CGenericData stamp = sites.GetValue(row, CheckedAtColumn(checkName));
    if (!IsValidStamp(stamp))
        return true;
    return MinutesSince(stamp) >= minutes; // a stamp in the future is fresh
}

// Returns 1 when queued, 0 otherwise. Unlike IsSiteLookupDue, a LastSnap in the future (negative
// age) does not hold back an unforced snapshot; only an age from 0 up to the refresh does.
int CLookupControl::QueueSnapshot(const QString &url, bool force)
{
    if (m_settings.GetInt(section::Settings, key::ShowWebScreenSnaps) != 1 || !m_snapshots
        || !m_snapshots->IsSnapshotAvailable())
        return 0;
    if (!force && m_document) {
        const CSitePopData &sites = m_document->SiteTable();
        const int row = sites.FindRowByText(column::Url, url);
        if (row >= 0) {
            const CGenericData lastSnap = sites.GetValue(row, column::LastSnap);
            const int refresh = m_settings.GetInt(section::Settings, key::WebVisibilityRefresh);
            if (IsValidStamp(lastSnap)) {
                const qint64 age = MinutesSince(lastSnap);
                if (age >= 0 && age < refresh)
                    return 0;
            }
        }
    }
    // A URL already waiting, ignoring case, is not queued twice.
    for (const QString &queued : m_snapshotQueue) {
        if (SameText(queued, url))
            return 0;
    }
    m_snapshotQueue.append(url);
    return 1;
}

void CLookupControl::RemoveQueuedSnapshot(const QString &url)
{
    GiveUpSnapshot(url);
}

// Removes only the first match; QueueSnapshot keeps duplicates out, so there is at most one.
// Returns whether one was found.
bool CLookupControl::GiveUpSnapshot(const QString &url)
{
    for (qsizetype i = 0; i < m_snapshotQueue.size(); ++i) {
        if (SameText(m_snapshotQueue.at(i), url)) {
            m_snapshotQueue.removeAt(i);
            return true;
        }
    }
    return false;
}

// Starts at most one job per call and none while a job runs.
void CLookupControl::RunSnapshotStep()
{
    if (!m_document || m_snapshotQueue.isEmpty() || !m_snapshots
        || m_snapshots->IsSnapshotRunning())
        return;
    const QString url = m_snapshotQueue.first();
    QString oldSnapshot;
    QString oldThumbnail;
    // The old file names are read before the job starts, while the row still names the previous
    // images.
    m_document->GetSnapshotFiles(url, oldSnapshot, oldThumbnail);
    QString reason;
    // On failure the URL stays at the head, so the next call retries the same URL.
    if (!m_snapshots->StartSnapshotJob(url, kSnapshotLimitMs, &reason)) {
        // Tried again at the next tick; whoever shows the status says why.
        if (!SameText(url, m_failingSnapshot)) {
            m_failingSnapshot = url;
            m_snapshotStartFailures = 0;
        }
        ++m_snapshotStartFailures;
        ShowLookupStatus(url, SnapshotStatusKind(),
            QStringLiteral("The snapshot cannot be taken: %1").arg(reason));
        emit SnapshotNotStarted(url, reason, m_snapshotStartFailures);
        return;
    }
    m_failingSnapshot.clear();
    m_snapshotStartFailures = 0;
    // The URL leaves the queue only once its job has started.
    m_snapshotQueue.removeFirst();
    // The names come from the project file: only files inside the snapshot folder (which holds
    // the thumbnail folder) go.
    const QString imageFolder = SnapshotFolder(m_snapshots->AppDataFolder());
    for (const QString &old : { oldSnapshot, oldThumbnail }) {
        if (!old.isEmpty() && IsImageInside(old, imageFolder))
            QFile::remove(old);
    }
    if (SameText(url, m_document->SiteTable().GetCurrentKey()))
        emit RefreshPanes(kPreviewPane);
}

// The row takes the job's data only when the page has a positive width and height; otherwise it
// keeps its old snapshot, though the views are still updated and the project marked modified.
void CLookupControl::OnSnapshotNotice(int /*status*/, CHtmlSnapData *job)
{
    if (!job || !m_snapshots)
        return;
    if (m_document) {
        CSitePopData &sites = m_document->SiteTable();
        const int row = sites.FindRowByText(column::Url, job->m_strUrl);
        if (row >= 0) {
            if (job->m_nPageWidth > 0 && job->m_nPageHeight > 0) {
                sites.SetDateTime(row, column::LastSnap, job->m_dTimeStamp);
                sites.SetText(row, column::Snapshot, job->m_strSnapshotPath);
                sites.SetText(row, column::Thumbnail, job->m_strThumbnailPath);
                sites.SetLong(row, column::PageWidth, job->m_nPageWidth);
                sites.SetLong(row, column::PageHeight, job->m_nPageHeight);
                // The image is smaller than the page when the page was too large for one.
                sites.SetLong(row, QStringLiteral("Image Width"), job->m_nImageWidth);
                sites.SetLong(row, QStringLiteral("Image Height"), job->m_nImageHeight);
                sites.SetText(row, column::Links, job->m_links.join(QStringLiteral("\r\n")));
                sites.SetLong(row, column::LinkCount, qint32(job->m_links.size()));
                // The URL left the queue when its job started; this drops a request queued again
                // since then.
                RemoveQueuedSnapshot(job->m_strUrl);
            }
            m_document->UpdateAllViews();
            m_document->SetModifiedFlag();
            if (SameText(job->m_strUrl, sites.GetCurrentKey()))
                emit RefreshPanes(kAllPanes);
        }
    }
    // Every job past the first check, whether or not a row matched, is handed back here.
    m_snapshots->TakeJob(job); // deleted here
}

// Kinds are compared ignoring case. Returns false for an unknown kind or when the page keywords
// were not stored; each figure is stored together with its failure reason, empty when a figure
// came.
bool CLookupControl::RouteSiteResult(const QString &url, const QString &kind,
    const QString &content, const QString &headers, bool fetched)
{
    // The figures are read and stored as ever, also from the error text of a request that
    // failed; beside them goes why the lookup found none.
    const auto failure
        = [&](bool found) { return SiteLookupFailureReason(fetched, found, content, headers); };
    if (SameText(kind, lookupkind::Alexa)) {
        int links = -1;
        int rank = -1;
        const bool read = ParseAlexaData(content, links, rank);
        // A failed read discards both figures, even one the parser had already set.
        if (!read) {
            links = -1;
            rank = -1;
        }
        m_document->StoreAlexa(url, rank, links, failure(read));
    } else if (SameText(kind, lookupkind::GoogleLinks)) {
        // The count of a page in no known form is 0: only a request that failed or a refusal
        // tells.
        m_document->StoreLinkCount(
            url, EngineName(kGoogle), ParseGoogleResultCount(content), failure(true));
    } else if (SameText(kind, lookupkind::PageRank)) {
        const int rank = ParsePageRankAnswer(content);
        // A negative rank means none was read, which makes the failure reason non-empty.
        m_document->StorePageRank(url, rank, failure(rank >= 0));
    } else if (SameText(kind, lookupkind::BingLinks)) {
        const int count = ParseBingLinkCount(content);
        m_document->StoreLinkCount(url, EngineName(kBing), count, failure(count >= 0));
    } else if (SameText(kind, lookupkind::YahooLinks) || SameText(kind, lookupkind::BlekkoLinks)) {
        const int count = ParseBlekkoCount(content);
        m_document->StoreLinkCount(url, QStringLiteral("Blekko"), count, failure(count >= 0));
    } else if (SameText(kind, lookupkind::AltavistaLinks)) {
        const int count = ParseAltavistaCount(content);
        m_document->StoreLinkCount(url, QStringLiteral("Altavista"), count, failure(count >= 0));
    } else if (SameText(kind, lookupkind::Page)) {
        m_document->StorePage(url, content, headers);
        // The converter's output returns through OnConvertDone as a PageKeywords result for the
        // same URL.
        StartConverter(url, content);
    } else if (SameText(kind, lookupkind::PageKeywords)) {
        if (!m_document->StorePageKeywords(url, content))
            return false;
        emit SiteViewChanged();
    } else {
        return false;
    }
    return true;
}

// The converter is owned by m_converters; the worker thread runs ConvertPage off the main thread,
// then posts OnConvertDone to this object's thread with a queued call, and the thread is kept in
// m_converterThreads until that call joins it.
void CLookupControl::StartConverter(const QString &url, const QString &page)
{
    CStringDataConvert *converter = m_converters.Add(
        std::make_unique<CStringDataConvert>(MakeLookupTag(url, lookupkind::PageKeywords), page,
            [](const QString &input, QString &output) { ConvertPage(input, output); }));
    std::thread worker([this, converter] {
        converter->Run();
        QMetaObject::invokeMethod(
            this, [this, converter] { OnConvertDone(converter); }, Qt::QueuedConnection);
    });
    m_converterThreads.push_back({ converter, std::move(worker) });
}

void CLookupControl::OnConvertDone(CStringDataConvert *converter)
{
    // A converter with no entry is ignored.
    for (auto it = m_converterThreads.begin(); it != m_converterThreads.end(); ++it) {
        if (it->converter != converter)
            continue;
        // The worker posted this call as its last step but may not have returned yet; joining here
        // waits for it before its entry is erased.
        if (it->thread.joinable())
            it->thread.join();
        m_converterThreads.erase(it);
        const LookupTag tag = SplitLookupTag(converter->Key());
        // The tag made in StartConverter yields the URL and the PageKeywords kind; the output goes
        // with empty headers and as fetched.
        OnLookupResult(tag.key, tag.kind, converter->Output(), QString(), true);
        // Removed only after its key and output have been read.
        m_converters.Remove(converter);
        return;
    }
}

} // namespace zv
