#pragma once

#include <QString>

// Request URLs of the three keyword searches.
namespace zv {

class CSettingsStore;

// The query form of a keyword: every blank replaced by "+".
QString KeywordQueryForm(const QString &keyword);

// A text as the value of a query parameter: URL-encoded by the shared encoder (letters, digits,
// "+", ":", "/" ... stay as they are), with "&" escaped as well so that the text cannot end its
// parameter early.
QString EncodeQueryValue(const QString &text);

// Result pages: the engines serve a page of this many results at a time, whatever count is
// asked; a lookup asks for the next page by the offset of its first result.
constexpr int kResultsPerPage = 10;
// The most results one Bing lookup asks for.
constexpr int kBingMaxResults = 50;

// The most results a lookup of the engine (kGoogle, kYahoo, kBing) reads at `depth`: the depth,
// Bing's at most kBingMaxResults.
int EngineResultDepth(int engine, int depth);

// The request URL of the result page of the engine (kGoogle, kYahoo, kBing) that starts with the
// result `offset` (0 for the first page, then 10, 20 ...), asking for `resultCount` results.
QString BuildSearchUrl(int engine, const QString &keyword, int resultCount, const QString &region,
    const CSettingsStore &settings, int offset = 0);

// The address of the engine's (kGoogle, kYahoo, kBing) result page for the keyword, to open in
// a person's browser: the keyword in its query form, 100 results, the region given (empty for
// none), and for Bing the page rather than its feed.
QString BrowserSearchUrl(
    int engine, const QString &keyword, const QString &region, const CSettingsStore &settings);

// http://<Google host of the region>/search?q=<keyword>&num=<count>[&start=<offset>]&gl=<gl>
// [&hl=<hl>]. An empty region is "us". A code outside the region table sends gl=<code> and no
// hl. The first page (offset 0) carries no "start".
QString BuildGoogleSearchUrl(const QString &keyword, int resultCount, const QString &region,
    const CSettingsStore &settings, int offset = 0);
QString BuildGoogleSearchUrl(const QString &keyword, int resultCount, const QString &region);

// http://<Yahoo host>/search?p=<keyword>&n=<count>[&b=<offset + 1>][region suffix]
QString BuildYahooSearchUrl(const QString &keyword, int resultCount, const QString &region,
    const CSettingsStore &settings, int offset = 0);
QString BuildYahooSearchUrl(const QString &keyword, int resultCount, const QString &region);

// http://<Bing host>/search?q=<query>&count=<count, at most 50>[&first=<offset + 1>]
// &setlang=en-US&format=rss[region suffix]&showResults=1
QString BuildBingSearchUrl(const QString &query, int resultCount, const QString &region,
    const CSettingsStore &settings, int offset = 0);
QString BuildBingSearchUrl(const QString &query, int resultCount, const QString &region);

} // namespace zv
