#pragma once

#include <QString>
#include <QStringList>

// Selecting a keyword of the keyword table and the tables that follow it.
namespace zv {

class CSearchResultTableData;

// Makes `keyword` the current key unless it already is (ignoring case), inserting its row at the
// top when it has none (and is not empty); then rebuilds the competition tables and the
// advertisement table for it. Returns whether the current key changed.
bool SelectKeyword(CSearchResultTableData &results, const QString &keyword);

// Empties the advertisement table and, when the keyword has a Google result, fills it with the
// page's advertisements ("Display URL", "Landing URL", "Title", "Snippet").
void RebuildAdTable(CSearchResultTableData &results, const QString &keyword);

// The lower-case host of every parsed result URL of the current keyword, per engine, in result
// order. True when any list is not empty.
bool GetResultHosts(const CSearchResultTableData &results, QStringList &googleHosts,
    QStringList &yahooHosts, QStringList &bingHosts);

} // namespace zv
