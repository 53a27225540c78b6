// CResultPageMerger, WriteMergedResultPage: the pages of one paged lookup as one result list,
// and that list written as a page the result-page readers read.

#pragma once

#include "engines/ResultLists.h"

#include <QSet>
#include <QString>

namespace zv {

// Merges the readings of the pages of one lookup, in page order: results numbered on from the
// pages before, a URL already read kept once at its first rank, at most `depth` results; the
// advertisements of every page, each ad once; the stated result count of the first page.
class CResultPageMerger
{
public:
    explicit CResultPageMerger(int depth);

    // Adds one page's reading; returns how many results it added (0: nothing new on it).
    int AddPage(const SearchResults &results, const AdResults &ads, int statedCount);

    const SearchResults &Results() const { return m_results; }
    const AdResults &Ads() const { return m_ads; }
    int StatedCount() const { return m_statedCount; }
    int Depth() const { return m_depth; }
    int PageCount() const { return m_pages; }
    bool DepthReached() const { return m_results.Count() >= m_depth; }

private:
    int m_depth;
    int m_pages = 0;
    int m_statedCount = 0;
    SearchResults m_results;
    AdResults m_ads;
    QSet<QString> m_seenUrls;
    QSet<QString> m_seenAds;
};

// The merged results of a lookup of the engine (kGoogle, kYahoo, kBing) as a compact page that
// ReadResultPage, ReadResultPageAds and ReadStatedResultCount read back: Google as result
// containers with the heading in the link and the count in a "result-stats" line, Yahoo as its
// "Web Results" list, Bing as a result feed with an "sb_count" line; the ads as text-ad blocks
// after the results. Empty for another engine.
QString WriteMergedResultPage(
    int engine, const SearchResults &results, const AdResults &ads, int statedCount);

} // namespace zv
