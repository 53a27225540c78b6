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

// http://<Google host of the region>/search?q=<keyword>&num=<count>&gl=<gl>[&hl=<hl>]
// An empty region is "us". A code outside the region table sends gl=<code> and no hl.
QString BuildGoogleSearchUrl(
    const QString &keyword, int resultCount, const QString &region, const CSettingsStore &settings);
QString BuildGoogleSearchUrl(const QString &keyword, int resultCount, const QString &region);

// http://<Yahoo host>/search?p=<keyword>&n=<count>[region suffix]
QString BuildYahooSearchUrl(
    const QString &keyword, int resultCount, const QString &region, const CSettingsStore &settings);
QString BuildYahooSearchUrl(const QString &keyword, int resultCount, const QString &region);

// http://<Bing host>/search?q=<query>&count=<count, at most 50>&setlang=en-US&format=rss
// [region suffix]&showResults=1
QString BuildBingSearchUrl(
    const QString &query, int resultCount, const QString &region, const CSettingsStore &settings);
QString BuildBingSearchUrl(const QString &query, int resultCount, const QString &region);

} // namespace zv
