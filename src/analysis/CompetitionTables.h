#pragma once

#include "engines/ResultLists.h"

#include <QString>

// The competition tables of the selected keyword: top URLs, sites and titles with their strength
// and best rank per engine, built from the three stored result pages.
namespace zv {

class CGenericTableData;
class CSearchResultTableData;

// The key under which the title list counts a title: titles that differ only in separators,
// punctuation and case ("Summit Supply Co. | Outdoor Shop", "summit supply co outdoor shop")
// are one title.
QString TitleKey(const QString &title);

// The weight of a result at rank r (from 1): 1,000,000 / r².
double RankWeight(int rank);
// The extra weight of a further result of a site already ranked by the same engine: 500 / r².
double RepeatSiteWeight(int rank);

// Rebuilds the URL, site, title and suggestion tables for `keyword` from its row of the keyword
// table. False when the keyword has no row; the tables stay empty (and the result is true) until
// all three engines have answered. Suggestions are computed once and then loaded from the row's
// "Keyword Suggestions" cache.
bool RebuildCompetitionTables(CSearchResultTableData &results, const QString &keyword);

// The results of one engine's stored page for `keyword` (the older "Live" page for Bing when
// Bing's own is empty), read whether or not the other engines have answered yet.
SearchResults ReadStoredEngineResults(
    const CSearchResultTableData &results, const QString &keyword, int engine);

// Scores the result lists already held by `results` (SetEngineResults) into the URL, site and
// title tables, collecting candidate phrases of the first 50 results when asked, then computes
// the strengths. The tables are expected to be empty.
void ScoreEngineResults(CSearchResultTableData &results, bool collectPhrases);

// Sorts the table by "Raw Strength" (largest first) and sets "Strength" from the number of
// digits of each raw strength's integer part, on the scale of the first row: d × 100 / d0.
void ComputeStrength(CGenericTableData &table);

// The "Strength" column of the top lists shows a bar: one "|" per 4 points of the number the
// text starts with (100 gives 25 bars).
QString StrengthBarText(const QString &strengthText);
// The text a top list shows in `column`: the bar for "Strength" (exact name), the text otherwise.
QString FormatStrengthCell(const QString &column, const QString &text);

} // namespace zv
