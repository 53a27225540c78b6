// CHistoryStore: one rank-history database (SQLite file or PostgreSQL server) through Qt SQL.

#pragma once

#include "history/HistorySchema.h"
#include "history/HistoryServerUrl.h"
#include "history/LookupRecord.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

namespace zv {

// The rank history of one project in one database: appends lookups with their results and
// reads them back. URLs, titles and keywords are stored once and referred to by id; a lookup's
// results are one packed run of ids. Every statement binds its values; no text of a lookup is
// ever part of the SQL.
//
// An SQLite file (the project's history.sqlite) runs in WAL mode and holds one project; a
// PostgreSQL server holds many, told apart by the project name. Main thread only (one Qt SQL
// connection of its own).
class CHistoryStore
{
public:
    ~CHistoryStore();
    CHistoryStore(const CHistoryStore &) = delete;
    CHistoryStore &operator=(const CHistoryStore &) = delete;

    // What went wrong when a store could not be opened.
    enum class OpenFault {
        None,
        NotHistory, // the file is damaged, not a database, or another program's database
        Other, // locked, unreadable, a newer schema, a server that does not answer ...
    };

    // Opens (creating when missing) an SQLite history file.
    static std::unique_ptr<CHistoryStore> OpenSqlite(
        const QString &path, QString *error, OpenFault *fault = nullptr);
    // Connects to a PostgreSQL server (waiting at most `connectSeconds`) for `project`. The
    // password, if the server asks for one, comes from libpq's password file.
    static std::unique_ptr<CHistoryStore> OpenPostgres(const HistoryServerUrl &url,
        const QString &project, QString *error, int connectSeconds = 5);

    HistoryDialect Dialect() const { return m_dialect; }

    // Appends a lookup (its uid must be set) and, with `queueForServer`, lists it in the outbox,
    // in one transaction. A lookup whose uid the store holds already is left as it is (true).
    // False, with LastError, when nothing was written.
    bool Append(const LookupRecord &record, bool queueForServer = false);
    // Lookups in time order (ties in the order they were stored).
    bool Read(const HistoryFilter &filter, std::vector<LookupRecord> &records);
    // The last `count` lookups of every keyword and engine, in time order.
    bool ReadLatest(int count, std::vector<LookupRecord> &records);
    // The number of lookups stored.
    qint64 LookupCount();

    // Outbox: the ids of lookups waiting for the server (oldest first, at most `limit`), one of
    // them read whole, and its removal once delivered.
    bool OutboxIds(int limit, std::vector<qint64> &ids);
    bool ReadLookup(qint64 id, LookupRecord &record);
    bool RemoveFromOutbox(qint64 id);
    qint64 OutboxCount();

    // The text of the last failure.
    const QString &LastError() const { return m_lastError; }

    // For tools and benchmarks: the underlying connection.
    QSqlDatabase Database() const;

private:
    CHistoryStore(HistoryDialect dialect, const QString &connectionName, const QString &project);
    bool Prepare(QString *error);
    bool Fail(const QString &what);
    bool ProjectId(QString *error);
    // The id of a text of zv_keywords / zv_urls / zv_titles, added when missing; -1 on failure.
    qint64 TextId(int table, const QString &text, const QString &key = QString());
    bool ReadRows(const QString &sql, const QVariantList &values, bool withTitles,
        std::vector<LookupRecord> &records);
    bool ResolveTexts(int table, const QList<qint64> &ids, QHash<qint64, QString> &texts);

    struct Statements;

    HistoryDialect m_dialect;
    QString m_connectionName;
    QString m_project;
    qint64 m_projectId = -1;
    QString m_lastError;
    std::unique_ptr<Statements> m_statements;
    // Ids of texts seen, per table; emptied when they grow too large.
    QHash<QString, qint64> m_idCache[3];
    QHash<qint64, QString> m_textCache[3];
};

} // namespace zv
