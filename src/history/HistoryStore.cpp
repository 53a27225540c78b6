/*
 * Stores and reads rank lookups in an SQLite or PostgreSQL history database, with one named Qt
 * connection per store. OpenSqlite or OpenPostgres migrates the schema, then Prepare builds
 * reusable statements and finds or enters the project id; every later call needs both. Append
 * turns a lookup's texts into ids through TextId and writes it in one transaction. The readers
 * share ReadRows, which unpacks result id runs and turns them back into texts with ResolveTexts.
 * Caches from text to id and from id to text spare repeated queries.
 */
#include "history/HistoryStore.h"

#include "history/PackedResults.h"

#include <QAtomicInteger>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace zv {

namespace {

// These values index kTableNames, kTextColumns, kKeyColumns and both caches, so those arrays must
// keep this order.
enum TextTable { kKeywords = 0, kUrls = 1, kTitles = 2 };
constexpr int kTextTables = 3;

const char *const kTableNames[kTextTables] = { "zv_keywords", "zv_urls", "zv_titles" };
const char *const kTextColumns[kTextTables] = { "keyword", "url", "title" };
// The column each text is found by: keywords by their lower-case key.
const char *const kKeyColumns[kTextTables] = { "key", "url", "title" };

// Texts whose ids a store remembers at most, per table, before it forgets them all.
constexpr qsizetype kMaxCachedTexts = 400000;
// Ids asked for in one statement.
constexpr int kIdsPerStatement = 400;

QString NextConnectionName()
{
    // QSqlDatabase keys connections by name, so each store needs its own. The atomic counter keeps
    // names distinct across threads, and the first name is "zv-history-1".
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("zv-history-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString Latin(const char *text)
{
    return QString::fromLatin1(text);
}

// ReadRows reads these columns as values 0 to 9 in this order; k.keyword comes from the join with
// zv_keywords.
const QString kLookupColumns = QStringLiteral(
    "l.id, l.uid, l.time, l.engine, k.keyword, l.region, l.status, l.shown, l.depth, l.results");

} // namespace

// Statements prepared once and reused on every call. Each text table has one select and one
// insert, indexed like TextTable.
struct CHistoryStore::Statements
{
    explicit Statements(const QSqlDatabase &db)
        : insertLookup(db)
        , insertOutbox(db)
    {
        for (int i = 0; i < kTextTables; ++i) {
            selectText.emplace_back(db);
            insertText.emplace_back(db);
        }
    }
    std::vector<QSqlQuery> selectText;
    std::vector<QSqlQuery> insertText;
    QSqlQuery insertLookup;
    QSqlQuery insertOutbox;
};

CHistoryStore::CHistoryStore(
    HistoryDialect dialect, const QString &connectionName, const QString &project)
    : m_dialect(dialect)
    , m_connectionName(connectionName)
    , m_project(project)
{ }

// The statements are destroyed first, and the QSqlDatabase copy leaves scope in its own block
// before removeDatabase. Qt warns when a removed connection is still in use.
CHistoryStore::~CHistoryStore()
{
    m_statements.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase CHistoryStore::Database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

std::unique_ptr<CHistoryStore> CHistoryStore::OpenSqlite(
    const QString &path, QString *error, OpenFault *fault)
{
    auto setFault = [fault](OpenFault value) {
        if (fault)
            *fault = value;
    };
    setFault(OpenFault::None);
    // SQLite stores use an empty project name, which ProjectId then finds or enters like any
    // other.
    std::unique_ptr<CHistoryStore> store(
        new CHistoryStore(HistoryDialect::Sqlite, NextConnectionName(), QStringLiteral("")));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), store->m_connectionName);
    db.setDatabaseName(path);
    // A statement waits up to 5000 ms on a database locked by another connection before it fails.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        setFault(OpenFault::Other);
        return nullptr;
    }
    QSqlQuery query(db);
    // The first statement reads the file's header: a damaged file or another kind of file fails
    // here with SQLITE_NOTADB (26) or SQLITE_CORRUPT (11). A database of another program is not
    // taken over (nor switched to WAL mode).
    if (!query.exec(
            QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN name = 'zv_schema' THEN 1 ELSE 0 END) "
                           "FROM sqlite_master WHERE type = 'table'"))
        || !query.next()) {
        const QString code = query.lastError().nativeErrorCode();
        if (error)
            *error = query.lastError().text();
        setFault(code == QLatin1String("26") || code == QLatin1String("11") ? OpenFault::NotHistory
                                                                            : OpenFault::Other);
        return nullptr;
    }
    // A file with tables but no zv_schema is refused. A file with no tables passes and receives
    // the schema.
    if (query.value(0).toLongLong() > 0 && query.value(1).toLongLong() == 0) {
        if (error)
            *error = QStringLiteral("%1 is not a rank history database.").arg(path);
        setFault(OpenFault::NotHistory);
        return nullptr;
    }
    // finish ends the read before the journal mode is switched.
    query.finish();
    // In WAL mode readers can go on while one writer appends. A failure to switch stops the open.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        if (error)
            *error = query.lastError().text();
        setFault(OpenFault::Other);
        return nullptr;
    }
    query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    query.finish();
    QString failure;
    // Returning nullptr destroys the store, and its destructor removes the connection it added.
    if (!MigrateHistorySchema(db, HistoryDialect::Sqlite, &failure) || !store->Prepare(&failure)) {
        if (error)
            *error = failure;
        setFault(OpenFault::Other);
        return nullptr;
    }
    return store;
}

