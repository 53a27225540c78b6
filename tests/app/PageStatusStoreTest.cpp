// The status of every stored result page goes with the page into the keyword's row.

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "data/EngineNames.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

TEST(PageStatusStore, StoredWithThePageAndReplacedWithIt)
{
    CKovitaDoc doc;
    CSearchResultTableData &results = doc.SearchResults();
    const QString google = EngineName(kGoogle);

    doc.StoreKeywordResult(u"blue shoes"_s, google, u"<form action=\"/sorry/index\"></form>"_s);
    EXPECT_EQ(results.EngineStatus(u"Blue Shoes"_s, google), u"captcha"_s);

    doc.StoreKeywordResult(
        u"blue shoes"_s, google, u"<h3 class=r><a href=\"http://shoes.example/\">Shoes</a></h3>"_s);
    EXPECT_EQ(results.EngineStatus(u"blue shoes"_s, google), u"results"_s);

    // A failed lookup's error line: nothing read and nothing known.
    doc.StoreKeywordResult(u"blue shoes"_s, EngineName(kBing), u"Error: 429"_s);
    EXPECT_EQ(results.EngineStatus(u"blue shoes"_s, EngineName(kBing)), u"rate limited"_s);
    EXPECT_EQ(results.EngineStatus(u"blue shoes"_s, EngineName(kYahoo)), QString());
    EXPECT_EQ(results.EngineStatus(u"red shoes"_s, google), QString());
}

TEST(PageStatusStore, RowsOfOlderProjectsHaveNoStatus)
{
    CSearchResultTableData results;
    // A page stored without a status (as projects written before classification hold them)
    // adds no status column.
    results.StoreEngineResult(u"k"_s, EngineName(kYahoo), u"page"_s);
    EXPECT_LT(results.FindColumn(StatusColumn(EngineName(kYahoo))), 0);
    EXPECT_EQ(results.EngineStatus(u"k"_s, EngineName(kYahoo)), QString());
    // Once a status was stored, a page stored without one empties it rather than keep it.
    results.StoreEngineResult(u"k"_s, EngineName(kYahoo), u"page"_s, u"no results"_s);
    results.StoreEngineResult(u"k"_s, EngineName(kYahoo), u"other page"_s);
    EXPECT_EQ(results.EngineStatus(u"k"_s, EngineName(kYahoo)), QString());
}

// A lookup that got no page stores its error with the status "failed", and every text shown
// of it says why; an engine's HTTP 429 stays "rate limited".
TEST(PageStatusStore, FailedLookupsSayWhyInEveryText)
{
    CKovitaDoc doc;
    const CSearchResultTableData &results = doc.SearchResults();
    const QString keyword = u"blue shoes"_s;
    doc.StoreKeywordResult(keyword, EngineName(kGoogle),
        u"Browser fetch failed: /opt/zv/zentravox-snap is missing"_s, false);
    doc.StoreKeywordResult(keyword, EngineName(kYahoo), u"Error: 429"_s, false);
    doc.StoreKeywordResult(keyword, EngineName(kBing), u"<rss><channel></channel></rss>"_s);
    EXPECT_EQ(results.EngineStatus(keyword, EngineName(kGoogle)), u"failed"_s);

    EXPECT_EQ(EngineStatusLines(results, keyword),
        (QStringList { u"google: not fetched (Browser fetch failed: /opt/zv/zentravox-snap is "
                       u"missing)"_s,
            u"yahoo: rate limited"_s, u"bing: no results"_s }));

    EXPECT_EQ(LookupStatusText(results, keyword, u"Bing"_s), u"blue shoes - bing: no results"_s);
    EXPECT_EQ(LookupStatusText(results, keyword, u"googlink"_s), QString());

    struct CaptionCase
    {
        int engine;
        const char16_t *keyword;
        const char16_t *caption;
    };
    doc.StoreKeywordResult(u"red"_s, EngineName(kGoogle),
        u"<h3 class=r><a href=\"http://shoes.example/\">Shoes</a></h3>"_s);
    const CaptionCase cases[] = {
        { kGoogle, u"blue shoes", u"Google - not fetched" },
        { kYahoo, u"blue shoes", u"Yahoo - rate limited" },
        { kBing, u"blue shoes", u"Bing - no results" },
        { kGoogle, u"red", u"Google" }, // results: the plain caption
        { kBing, u"red", u"Bing" }, // nothing stored
        { kGoogle, u"unknown keyword", u"Google" },
    };
    for (const CaptionCase &c : cases) {
        EXPECT_EQ(CaptionWithPageStatus(
                      EngineName(c.engine), results, QString::fromUtf16(c.keyword), c.engine),
            QString::fromUtf16(c.caption))
            << c.engine << " " << QString::fromUtf16(c.keyword).toStdString();
    }

    // The competition views' summary: said while a page gave no results, silent otherwise.
    EXPECT_EQ(PageStatusSummary(results, keyword),
        u"Google: not fetched \u00B7 Yahoo: rate limited \u00B7 Bing: no results"_s);
    EXPECT_EQ(PageStatusSummary(results, u"red"_s), QString());
    EXPECT_EQ(PageStatusSummary(results, u"unknown keyword"_s), QString());
}

} // namespace
