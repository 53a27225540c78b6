#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CSearchResultTableData;

// What each engine's stored page of a keyword is, as a person is told: one line per engine with
// a stored status, in engine order, such as "google: blocked by captcha" or "bing: no results".
// Engines whose page was stored without a status (older projects) or not at all are left out.
QStringList EngineStatusLines(const CSearchResultTableData &results, const QString &keyword);

// The stored status names of a keyword's pages keyed by the lower-case engine name ("google":
// "captcha"); engines without a stored status are left out.
QList<std::pair<QString, QString>> EngineStatusNames(
    const CSearchResultTableData &results, const QString &keyword);

} // namespace zv