std::unique_ptr<CHistoryStore> CHistoryStore::OpenPostgres(
    const HistoryServerUrl &url, const QString &project, QString *error, int connectSeconds)
{
    std::unique_ptr<CHistoryStore> store(
        new CHistoryStore(HistoryDialect::Postgres, NextConnectionName(), project));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), store->m_connectionName);
    db.setHostName(url.host);
    db.setPort(url.port);
    db.setUserName(url.user);
    db.setDatabaseName(url.database);
    // connect_timeout is libpq's limit in seconds. Values below 1 are raised to 1, since libpq
    // reads 0 as waiting without limit.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, connectSeconds)));
    if (!db.open()) {
        // The address appears only through Display, never as the raw setting.
        if (error)
            *error = QStringLiteral("%1: %2").arg(url.Display(), db.lastError().text().trimmed());
        return nullptr;
    }
    QString failure;
    if (!MigrateHistorySchema(db, HistoryDialect::Postgres, &failure)
        || !store->Prepare(&failure)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(url.Display(), failure.trimmed());
        return nullptr;
    }
    return store;
}

bool CHistoryStore::Prepare(QString *error)
{
    const QSqlDatabase db = Database();
    m_statements = std::make_unique<Statements>(db);
    Statements &s = *m_statements;
    bool ok = true;
    // SQL text is built only from the fixed table and column names above; the values are bound.
    for (int i = 0; i < kTextTables; ++i) {
        ok = ok
            && s.selectText[size_t(i)].prepare(
                QStringLiteral("SELECT id FROM %1 WHERE %2 = ?")
                    .arg(Latin(kTableNames[i]), Latin(kKeyColumns[i])));
        // An insert that hits an existing key returns no row. TextId and ProjectId then find the
        // id with their select on the next pass.
        const QString insert = i == kKeywords
            ? QStringLiteral("INSERT INTO zv_keywords (key, keyword) VALUES (?, ?) "
                             "ON CONFLICT (key) DO NOTHING RETURNING id")
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (?) ON CONFLICT (%2) DO NOTHING "
                             "RETURNING id")
                  .arg(Latin(kTableNames[i]), Latin(kTextColumns[i]));
        ok = ok && s.insertText[size_t(i)].prepare(insert);
    }
    ok = ok
        && s.insertLookup.prepare(QStringLiteral(
            "INSERT INTO zv_lookups (project_id, uid, time, engine, keyword_id, region, status, "
            "shown, depth, results) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (project_id, uid) DO NOTHING RETURNING id"))
        && s.insertOutbox.prepare(QStringLiteral("INSERT INTO zv_outbox (lookup_id) VALUES (?)"));
    if (!ok) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // Prepare ends by setting m_projectId, so an opened store has the id every query binds.
    return ProjectId(error);
}

bool CHistoryStore::Fail(const QString &what)
{
    m_lastError = what;
    return false;
}

