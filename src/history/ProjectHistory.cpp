/*
 * Routes each lookup to the project's SQLite store, or keeps it in memory while there is no
 * folder. When the settings name a server, the lookup is also queued in the file's outbox, and the
 * outbox is delivered in batches. Reads go to the server after a forced delivery and fall back to
 * the file or to the memory list. A server failure stamps m_remoteFailedAt, which holds off
 * unforced reconnects for kRetryAfterMs, and every failure becomes a problem text.
 */
#include "history/ProjectHistory.h"

#include "history/HistoryFileCopy.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUuid>

namespace zv {

namespace {

// Lookups kept in memory for a project without a folder, at most.
constexpr size_t kMaxUnsaved = 100000;
// Lookups delivered per outbox read.
constexpr int kDeliveryBatch = 200;

qint64 NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// An empty keyword, a negative engine or an invalid since each leave that test out.
bool Matches(const LookupRecord &record, const HistoryFilter &filter)
{
    return (filter.keyword.isEmpty()
               || record.keyword.compare(filter.keyword, Qt::CaseInsensitive) == 0)
        && (filter.engine < 0 || record.engine == filter.engine)
        && (!filter.since.isValid() || record.time >= filter.since);
}

} // namespace

CProjectHistory::CProjectHistory() = default;

CProjectHistory::~CProjectHistory() = default;

void CProjectHistory::SetProjectName(const QString &name)
{
    if (name == m_projectName)
        return;
    m_projectName = name;
    m_remote.reset(); // the server keys its rows by the name
}

CSettingsStore &CProjectHistory::Settings() const
{
    return m_settings ? *m_settings : AppSettings();
}

void CProjectHistory::AddProblem(const QString &problem)
{
    // Only a repeat of the last problem is dropped, so a server failing on every append adds one
    // text rather than one per lookup.
    if (!m_problems.isEmpty() && m_problems.constLast() == problem)
        return;
    m_problems.append(problem);
    if (m_problemHandler)
        m_problemHandler(problem);
}

QStringList CProjectHistory::TakeProblems()
{
    return std::exchange(m_problems, {});
}

CProjectHistory::Server CProjectHistory::ServerSetting(HistoryServerUrl &url)
{
    // The setting is read again on every call, so a changed setting takes effect at the next
    // append or read.
    const QString text = Settings().GetText(section::Settings, key::HistoryDatabase).trimmed();
    if (text.isEmpty())
        return Server::None;
    QString error;
    if (!ParseHistoryServerUrl(text, url, &error)) {
        AddProblem(QStringLiteral("\"History Database\" is not used: %1").arg(error));
        return Server::Refused;
    }
    return Server::Set;
}

CHistoryStore *CProjectHistory::Remote(bool force)
{
    HistoryServerUrl url;
    // A missing or refused setting also drops any open connection.
    if (ServerSetting(url) != Server::Set) {
        m_remote.reset();
        return nullptr;
    }
    // The connection is reused only while the setting's Display() text matches the one it was made
    // with; a changed address reconnects.
    if (m_remote && m_remoteAddress == url.Display())
        return m_remote.get();
    m_remote.reset();
    // For example, after a failure at 10000 ms, an unforced call at 50000 ms returns null without
    // trying, since 40000 < 60000. A call at 71000 ms tries again.
    if (!force && m_remoteFailedAt && NowMs() - m_remoteFailedAt < kRetryAfterMs)
        return nullptr;
    QString error;
    m_remote = CHistoryStore::OpenPostgres(url, m_projectName, &error, kConnectSeconds);
    if (!m_remote) {
        m_remoteFailedAt = NowMs();
        AddProblem(QStringLiteral("The history server cannot be reached (%1); lookups wait in "
                                  "the project until it answers.")
                       .arg(error));
        return nullptr;
    }
    m_remoteAddress = url.Display();
    m_remoteFailedAt = 0;
    return m_remote.get();
}

bool CProjectHistory::OpenFile(const QString &path)
{
    QString error;
    CHistoryStore::OpenFault fault = CHistoryStore::OpenFault::None;
    m_local = CHistoryStore::OpenSqlite(path, &error, &fault);
    // Only NotHistory leads to setting the file aside and opening once more. Other faults leave
    // the file as it is and fail.
    if (!m_local && fault == CHistoryStore::OpenFault::NotHistory) {
        const QString aside = SetFileAside(path, QDate::currentDate());
        if (aside.isEmpty()) {
            AddProblem(QStringLiteral("The rank history file %1 cannot be read (%2) and cannot be "
                                      "set aside.")
                           .arg(path, error));
            return false;
        }
        AddProblem(QStringLiteral("The rank history file %1 could not be read (%2); it was set "
                                  "aside as %3 and a new one was started.")
                       .arg(path, error, QFileInfo(aside).fileName()));
        m_local = CHistoryStore::OpenSqlite(path, &error, &fault);
    }
    if (!m_local) {
        AddProblem(QStringLiteral("The rank history file %1 cannot be used: %2").arg(path, error));
        return false;
    }
    return true;
}

bool CProjectHistory::Open(const QString &folder, const SeedSource &seed)
{
    Close();
    const QString path = folder + FileName();
    const QFileInfo info(path);
    // A dangling symlink counts as existing, so it is not seeded.
    const bool existed = info.exists() || info.isSymLink();
    if (!OpenFile(path))
        return false;
    m_folder = folder;
    // Seeding happens only for a newly created file. Seeds pass through Append, so with a server
    // set they are queued in the outbox too.
    if (!existed && seed) {
        for (LookupRecord &record : seed())
            Append(std::move(record));
    }
    return true;
}

bool CProjectHistory::StartEmpty(const QString &folder)
{
    Close();
    const QString path = folder + FileName();
    if (!RemoveSqliteFile(path)) {
        AddProblem(QStringLiteral("The rank history file %1 cannot be replaced.").arg(path));
        return false;
    }
    if (!OpenFile(path))
        return false;
    m_folder = folder;
    return true;
}

bool CProjectHistory::MoveTo(const QString &folder)
{
    if (m_local && folder == m_folder)
        return true;
    const QString target = folder + FileName();
    if (m_local) {
        QString error;
        // The copy is made while the current file is still open. When it fails, the history stays
        // open in the old folder.
        if (!BackupSqliteFile(m_folder + FileName(), target, &error)) {
            AddProblem(error);
            return false;
        }
        m_local.reset();
        m_remote.reset();
        if (!OpenFile(target))
            return false;
        m_folder = folder;
        return true;
    }
    // Memory lookups are taken out first because StartEmpty calls Close, which clears m_unsaved.
    // On failure they are put back.
    std::vector<LookupRecord> unsaved = std::exchange(m_unsaved, {});
    if (!StartEmpty(folder)) {
        m_unsaved = std::move(unsaved);
        return false;
    }
    for (LookupRecord &record : unsaved)
        Append(std::move(record));
    return true;
}

void CProjectHistory::Close()
{
    m_local.reset();
    m_remote.reset();
    m_folder.clear();
    m_unsaved.clear();
}

void CProjectHistory::Append(LookupRecord record)
{
    // A uid and time are given before the memory branch, so kept lookups carry them when they are
    // written later.
    if (record.uid.isEmpty())
        record.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!record.time.isValid())
        record.time = QDateTime::currentDateTimeUtc();
    record.time = record.time.toUTC();
    if (!m_local) {
        // Beyond kMaxUnsaved, further lookups are not kept.
        if (m_unsaved.size() < kMaxUnsaved)
            m_unsaved.push_back(std::move(record));
        return;
    }
    HistoryServerUrl url;
    // A lookup is queued in the outbox only when a server is set at the time it is appended. The
    // unforced delivery that follows respects the retry delay.
    const bool serverSet = ServerSetting(url) == Server::Set;
    if (!m_local->Append(record, serverSet)) {
        AddProblem(QStringLiteral("A lookup of \"%1\" could not be added to the rank history: %2")
                       .arg(record.keyword, m_local->LastError()));
        return;
    }
    if (serverSet)
        DeliverPending(false);
}

