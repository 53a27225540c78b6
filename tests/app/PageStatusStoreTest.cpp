// The status of every stored result page goes with the page into the keyword's row.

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

} // namespace