bool CHistoryStore::ProjectId(QString *error)
{
    QSqlQuery query(Database());
    // First a select, then an insert that returns the new id. If a concurrent store entered the
    // same name first, the insert returns no row, and the second pass's select finds that name.
    // The loop makes at most two passes.
    for (int attempt = 0; attempt < 2 && m_projectId < 0; ++attempt) {
        query.prepare(QStringLiteral("SELECT id FROM zv_projects WHERE name = ?"));
        query.addBindValue(m_project);
        if (query.exec() && query.next()) {
            m_projectId = query.value(0).toLongLong();
            break;
        }
        query.prepare(QStringLiteral("INSERT INTO zv_projects (name) VALUES (?) ON CONFLICT (name) "
                                     "DO NOTHING RETURNING id"));
        query.addBindValue(m_project);
        if (!query.exec()) {
            if (error)
                *error = query.lastError().text();
            return false;
        }
        if (query.next())
            m_projectId = query.value(0).toLongLong();
    }
    if (m_projectId < 0 && error)
        *error = QStringLiteral("The project cannot be entered in the history database.");
    return m_projectId >= 0;
}

qint64 CHistoryStore::TextId(int table, const QString &text, const QString &key)
{
    // Keywords are found by their lower-case key, so "Shoes" and "shoes" share one id, and the
    // spelling stored first is kept.
    const QString &lookupKey = table == kKeywords ? key : text;
    QHash<QString, qint64> &cache = m_idCache[table];
    const auto cached = cache.constFind(lookupKey);
    if (cached != cache.constEnd())
        return *cached;
    QSqlQuery &select = m_statements->selectText[size_t(table)];
    QSqlQuery &insert = m_statements->insertText[size_t(table)];
    qint64 id = -1;
    // Same select-then-insert pattern as ProjectId. An insert that finds the key already taken
    // returns no row, and the second pass reads the existing id.
    for (int attempt = 0; attempt < 2 && id < 0; ++attempt) {
        select.addBindValue(lookupKey);
        if (!select.exec()) {
            m_lastError = select.lastError().text();
            return -1;
        }
        if (select.next())
            id = select.value(0).toLongLong();
        // finish resets the statement so it can be bound and run again on the next call.
        select.finish();
        if (id >= 0)
            break;
        if (table == kKeywords)
            insert.addBindValue(key);
        insert.addBindValue(text);
        if (!insert.exec()) {
            m_lastError = insert.lastError().text();
            return -1;
        }
        if (insert.next())
            id = insert.value(0).toLongLong();
        insert.finish();
    }
    if (id < 0)
        return -1;
    // A full cache is emptied entirely rather than trimmed; forgotten ids are fetched again on
    // demand.
    if (cache.size() >= kMaxCachedTexts)
        cache.clear();
    cache.insert(lookupKey, id);
    return id;
}

bool CHistoryStore::Append(const LookupRecord &record, bool queueForServer)
{
    if (!m_statements)
        return Fail(QStringLiteral("The history database is not open."));
    if (record.uid.isEmpty() || record.keyword.isEmpty() || record.engine < 0)
        return Fail(QStringLiteral("A lookup without keyword, engine or id is not stored."));
    QSqlDatabase db = Database();
    if (!db.transaction())
        return Fail(db.lastError().text());
    auto rollback = [&](const QString &error) {
        db.rollback();
        // Ids handed out inside the transaction are gone with it.
        for (auto &cache : m_idCache)
            cache.clear();
        return Fail(error);
    };
    // The keyword id comes first, then a URL id and a title id for each result. A lookup with no
    // URLs stores an empty run.
    const qint64 keywordId = TextId(kKeywords, record.keyword, record.keyword.toLower());
    if (keywordId < 0)
        return rollback(m_lastError);
    std::vector<PackedResult> results;
    results.reserve(size_t(record.urls.size()));
    for (qsizetype i = 0; i < record.urls.size(); ++i) {
        PackedResult result;
        result.urlId = TextId(kUrls, record.urls.at(i));
        // titles.value(i) gives an empty title when titles is shorter than urls, so every URL
        // still gets a title id.
        result.titleId = TextId(kTitles, record.titles.value(i));
        if (result.urlId < 0 || result.titleId < 0)
            return rollback(m_lastError);
        results.push_back(result);
    }
    QSqlQuery &insert = m_statements->insertLookup;
    insert.addBindValue(m_projectId);
    insert.addBindValue(record.uid);
    insert.addBindValue(record.time.toMSecsSinceEpoch());
    insert.addBindValue(record.engine);
    insert.addBindValue(keywordId);
    insert.addBindValue(record.region);
    insert.addBindValue(record.status);
    insert.addBindValue(record.shown);
    insert.addBindValue(record.depth);
    insert.addBindValue(PackResults(results));
    if (!insert.exec())
        return rollback(insert.lastError().text());
    // A row comes back only when the lookup is new. A uid already stored for this project returns
    // none; Append still succeeds and queues nothing.
    const bool added = insert.next();
    const qint64 lookupId = added ? insert.value(0).toLongLong() : -1;
    insert.finish();
    // The outbox entry shares the lookup's transaction, so either both are stored or neither is.
    if (added && queueForServer) {
        QSqlQuery &outbox = m_statements->insertOutbox;
        outbox.addBindValue(lookupId);
        if (!outbox.exec())
            return rollback(outbox.lastError().text());
    }
    if (!db.commit())
        return rollback(db.lastError().text());
    return true;
}