int CProjectHistory::DeliverOutbox()
{
    return DeliverPending(true);
}

// Each lookup is appended to the server and then removed from the outbox, so a failure between the
// two steps leaves it queued and it is sent again. A local failure returns the count delivered so
// far. A server failure drops the connection and returns -1 even after some lookups were
// delivered.
int CProjectHistory::DeliverPending(bool force)
{
    if (!m_local)
        return -1;
    CHistoryStore *remote = Remote(force);
    if (!remote)
        return -1;
    int delivered = 0;
    std::vector<qint64> ids;
    for (;;) {
        // Delivered ids are removed, so each call returns the next oldest batch, and the loop ends
        // on an empty one.
        if (!m_local->OutboxIds(kDeliveryBatch, ids)) {
            AddProblem(m_local->LastError());
            return delivered;
        }
        if (ids.empty())
            return delivered;
        for (qint64 id : ids) {
            LookupRecord record;
            if (!m_local->ReadLookup(id, record)) {
                AddProblem(m_local->LastError());
                return delivered;
            }
            // The server keeps a uid once: a lookup delivered before a lost answer is not
            // stored twice.
            if (!remote->Append(record)) {
                AddProblem(QStringLiteral("The history server stopped answering (%1); lookups "
                                          "wait in the project until it answers.")
                               .arg(remote->LastError().trimmed()));
                m_remote.reset();
                m_remoteFailedAt = NowMs();
                return -1;
            }
            if (!m_local->RemoveFromOutbox(id)) {
                AddProblem(m_local->LastError());
                return delivered;
            }
            ++delivered;
        }
    }
}

