/*
 * Plans and evaluates one tracking run of an open project, and stores a short record of it.
 * CTrackRun reads the document's search-result and site tables and queues the due lookups through
 * the lookup control. It remembers which keywords and URLs it queued, and after the lookups
 * Problems and Changes look only at those keywords. TrackRunRecord saves and loads the run's
 * summary as JSON in the project folder. LatestChangeReport picks the newest change report beside
 * it.
 */
#include "app/TrackRun.h"

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "data/EngineNames.h"
#include "data/Stamps.h"
#include "history/RankHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace zv {

namespace {

// A record bigger than this is not one of ours.
constexpr qint64 kMaxRecordBytes = 1024 * 1024;

} // namespace

// Only references are kept, so the document and the control must outlive the run.
CTrackRun::CTrackRun(CKovitaDoc &document, CLookupControl &control)
    : m_document(document)
    , m_control(control)
{ }

// A keyword's age is that of its youngest valid stamp over all engines. With ages of 90 and 30
// minutes and minAgeMinutes 60 the age is 30, so the keyword is not due. Engines without a valid
// stamp are ignored, and a keyword with none at all is due.
bool CTrackRun::KeywordIsDue(int row, int minAgeMinutes) const
{
    const CSearchResultTableData &results = m_document.SearchResults();
    bool lookedUp = false;
    qint64 youngest = 0;
    for (int engine = 0; engine < kEngineCount; ++engine) {
        const CGenericData stamp = results.GetValue(row, LookupAtColumn(EngineName(engine)));
        if (!IsValidStamp(stamp))
            continue;
        const qint64 age = MinutesSince(stamp);
        youngest = lookedUp ? qMin(youngest, age) : age;
        lookedUp = true;
    }
    // A stamp in the future counts as fresh.
    return !lookedUp || youngest >= minAgeMinutes;
}

int CTrackRun::Queue(int minAgeMinutes, int refreshMinutes)
{
    // Each call starts over, so the lists and the count describe the last Queue only.
    m_keywords.clear();
    m_urls.clear();
    m_lookups = 0;
    const CSearchResultTableData &results = m_document.SearchResults();
    QStringList due;
    // Every due keyword is collected before the first lookup is queued, so the walk over the rows
    // never interleaves with LookupKeyword.
    for (int row = 0; row < results.GetRowCount(); ++row) {
        const QString keyword = results.GetText(row, CSearchResultTableData::KeywordColumn());
        if (!keyword.trimmed().isEmpty() && KeywordIsDue(row, minAgeMinutes))
            due.append(keyword);
    }
    for (const QString &keyword : due) {
        const int queued = m_control.LookupKeyword(keyword, QStringLiteral("All"), true, false);
        // A keyword is listed only when at least one engine lookup was actually queued; that
        // number adds to the total.
        if (queued > 0) {
            m_keywords.append(keyword);
            m_lookups += queued;
        }
    }

    const CSitePopData &sites = m_document.SiteTable();
    QStringList urls;
    for (int row = 0; row < sites.GetRowCount(); ++row)
        urls.append(sites.GetText(row, CSitePopData::UrlColumn()));
    for (const QString &url : urls) {
        if (url.size() < 8)
            continue;
        int queued = 0;
        for (const QString &name : CLookupControl::SiteLookupNames()) {
            // The page lookup is skipped while its stamp is fresh. With refreshMinutes 1440, a
            // page checked 300 minutes ago is left alone. A page checked 1500 minutes ago, or one
            // with a stamp in the future, is queued again.
            if (name == QLatin1String("html")) {
                const int row = sites.FindRowByText(CSitePopData::UrlColumn(), url);
                const CGenericData checked = sites.GetValue(row, QStringLiteral("URL Checked At"));
                if (IsValidStamp(checked) && MinutesSince(checked) >= 0
                    && MinutesSince(checked) < refreshMinutes)
                    continue;
            }
            if (m_control.QueueSiteLookup(url, name))
                ++queued;
        }
        // A URL is listed only when at least one of its lookups was queued.
        if (queued > 0) {
            m_urls.append(url);
            m_lookups += queued;
        }
    }
    return m_lookups;
}