bool CHistoryStore::ResolveTexts(int table, const QList<qint64> &ids, QHash<qint64, QString> &texts)
{
    // Ids already in the cache are answered without a query; only the missing ones are fetched.
    QHash<qint64, QString> &cache = m_textCache[table];
    QList<qint64> missing;
    for (qint64 id : ids) {
        const auto cached = cache.constFind(id);
        if (cached != cache.constEnd())
            texts.insert(id, *cached);
        else
            missing.append(id);
    }
    // If the missing texts would push the cache past kMaxCachedTexts, it is emptied first. Texts
    // already copied into texts are kept.
    if (cache.size() + missing.size() > kMaxCachedTexts)
        cache.clear();
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    // Ids are fetched in batches of kIdsPerStatement. For example, 1000 missing ids take three
    // statements with 400, 400 and 200 placeholders.
    for (qsizetype start = 0; start < missing.size(); start += kIdsPerStatement) {
        const qsizetype count = qMin<qsizetype>(kIdsPerStatement, missing.size() - start);
        // Only placeholders are put together here; the ids are bound.
        QString marks = QStringLiteral("?");
        for (qsizetype i = 1; i < count; ++i)
            marks += QStringLiteral(",?");
        query.prepare(QStringLiteral("SELECT id, %1 FROM %2 WHERE id IN (%3)")
                          .arg(Latin(kTextColumns[table]), Latin(kTableNames[table]), marks));
        for (qsizetype i = 0; i < count; ++i)
            query.addBindValue(missing.at(start + i));
        if (!query.exec())
            return Fail(query.lastError().text());
        // An id with no row stays absent from texts, and the callers' value() lookups then give an
        // empty string for it.
        while (query.next()) {
            const qint64 id = query.value(0).toLongLong();
            const QString text = query.value(1).toString();
            texts.insert(id, text);
            cache.insert(id, text);
        }
    }
    return true;
}

bool CHistoryStore::ReadRows(const QString &sql, const QVariantList &values, bool withTitles,
    std::vector<LookupRecord> &records)
{
    records.clear();
    if (!m_statements)
        return Fail(QStringLiteral("The history database is not open."));
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return Fail(query.lastError().text());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return Fail(query.lastError().text());
    // packed[i] holds the result ids of records[i]. Ids from all rows are gathered into sets, so
    // each text is resolved once per read.
    std::vector<std::vector<PackedResult>> packed;
    QSet<qint64> urlIds;
    QSet<qint64> titleIds;
    while (query.next()) {
        LookupRecord record;
        record.id = query.value(0).toLongLong();
        record.uid = query.value(1).toString();
        record.time = QDateTime::fromMSecsSinceEpoch(query.value(2).toLongLong(), Qt::UTC);
        record.engine = query.value(3).toInt();
        record.keyword = query.value(4).toString();
        record.region = query.value(5).toString();
        record.status = query.value(6).toString();
        record.shown = query.value(7).toLongLong();
        record.depth = query.value(8).toInt();
        std::vector<PackedResult> results;
        if (!UnpackResults(query.value(9).toByteArray(), results))
            return Fail(QStringLiteral("The results of lookup %1 are damaged.").arg(record.id));
        for (const PackedResult &result : results) {
            urlIds.insert(result.urlId);
            if (withTitles)
                titleIds.insert(result.titleId);
        }
        packed.push_back(std::move(results));
        records.push_back(std::move(record));
    }
    QHash<qint64, QString> urls;
    QHash<qint64, QString> titles;
    // Without withTitles, titleIds stays empty: no titles are fetched, and every record's titles
    // list stays empty.
    if (!ResolveTexts(kUrls, urlIds.values(), urls)
        || (withTitles && !ResolveTexts(kTitles, titleIds.values(), titles)))
        return false;
    for (size_t i = 0; i < records.size(); ++i) {
        LookupRecord &record = records[i];
        record.urls.reserve(qsizetype(packed[i].size()));
        for (const PackedResult &result : packed[i]) {
            record.urls.append(urls.value(result.urlId));
            if (withTitles)
                record.titles.append(titles.value(result.titleId));
        }
    }
    return true;
}

