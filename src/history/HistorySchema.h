// HistorySchema: the rank history's tables, in one place, with the steps that bring an older
// database up to date.

#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zv {

enum class HistoryDialect { Sqlite, Postgres };

// The version the steps below lead to.
int HistorySchemaVersion();

// The statements of step `version` (1 = the first tables) for the dialect; empty past the last.
QStringList HistorySchemaStep(HistoryDialect dialect, int version);

// Brings the database to HistorySchemaVersion(): reads the version recorded in zv_schema (none:
// 0) and runs each later step in a transaction of its own, recording its version with it. On
// PostgreSQL, desktops that start together wait for each other (an advisory lock). False, with
// `error`, when a step fails (that step is rolled back) or the database is newer than this
// program.
bool MigrateHistorySchema(QSqlDatabase &db, HistoryDialect dialect, QString *error);

} // namespace zv