// Every engine of every queued keyword is checked, so answered plus the number of problems equals
// the keywords times kEngineCount. A status line ending in ": results" or ": no results" is a good
// answer. An empty line is reported as "<engine>: no page".
QStringList CTrackRun::Problems(int *answered) const
{
    QStringList problems;
    int good = 0;
    const CSearchResultTableData &results = m_document.SearchResults();
    for (const QString &keyword : m_keywords) {
        for (int engine = 0; engine < kEngineCount; ++engine) {
            const QString line = EngineStatusLine(results, keyword, engine);
            if (line.endsWith(QStringLiteral(": results"))
                || line.endsWith(QStringLiteral(": no results")))
                ++good;
            else
                problems.append(keyword + QStringLiteral(" - ")
                    + (line.isEmpty() ? EngineName(engine).toLower() + QStringLiteral(": no page")
                                      : line));
        }
    }
    // answered may be null when only the problems are wanted.
    if (answered)
        *answered = good;
    return problems;
}

// sites and problems must not be null. Without tracked sites or queued keywords the history is not
// read at all.
QList<TrackChange> CTrackRun::Changes(QStringList *sites, QStringList *problems) const
{
    *sites = m_document.TrackedSites().Domains();
    QList<TrackChange> changes;
    if (sites->isEmpty() || m_keywords.isEmpty())
        return changes;
    std::vector<RankChange> ranks;
    if (!LastTwoRanks(m_document.History(), *sites, ranks)) {
        problems->append(QStringLiteral("The rank history cannot be read; no changes are shown."));
        return changes;
    }
    for (const RankChange &rank : ranks) {
        // Keywords match the queued ones regardless of letter case; an unchanged rank gives no
        // change.
        if (!rank.Changed() || !m_keywords.contains(rank.keyword, Qt::CaseInsensitive))
            continue;
        // A side without a rank is reported as 0.
        changes.append({ rank.keyword, EngineName(rank.engine), rank.site, rank.from.value_or(0),
            rank.to.value_or(0) });
    }
    return changes;
}

bool TrackRunRecord::Save(const QString &projectFolder) const
{
    // The time is stored in UTC as ISO text, so Load reads it back the same in any time zone.
    const QJsonObject object {
        { QStringLiteral("time"), time.toUTC().toString(Qt::ISODate) },
        { QStringLiteral("keywords"), keywords },
        { QStringLiteral("lookups"), lookups },
        { QStringLiteral("changes"), changes },
        { QStringLiteral("report"), report },
        { QStringLiteral("problems"), QJsonArray::fromStringList(problems) },
    };
    // QSaveFile writes to a temporary file and replaces the record only on commit, so a failed
    // write leaves the old record in place.
    QSaveFile file(QDir(projectFolder).filePath(FileName()));
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(object).toJson()) >= 0
        && file.commit();
}

bool TrackRunRecord::Load(const QString &projectFolder, TrackRunRecord *record)
{
    QFile file(QDir(projectFolder).filePath(FileName()));
    // A missing, unreadable or oversized file is treated as no record.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRecordBytes)
        return false;
    // Broken JSON gives an empty object, and its missing time then fails the check below.
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    const QDateTime time
        = QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODate);
    if (!time.isValid())
        return false;
    TrackRunRecord loaded;
    loaded.time = time;
    // Missing or negative counts become 0.
    loaded.keywords = qMax(0, object.value(QStringLiteral("keywords")).toInt());
    loaded.lookups = qMax(0, object.value(QStringLiteral("lookups")).toInt());
    loaded.changes = qMax(0, object.value(QStringLiteral("changes")).toInt());
    // Only a file name of the folder, never a path out of it.
    loaded.report = QFileInfo(object.value(QStringLiteral("report")).toString()).fileName();
    for (const QJsonValue &problem : object.value(QStringLiteral("problems")).toArray())
        loaded.problems.append(problem.toString());
    *record = loaded;
    return true;
}

QString TrackRunRecord::StatusText() const
{
    // Shown in local time; a count of 1 gives "1 change", and any other count gives "changes".
    return QStringLiteral("Last tracked %1: %2 %3")
        .arg(time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")))
        .arg(changes)
        .arg(changes == 1 ? QStringLiteral("change") : QStringLiteral("changes"));
}

QString LatestChangeReport(const QString &projectFolder)
{
    // QDir::Time sorts by modification time, newest first, so the first entry is the latest
    // report.
    const QFileInfoList reports
        = QDir(projectFolder)
              .entryInfoList({ QStringLiteral("changes-*.html") }, QDir::Files, QDir::Time);
    return reports.isEmpty() ? QString() : reports.first().absoluteFilePath();
}

} // namespace zv
