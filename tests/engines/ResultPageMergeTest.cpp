// Merging the pages of a paged lookup, the merged page read back by the readers, and the
// request URLs of the further pages.

#include "engines/ResultPageMerge.h"
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "engines/ReaderText.h"
#include "engines/SearchUrls.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

SearchResults Results(std::initializer_list<const char *> urls)
{
    SearchResults results;
    for (const char *url : urls)
        results.Append(U(url), U("title ") + U(url), U("snippet of ") + U(url));
    return results;
}

AdResults Ads(std::initializer_list<std::pair<const char *, const char *>> ads)
{
    AdResults result;
    for (const auto &[display, title] : ads)
        result.Append(U(display), U("http://") + U(display) + U("/landing?a=1&b=2"), U(title),
            U("Ad text of ") + U(title));
    return result;
}

} // namespace

TEST(ResultPageMerger, NumbersOnKeepsEachUrlOnceAndStopsAtTheDepth)
{
    CResultPageMerger merger(5);
    EXPECT_EQ(merger.AddPage(Results({ "http://a/", "http://b/", "http://c/" }), {}, 120), 3);
    // "http://b/" again (kept at its first rank), two new ones, then one past the depth.
    EXPECT_EQ(
        merger.AddPage(Results({ "http://b/", "http://d/", "http://e/", "http://f/" }), {}, 999),
        3);
    EXPECT_EQ(merger.Results().urls,
        QStringList(
            { U("http://a/"), U("http://b/"), U("http://c/"), U("http://d/"), U("http://e/") }));
    EXPECT_EQ(merger.Results().titles.at(3), U("title http://d/"));
    EXPECT_TRUE(merger.DepthReached());
    EXPECT_EQ(merger.StatedCount(), 120); // the first page's
    EXPECT_EQ(merger.PageCount(), 2);
    // A page with nothing new adds nothing.
    EXPECT_EQ(merger.AddPage(Results({ "http://a/", "http://c/" }), {}, 0), 0);
}

TEST(ResultPageMerger, CollectsTheAdsOfEveryPageOnce)
{
    CResultPageMerger merger(100);
    merger.AddPage(
        Results({ "http://a/" }), Ads({ { "shop.com", "Shop" }, { "deal.com", "Deal" } }), 0);
    merger.AddPage(
        Results({ "http://b/" }), Ads({ { "SHOP.com", "shop" }, { "new.com", "New" } }), 0);
    EXPECT_EQ(
        merger.Ads().displayUrls, QStringList({ U("shop.com"), U("deal.com"), U("new.com") }));
}

// The merged page gives back what was merged, through the readers that read stored pages.
class MergedPageRoundTrip : public ::testing::TestWithParam<int>
{
};

TEST_P(MergedPageRoundTrip, ReadersGiveBackTheMergedResults)
{
    const int engine = GetParam();
    // Titles and snippets as the engine's readers deliver them: Google's and Yahoo's with their
    // punctuation blanked, Bing's feed as it stands.
    const auto asRead = [engine](const QString &text) {
        return engine == kBing ? text : reader::Punctuation(text);
    };
    SearchResults results;
    for (int i = 1; i <= 100; ++i) {
        results.Append(QStringLiteral("http://site%1.example.com/path?q=a&b=%1").arg(i),
            asRead(QStringLiteral("Title %1 with <angle> & \"quotes\" – Grüße").arg(i)),
            asRead(QStringLiteral("Snippet %1 about shoes & boots").arg(i)));
    }
    const AdResults ads = Ads({ { "www.shop.com", "Red Shoes Sale" }, { "deal.net", "Deals" } });
    const QString page = WriteMergedResultPage(engine, results, ads, 1234567);

    const ResultPageReading reading = ReadResultPage(engine, page);
    EXPECT_EQ(reading.status, PageStatus::Results);
    EXPECT_EQ(reading.results.urls, results.urls);
    EXPECT_EQ(reading.results.titles, results.titles);
    EXPECT_EQ(reading.results.snippets, results.snippets);

    AdResults read;
    ReadResultPageAds(page, read);
    EXPECT_EQ(read.displayUrls, ads.displayUrls);
    EXPECT_EQ(read.landingUrls, ads.landingUrls);
    EXPECT_EQ(read.titles, ads.titles);
    EXPECT_EQ(read.texts, ads.texts);
    if (engine != kYahoo) {
        EXPECT_EQ(ReadStatedResultCount(engine, page), 1234567);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, MergedPageRoundTrip, ::testing::Values(kGoogle, kYahoo, kBing),
    [](const ::testing::TestParamInfo<int> &info) { return EngineName(info.param).toStdString(); });

struct PageUrlCase
{
    int engine;
    int depth;
    int offset;
    const char *holds;
    const char *lacks;
};

class PageUrls : public ::testing::TestWithParam<PageUrlCase>
{
};

TEST_P(PageUrls, CarryTheCountAskedAndTheOffset)
{
    const PageUrlCase &c = GetParam();
    QTemporaryDir dir;
    CSettingsStore settings(dir.filePath(U("s.ini")));
    const QString url = BuildSearchUrl(c.engine, U("red+shoes"),
        EngineResultDepth(c.engine, c.depth), U("us"), settings, c.offset);
    EXPECT_TRUE(url.contains(U(c.holds))) << url.toStdString();
    if (*c.lacks) {
        EXPECT_FALSE(url.contains(U(c.lacks))) << url.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PageUrls,
    ::testing::Values(PageUrlCase { kGoogle, 100, 0, "&num=100&gl=us", "start=" },
        PageUrlCase { kGoogle, 100, 20, "&num=100&start=20&gl=us", "" },
        PageUrlCase { kYahoo, 30, 0, "p=red+shoes&n=30", "&b=" },
        PageUrlCase { kYahoo, 30, 10, "&n=30&b=11", "" },
        PageUrlCase { kBing, 100, 0, "&count=50&setlang", "first=" },
        PageUrlCase { kBing, 100, 40, "&count=50&first=41&setlang", "" }));
