// CPagedLookup, CompletedEngineLookup: one keyword lookup of one engine, read a result page at a
// time until it holds the depth asked, and what it got once it is complete.

#pragma once

#include "engines/PageStatus.h"
#include "engines/ResultLists.h"
#include "engines/ResultPageMerge.h"

#include <QDateTime>
#include <QString>

namespace zv {

// An engine lookup of a keyword that is complete (all its pages read, or stopped).
struct CompletedEngineLookup
{
    QDateTime time; // when it completed (local time)
    QString engine; // "Google", "Yahoo", "Bing"
    QString keyword; // as the user typed it
    QString region; // the market region text of the document ("us:United States")
    // The status stored for the engine's page: the first page's, or the block's (captcha,
    // consent, rate limited, failed ...) when a later page was no result page.
    PageStatus status = PageStatus::Unknown;
    int statedCount = 0; // the result count the first page states (0 when it states none)
    int depth = 0; // the results asked for (Bing at most 50)
    int pages = 0; // the pages read
    bool stopped = false; // "Stop All" ended it between pages
    SearchResults results; // merged, in rank order (their number is the depth reached)
    AdResults ads; // of every page, each ad once

    int DepthReached() const { return int(results.Count()); }
};

// The pages of one lookup as they arrive: each is read, merged into the results so far, and
// the stop rules decide whether the next page is asked for. The lookup ends when
// - the depth is reached, or as many pages were read as the depth needs;
// - the first page states an engine that honours the count asked (more than a page of results)
//   or holds so few results (less than half a page) that there is no next page;
// - a page adds no result that an earlier page did not show (engines repeat their last page);
// - a page holds fewer results than the first page;
// - a page is not a result page. On the first page that is the lookup's status; on a later one
//   a "no results" page ends it as a lookup with results, any other (captcha, consent wall,
//   rate limited, failed ...) is a block: its status is the lookup's, the results before it
//   are kept.
class CPagedLookup
{
public:
    enum class Next { FetchNextPage, Complete };

    CPagedLookup(QString keyword, int engine, int depth);

    // Reads the answer to the next page (`fetched` false: `content` is the error of a request
    // that got no page) and says whether to ask for the next one.
    Next AddPage(const QString &content, bool fetched);

    const QString &Keyword() const { return m_keyword; }
    int Engine() const { return m_engine; }
    int Depth() const { return m_depth; }
    int PagesRead() const { return m_merger.PageCount(); }
    // The pages the depth needs at most (the progress's "page 3 of 10").
    int PlannedPages() const;
    // The offset of the first result of the next page (10, 20 ...).
    int NextOffset() const;
    PageStatus Status() const { return m_status; }
    // A later page was no result page (and not "no results"): its status is the lookup's.
    bool BlockedPartWay() const { return m_blockedPartWay; }
    const CResultPageMerger &Merged() const { return m_merger; }

    // The request URL of the next page as queued: its answer continues this lookup.
    const QString &NextUrl() const { return m_nextUrl; }
    void SetNextUrl(const QString &url) { m_nextUrl = url; }
    // Stopped between pages: the next answer (if one runs) is the last.
    bool IsStopped() const { return m_stopped; }
    void Stop() { m_stopped = true; }

    // A lookup of one page keeps that page as it came (and whether it was fetched).
    bool IsSinglePage() const { return PagesRead() <= 1; }
    const QString &FirstPage() const { return m_firstPage; }
    bool FirstPageFetched() const { return m_firstFetched; }
    // The text to store for the engine: the first page when it was the only one, otherwise the
    // merged results written as a page (WriteMergedResultPage).
    QString StoredText() const;

    CompletedEngineLookup Completion(const QDateTime &time, const QString &region) const;

private:
    Next Decide(PageStatus status, int pageResults, int added);

    QString m_keyword;
    int m_engine;
    int m_depth;
    CResultPageMerger m_merger;
    PageStatus m_status = PageStatus::Unknown;
    int m_firstPageResults = 0;
    QString m_firstPage;
    bool m_firstFetched = true;
    QString m_nextUrl;
    bool m_stopped = false;
    bool m_blockedPartWay = false;
};

} // namespace zv