bool CHistoryStore::Read(const HistoryFilter &filter, std::vector<LookupRecord> &records)
{
    QString sql = QStringLiteral("SELECT %1 FROM zv_lookups l JOIN zv_keywords k "
                                 "ON k.id = l.keyword_id WHERE l.project_id = ?")
                      .arg(kLookupColumns);
    // Each filter is appended as a bound condition. An empty keyword, a negative engine or an
    // invalid since leaves that filter out. The keyword is lowered to match the stored key.
    QVariantList values { m_projectId };
    if (!filter.keyword.isEmpty()) {
        sql += QStringLiteral(" AND k.key = ?");
        values.append(filter.keyword.toLower());
    }
    if (filter.engine >= 0) {
        sql += QStringLiteral(" AND l.engine = ?");
        values.append(filter.engine);
    }
    if (filter.since.isValid()) {
        sql += QStringLiteral(" AND l.time >= ?");
        values.append(filter.since.toMSecsSinceEpoch());
    }
    sql += QStringLiteral(" ORDER BY l.time, l.id");
    return ReadRows(sql, values, filter.withTitles, records);
}

bool CHistoryStore::ReadLatest(int count, std::vector<LookupRecord> &records)
{
    // ROW_NUMBER numbers each keyword-and-engine pair's lookups newest first, and rn <= ? keeps
    // the latest ones. For example, with count 2 and three Google lookups of one keyword, the
    // oldest is dropped. The rows are then returned in time order.
    const QString sql = QStringLiteral(
        "SELECT %1 FROM (SELECT x.*, ROW_NUMBER() OVER (PARTITION BY x.keyword_id, x.engine "
        "ORDER BY x.time DESC, x.id DESC) AS rn FROM zv_lookups x WHERE x.project_id = ?) l "
        "JOIN zv_keywords k ON k.id = l.keyword_id WHERE l.rn <= ? ORDER BY l.time, l.id")
                            .arg(kLookupColumns);
    // A count below 1 is raised to 1, so at least the latest lookup of each pair is returned.
    return ReadRows(sql, { m_projectId, qMax(1, count) }, false, records);
}

qint64 CHistoryStore::LookupCount()
{
    QSqlQuery query(Database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM zv_lookups WHERE project_id = ?"));
    query.addBindValue(m_projectId);
    if (!query.exec() || !query.next()) {
        m_lastError = query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}

bool CHistoryStore::OutboxIds(int limit, std::vector<qint64> &ids)
{
    ids.clear();
    QSqlQuery query(Database());
    // Gives the smallest ids first, at most limit of them, with a limit below 1 raised to 1.
    query.prepare(QStringLiteral("SELECT lookup_id FROM zv_outbox ORDER BY lookup_id LIMIT ?"));
    query.addBindValue(qMax(1, limit));
    if (!query.exec())
        return Fail(query.lastError().text());
    while (query.next())
        ids.push_back(query.value(0).toLongLong());
    return true;
}

bool CHistoryStore::ReadLookup(qint64 id, LookupRecord &record)
{
    std::vector<LookupRecord> records;
    const QString sql = QStringLiteral("SELECT %1 FROM zv_lookups l JOIN zv_keywords k "
                                       "ON k.id = l.keyword_id WHERE l.id = ?")
                            .arg(kLookupColumns);
    // Titles are read as well, so the returned record carries both URLs and titles.
    if (!ReadRows(sql, { id }, true, records))
        return false;
    if (records.empty())
        return Fail(QStringLiteral("Lookup %1 is not stored.").arg(id));
    record = std::move(records.front());
    return true;
}

// Deleting an id that is not in the outbox succeeds and removes nothing.
bool CHistoryStore::RemoveFromOutbox(qint64 id)
{
    QSqlQuery query(Database());
    query.prepare(QStringLiteral("DELETE FROM zv_outbox WHERE lookup_id = ?"));
    query.addBindValue(id);
    if (!query.exec())
        return Fail(query.lastError().text());
    return true;
}

qint64 CHistoryStore::OutboxCount()
{
    QSqlQuery query(Database());
    // Counts every outbox row, without filtering by project.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM zv_outbox")) || !query.next()) {
        m_lastError = query.lastError().text();
        return -1;
    }
    return query.value(0).toLongLong();
}

} // namespace zv
