#pragma once

#include <QString>
#include <QStringList>

// The three search engines and the column names built from their names.
namespace zv {

enum EngineIndex : int { kGoogle = 0, kYahoo = 1, kBing = 2, kEngineCount = 3 };

// "Google", "Yahoo", "Bing", in this order.
const QStringList &EngineNames();
// The name of engine 0, 1 or 2; empty for any other index.
QString EngineName(int engine);
// The index of an engine name compared without regard to case, or -1.
int FindEngine(const QString &name);

// "Live": the older name of the third engine, still carried by some stored columns.
QString LegacyBingName();

// Columns of the keyword table: "%s Data" and "%s Lookup At".
QString DataColumn(const QString &engine);
QString LookupAtColumn(const QString &engine);
// "%s Status": what the engine's stored page is (results, no results, captcha ...).
QString StatusColumn(const QString &engine);
// Columns of the competition tables: "Google #", "Yahoo #", "Bing #".
QString RankColumn(const QString &engine);
// Columns of the site-analyzer table: "%s Links" and "%s Checked At".
QString LinksColumn(const QString &service);
QString CheckedAtColumn(const QString &service);

} // namespace zv
