// LookupRecords: rank-history records made from result pages: one for a lookup just stored, and
// those that seed the history of a project saved before it had one.

#pragma once

#include "history/LookupRecord.h"

#include <vector>

namespace zv {

class CSearchResultTableData;

// The record of one engine's result page for a keyword: its results as the readers give them,
// the count the page states, its status name, at `time` (any time zone; kept as UTC).
LookupRecord MakeLookupRecord(const QString &keyword, int engine, const QString &region,
    const QString &page, const QString &status, const QDateTime &time);

// One record per stored result page of the keyword table that has a valid "%s Lookup At" stamp,
// at that stamp, in time order ("Live" columns stand in for a missing Bing page). Their uids are
// made from the keyword, engine and stamp, so that seeding the same pages twice adds nothing.
std::vector<LookupRecord> SeedLookupRecords(
    const CSearchResultTableData &keywords, const QString &region);

} // namespace zv
