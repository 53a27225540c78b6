#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CSearchResultTableData;

// What each engine's stored page of a keyword is, as a person is told: one line per engine with
// a stored status, in engine order, such as "google: blocked by captcha" or "bing: no results";
// a lookup that got no page says why ("google: not fetched (Browser fetch failed: ...)"), and one
// blocked part way how far it got ("google: blocked by captcha after 20 results").
// Engines whose page was stored without a status (older projects) or not at all are left out.
QStringList EngineStatusLines(const CSearchResultTableData &results, const QString &keyword);
// The line of one engine (kGoogle, kYahoo, kBing) as above; empty when it has no stored status.
QString EngineStatusLine(const CSearchResultTableData &results, const QString &keyword, int engine);
// What a finished lookup of `kind` (an engine name) got for the keyword, as the status text
// shows it: "blue shoes - google: blocked by captcha"; empty for other kinds or no status.
QString LookupStatusText(
    const CSearchResultTableData &results, const QString &keyword, const QString &kind);

// The caption of an engine's result list for the keyword: `caption` alone while the engine's
// page gave results or has no stored status, otherwise with what the page was ("Google - blocked
// by captcha", "Bing - no results"), so that an empty list says why.
QString CaptionWithPageStatus(const QString &caption, const CSearchResultTableData &results,
    const QString &keyword, int engine);

// What the keyword's pages were, for the competition views while one of them gave no results:
// "Google: results · Yahoo: not fetched · Bing: blocked by captcha" (engines without a stored
// status left out); empty while every stored page gave results or none has a status. The
// reasons, one line per engine (EngineStatusLines), are the views' tooltip.
QString PageStatusSummary(const CSearchResultTableData &results, const QString &keyword);

// The stored status names of a keyword's pages keyed by the lower-case engine name ("google":
// "captcha"); engines without a stored status are left out.
QList<std::pair<QString, QString>> EngineStatusNames(
    const CSearchResultTableData &results, const QString &keyword);

} // namespace zv