qint64 CProjectHistory::WaitingCount()
{
    return m_local ? m_local->OutboxCount() : 0;
}

bool CProjectHistory::Read(const HistoryFilter &filter, std::vector<LookupRecord> &records)
{
    // Memory lookups are returned in the order they were appended.
    return ReadFrom([&](CHistoryStore &store) { return store.Read(filter, records); },
        [&] {
            records.clear();
            for (const LookupRecord &record : m_unsaved) {
                if (Matches(record, filter))
                    records.push_back(record);
            }
        });
}

bool CProjectHistory::ReadLatest(int count, std::vector<LookupRecord> &records)
{
    return ReadFrom([&](CHistoryStore &store) { return store.ReadLatest(count, records); },
        [&] { records.clear(); });
}

bool CProjectHistory::ReadFrom(
    const std::function<bool(CHistoryStore &)> &read, const std::function<void()> &readUnsaved)
{
    HistoryServerUrl url;
    if (ServerSetting(url) == Server::Set) {
        // Delivering first lets the server read include lookups still waiting in the outbox. If
        // that delivery failed, the unforced Remote call finds the fresh failure stamp and returns
        // null, so the read falls back to the file.
        DeliverPending(true);
        if (CHistoryStore *remote = Remote(false)) {
            if (read(*remote))
                return true;
            AddProblem(QStringLiteral("The history server stopped answering (%1); the project's "
                                      "own history is shown.")
                           .arg(remote->LastError().trimmed()));
            m_remote.reset();
            m_remoteFailedAt = NowMs();
        }
    }
    // Without a file, answering from memory counts as success; for ReadLatest that answer is an
    // empty list.
    if (!m_local) {
        readUnsaved();
        return true;
    }
    if (read(*m_local))
        return true;
    // Only a failed read of the project's own file returns false.
    AddProblem(m_local->LastError());
    return false;
}

} // namespace zv
