/*
 * Defines the history tables for SQLite and PostgreSQL from one set of statements, and moves a
 * database forward one schema step at a time. FirstTables fills in the id, reference and blob
 * types, which differ between dialects. HistorySchemaStep maps a version to its statements.
 * MigrateHistorySchema reads the recorded version from zv_schema and applies the next step in its
 * own transaction. It loops until HistorySchemaVersion() is reached.
 */
#include "history/HistorySchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zv {

namespace {

// Lookups keep their results as one packed run of text ids (PackedResults.h), so that a result
// costs a few bytes and URLs and titles are stored once. Times are milliseconds since 1970, UTC;
// engines are 0 Google, 1 Yahoo, 2 Bing. The outbox lists lookups of the project's own file not
// yet delivered to a server.
QStringList FirstTables(HistoryDialect dialect)
{
    // Only the column types differ. PostgreSQL uses BIGSERIAL for generated ids and BYTEA for
    // binary data, while in SQLite an INTEGER PRIMARY KEY is the row id itself.
    const bool pg = dialect == HistoryDialect::Postgres;
    const QString id
        = pg ? QStringLiteral("BIGSERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    const QString ref = pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER");
    const QString blob = pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    // The store's ON CONFLICT inserts depend on the UNIQUE constraints on names, keys, URLs,
    // titles and (project_id, uid). zv_outbox's primary key lets a lookup be queued only once.
    return {
        QStringLiteral("CREATE TABLE zv_projects (id %1, name TEXT NOT NULL UNIQUE)").arg(id),
        QStringLiteral("CREATE TABLE zv_keywords (id %1, key TEXT NOT NULL UNIQUE, "
                       "keyword TEXT NOT NULL)")
            .arg(id),
        QStringLiteral("CREATE TABLE zv_urls (id %1, url TEXT NOT NULL UNIQUE)").arg(id),
        QStringLiteral("CREATE TABLE zv_titles (id %1, title TEXT NOT NULL UNIQUE)").arg(id),
        QStringLiteral("CREATE TABLE zv_lookups (id %1, "
                       "project_id %2 NOT NULL REFERENCES zv_projects(id), "
                       "uid TEXT NOT NULL, time BIGINT NOT NULL, engine SMALLINT NOT NULL, "
                       "keyword_id %2 NOT NULL REFERENCES zv_keywords(id), "
                       "region TEXT NOT NULL, status TEXT NOT NULL, shown BIGINT NOT NULL, "
                       "depth INTEGER NOT NULL, results %3 NOT NULL, UNIQUE (project_id, uid))")
            .arg(id, ref, blob),
        QStringLiteral("CREATE INDEX zv_lookups_keyword ON zv_lookups "
                       "(project_id, keyword_id, engine, time)"),
        QStringLiteral("CREATE INDEX zv_lookups_time ON zv_lookups (project_id, time)"),
        QStringLiteral("CREATE TABLE zv_outbox (lookup_id %1 PRIMARY KEY "
                       "REFERENCES zv_lookups(id))")
            .arg(ref),
    };
}

bool Exec(QSqlQuery &query, const QString &sql, QString *error)
{
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

int HistorySchemaVersion()
{
    return 1;
}

QStringList HistorySchemaStep(HistoryDialect dialect, int version)
{
    switch (version) {
    case 1:
        return FirstTables(dialect);
    default:
        return {};
    }
}

bool MigrateHistorySchema(QSqlDatabase &db, HistoryDialect dialect, QString *error)
{
    const bool pg = dialect == HistoryDialect::Postgres;
    for (;;) {
        if (!db.transaction()) {
            if (error)
                *error = db.lastError().text();
            return false;
        }
        QSqlQuery query(db);
        // The advisory lock lasts until this transaction ends. Migrators on one server therefore
        // run one after another, and each reads the version the previous one recorded. SQLite
        // takes no such lock here.
        bool ok
            = !pg || Exec(query, QStringLiteral("SELECT pg_advisory_xact_lock(7402511)"), error);
        ok = ok
            && Exec(query,
                QStringLiteral("CREATE TABLE IF NOT EXISTS zv_schema (version INTEGER NOT NULL)"),
                error)
            && Exec(query, QStringLiteral("SELECT MAX(version) FROM zv_schema"), error);
        // An empty zv_schema gives one row holding NULL, which toInt turns into 0, the starting
        // version.
        int version = 0;
        if (ok && query.next())
            version = query.value(0).toInt();
        // A recorded version above HistorySchemaVersion() stops the migration before anything is
        // changed.
        if (ok && version > HistorySchemaVersion()) {
            ok = false;
            if (error)
                *error = QStringLiteral("The history database was made by a newer version "
                                        "(schema %1).")
                             .arg(version);
        }
        if (!ok) {
            db.rollback();
            return false;
        }
        // This commits the transaction that only read the version and held the lock. From version
        // 0, the loop runs step 1, records 1, starts over and returns here.
        if (version == HistorySchemaVersion())
            return db.commit();
        const int next = version + 1;
        // A step with no statements still records its version.
        for (const QString &statement : HistorySchemaStep(dialect, next)) {
            if (!Exec(query, statement, error)) {
                db.rollback();
                return false;
            }
        }
        // The version row goes into the same transaction as the step's statements, so a
        // rolled-back step leaves neither its tables nor its version behind.
        query.prepare(QStringLiteral("INSERT INTO zv_schema (version) VALUES (?)"));
        query.addBindValue(next);
        if (!query.exec() || !db.commit()) {
            if (error)
                *error = query.lastError().text();
            db.rollback();
            return false;
        }
    }
}

} // namespace zv
