/*
 * Reads a lookup one answer at a time. AddPage classifies each answer with the engine's reader and
 * merges result pages into the merger, which also counts the pages read. Decide then applies the
 * stop rules. The first page is kept as it came, with its result count, for StoredText and for
 * measuring later pages.
 */
#include "app/PagedLookup.h"

#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "engines/SearchUrls.h"

#include <algorithm>

namespace zv {

// m_merger is built from the clamped m_depth, which works because m_depth is declared before it. A
// depth of 0 or less becomes 1.
CPagedLookup::CPagedLookup(QString keyword, int engine, int depth)
    : m_keyword(std::move(keyword))
    , m_engine(engine)
    , m_depth(std::max(depth, 1))
    , m_merger(m_depth)
{ }

int CPagedLookup::PlannedPages() const
{
    // Rounds up: with 10 results a page, depth 25 gives (25 + 9) / 10 = 3 pages.
    return (m_depth + kResultsPerPage - 1) / kResultsPerPage;
}

int CPagedLookup::NextOffset() const
{
    return PagesRead() * kResultsPerPage;
}

CPagedLookup::Next CPagedLookup::AddPage(const QString &content, bool fetched)
{
    const ResultPageReading reading = ReadResultPage(m_engine, content);
    PageStatus status = reading.status;
    // An unanswered request counts as FetchFailed, unless its error text reads as rate limited,
    // which is kept.
    if (!fetched && status != PageStatus::RateLimited)
        status = PageStatus::FetchFailed;
    const bool first = PagesRead() == 0;
    if (first) {
        m_firstPage = content;
        m_firstFetched = fetched;
        m_firstPageResults = int(reading.results.Count());
    }
    // A later non-result page is never merged, so PagesRead does not count it.
    if (!first && status != PageStatus::Results) {
        // Past the end, or blocked part way: the pages before are kept.
        if (status != PageStatus::NoResults) {
            m_status = status;
            m_blockedPartWay = true;
        }
        return Next::Complete;
    }
    AdResults ads;
    if (status == PageStatus::Results)
        ReadResultPageAds(content, ads);
    const int added = m_merger.AddPage(
        reading.results, ads, first ? ReadStatedResultCount(m_engine, content) : 0);
    if (first)
        m_status = status;
    return Decide(status, int(reading.results.Count()), added);
}

CPagedLookup::Next CPagedLookup::Decide(PageStatus status, int pageResults, int added)
{
    if (m_stopped || status != PageStatus::Results || m_merger.DepthReached()
        || PagesRead() >= PlannedPages())
        return Next::Complete;
    if (PagesRead() == 1) {
        // More than a page: the engine honoured the count, and has no more. Less than half a
        // page: there is no next page.
        if (pageResults > kResultsPerPage || pageResults * 2 < kResultsPerPage)
            return Next::Complete;
        return Next::FetchNextPage;
    }
    // After the first page, a page with no new result, or with fewer results than the first page,
    // ends the lookup.
    if (added == 0 || pageResults < m_firstPageResults)
        return Next::Complete;
    return Next::FetchNextPage;
}

QString CPagedLookup::StoredText() const
{
    if (IsSinglePage())
        return m_firstPage;
    return WriteMergedResultPage(
        m_engine, m_merger.Results(), m_merger.Ads(), m_merger.StatedCount());
}

CompletedEngineLookup CPagedLookup::Completion(const QDateTime &time, const QString &region) const
{
    CompletedEngineLookup done;
    done.time = time;
    done.engine = EngineName(m_engine);
    done.keyword = m_keyword;
    done.region = region;
    done.status = m_status;
    done.statedCount = m_merger.StatedCount();
    done.depth = m_depth;
    done.pages = PagesRead();
    done.stopped = m_stopped;
    done.results = m_merger.Results();
    done.ads = m_merger.Ads();
    return done;
}

} // namespace zv
