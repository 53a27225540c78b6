// The real result pages and service answers of the shared fixture folder, read by the rules of
// the readers. Where a page shows something else to the eye (a promotion box counted as a
// result, a count in a layout none of the forms knows), the expectations follow the rules.

#include "engines/GoogleReaders.h"
#include "engines/PopularityReaders.h"
#include "engines/StoredPage.h"
#include "engines/YahooBingReaders.h"
#include "support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace zv;

namespace {

struct GooglePage
{
    const char *file;
    int count;
    int results;
    int ads;
    const char *firstUrl; // nullptr: no results
};

TEST(RealPages, MissingFolderFailsInCiAndIsSkippedElsewhere)
{
    using zvtest::SharedFixtureRule;
    const struct
    {
        bool present;
        bool ci;
        SharedFixtureRule rule;
    } cases[] = {
        { true, false, SharedFixtureRule::Run },
        { true, true, SharedFixtureRule::Run },
        { false, false, SharedFixtureRule::Skip },
        { false, true, SharedFixtureRule::Fail },
    };
    for (const auto &c : cases)
        EXPECT_EQ(zvtest::RuleForSharedFixtures(c.present, c.ci), c.rule) << c.present << c.ci;
}

TEST(RealPages, Google)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    const GooglePage pages[] = {
        { "google_2007-06_en_hurricane-katrina_num15_ads.html", 5760000, 15, 8,
            "http://en.wikipedia.org/wiki/Hurricane_Katrina" },
        { "google_2008-12_en_noresults.html", 0, 0, 0, nullptr },
        { "google_2008-12_en_one-result_didyoumean.html", 1, 1, 0,
            "http://www.fotolog.com/izee_la" },
        { "google_2008-12_en_opel_ads.html", 95700000, 11, 1, "http://www.opel.com/" },
        { "google_2008-12_en_umut-utkan_quoted.html", 789, 10, 0,
            "http://www.facebook.com/people/Umut-Utkan/727758610" },
        { "google_2011-10_link_resultStats.html", 34900, 10, 0, "http://www.google.nl/" },
        // The promotion box of a page without results counts as a result.
        { "google_2011-10_site_noresults_promo.html", 0, 1, 0,
            "http://www.google.com/intl/en/webmasters/#utm_source=en-wmxmsg" },
        { "google_2011-12_basic_link_ofabout.html", 34900, 10, 0, "http://www.google.nl/" },
        { "google_2012-02_basic_link_about.html", 34900, 10, 0, "http://www.google.nl/" },
        { "google_2012-04_basic_noresults.html", 0, 0, 0, nullptr },
        { "google_2012-05_site.html", 36300000, 10, 0, "http://www.google.com/elections/" },
        { "google_2012-12_noresults_promo.html", 0, 1, 0,
            "http://www.google.com/intl/en/webmasters/#utm_source=en-wmxmsg" },
        { "google_2012-12_site.html", 27900000, 10, 0, "https://www.google.com/" },
        { "google_2013-02_link.html", 12600, 8, 0, "http://www.w3.org/XML/" },
        // <div class="sd" id="resultStats"> is none of the count forms: 0.
        { "google_2014-02_en_hotel_num50_ads.html", 0, 51, 8, "http://www.hotel.de/" },
        { "google_2014-07_link.html", 9090, 10, 0, "http://www.w3.org/XML/" },
        { "google_2014-07_noresults.html", 0, 1, 0,
            "http://www.google.com/intl/en/webmasters/#utm_source=en-wmxmsg" },
        { "google_2015-01_de_best-hotels-ny_num50_ads.html", 0, 51, 8,
            "https://maps.google.de/maps?num=50" },
        { "google_2015-01_de_best-seo-tool_num50_ads.html", 0, 50, 6,
            "http://www.seo-strategie.de/tipps/seo-tools/" },
        { "google_2015-01_de_goo.html", 232000000, 9, 0, nullptr },
        { "google_2015-03_de_noresults_quoted_fallback.html", 10200, 10, 0, nullptr },
        { "google_2015-09_site.html", 0, 10, 0, "http://www.google.com/" },
    };
    for (const GooglePage &page : pages) {
        SCOPED_TRACE(page.file);
        const QString text = zvtest::ReadRealPage(page.file);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(ParseGoogleResultCount(text), page.count);
        SearchResults results;
        EXPECT_EQ(ParseGoogleResults(text, results), page.results);
        for (const QString &url : std::as_const(results.urls))
            EXPECT_TRUE(url.startsWith(QStringLiteral("http"))) << url.toStdString();
        if (page.firstUrl && !results.urls.isEmpty())
            EXPECT_EQ(results.urls.first(), QString::fromUtf8(page.firstUrl));
        AdResults ads;
        EXPECT_EQ(ParseGoogleAds(text, ads), page.ads);
        EXPECT_EQ(ads.landingUrls.size(), ads.Count());
    }
}

TEST(RealPages, GoogleAdsOfTheListLayout)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    AdResults ads;
    ASSERT_EQ(
        ParseGoogleAds(zvtest::ReadRealPage("google_2014-02_en_hotel_num50_ads.html"), ads), 8);
    EXPECT_EQ(ads.landingUrls.first(), QStringLiteral("http://www.Hotelreservierung.de/"));
    EXPECT_EQ(ads.displayUrls.first(), QStringLiteral("www.hotels.hotelreservierung.de/"));
    EXPECT_TRUE(
        ads.texts.first().startsWith(QStringLiteral("Hier beim Testsieger billig buchen!\n")));
}

struct ListPage
{
    const char *file;
    int results;
    const char *firstUrl;
};

TEST(RealPages, Yahoo)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    // The layouts from 2014 on have none of the item forms the reader knows: no results.
    const ListPage pages[] = {
        { "yahoo_2011-12_inbody_structured.html", 7, "http://uksga.org" },
        { "yahoo_2012-05_inbody.html", 10, "http://www.triadsecurities.com" },
        { "yahoo_2012-05_noresults.html", 0, nullptr },
        { "yahoo_2012-12_inbody_sponsoredtext-in-snippet.html", 9, "http://www.anderson.edu" },
        { "yahoo_2014-07_inbody.html", 0, nullptr },
        { "yahoo_2015-01_de_snow.html", 0, nullptr },
        { "yahoo_2015-03_de_noresults_quoted_fallback.html", 0, nullptr },
        { "yahoo_2015-09_inbody.html", 0, nullptr },
        { "yahoo_siteexplorer_2011-08.html", 0, nullptr },
    };
    for (const ListPage &page : pages) {
        SCOPED_TRACE(page.file);
        SearchResults results;
        EXPECT_EQ(ParseYahooResults(zvtest::ReadRealPage(page.file), results), page.results);
        if (page.firstUrl && !results.urls.isEmpty())
            EXPECT_EQ(results.urls.first(), QString::fromUtf8(page.firstUrl));
    }
}

TEST(RealPages, Bing)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    const ListPage pages[] = {
        { "bing_2011-08_link.html", 10,
            "http://www.google.com/support/webmasters/bin/answer.py?hl=en&answer=55281" },
        { "bing_2011-08_noresults.html", 0, nullptr },
        { "bing_2012-12_inbody_sponsoredtext-in-snippet.html", 8, "http://www.anderson.edu" },
        // The "b_algo" layout from 2014 on has no "sb_results" list: no results.
        { "bing_2014-07_inbody_b_algo.html", 0, nullptr },
        { "bing_2014-07_noresults.html", 0, nullptr },
        { "bing_2015-01_de_hello_deeplinks.html", 0, nullptr },
        { "bing_2015-03_noresults_quoted_fallback.html", 0, nullptr },
        { "bing_2015-09_site.html", 0, nullptr },
        { "bing_rss_2016-11_inbody-makan.xml", 10, "http://groupon.co.id/" },
        { "bing_rss_2018-08_ru_scala.xml", 1, "https://scala-lang.org/" },
    };
    for (const ListPage &page : pages) {
        SCOPED_TRACE(page.file);
        SearchResults results;
        EXPECT_EQ(ParseBingResults(zvtest::ReadRealPage(page.file), results), page.results);
        if (page.firstUrl && !results.urls.isEmpty())
            EXPECT_EQ(results.urls.first(), QString::fromUtf8(page.firstUrl));
    }
    SearchResults feed;
    ParseBingResults(zvtest::ReadRealPage("bing_rss_2018-08_ru_scala.xml"), feed);
    ASSERT_EQ(feed.Count(), 1);
    EXPECT_EQ(feed.titles.first(), QStringLiteral("The Scala Programming Language"));
}

TEST(RealPages, BingLinkCounts)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    const struct
    {
        const char *file;
        int count;
    } pages[] = {
        { "bing_2011-08_link.html", 283000000 },
        // "No results found for" is none of the no-results phrases, and no count follows.
        { "bing_2011-08_noresults.html", -1 },
        { "bing_2012-12_inbody_sponsoredtext-in-snippet.html", 2550000 },
        { "bing_2014-07_inbody_b_algo.html", 13200000 },
        { "bing_2014-07_noresults.html", -1 },
        // Dots as thousands separators end the number: 16.900.000 gives 16.
        { "bing_2015-01_de_hello_deeplinks.html", 16 },
        { "bing_2015-03_noresults_quoted_fallback.html", 28 },
        { "bing_2015-09_site.html", 25300000 },
    };
    for (const auto &page : pages)
        EXPECT_EQ(ParseBingLinkCount(zvtest::ReadRealPage(page.file)), page.count) << page.file;
}

TEST(RealPages, AlexaAnswers)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    const struct
    {
        const char *file;
        bool found;
        int links;
        int rank;
    } answers[] = {
        { "alexa_2011-08_google.xml", true, 704402, 1 },
        { "alexa_2012-12_google.xml", true, 5045207, 1 },
        { "alexa_2012-12_slocourts_rollup_cagov.xml", true, 12, 775 },
        { "alexa_2012-12_url404.xml", false, 0, 0 },
        { "alexa_2014-07_google.xml", true, 3447042, 1 },
        { "alexa_2014-07_nomatch.xml", false, 0, 0 },
        { "alexa_2015-09_google.xml", true, 0, 1 },
        { "alexa_2015-09_slocourts.xml", true, 0, 832124 },
    };
    for (const auto &answer : answers) {
        SCOPED_TRACE(answer.file);
        int links = -1;
        int rank = -1;
        EXPECT_EQ(ParseAlexaData(zvtest::ReadRealPage(answer.file), links, rank), answer.found);
        EXPECT_EQ(links, answer.links);
        EXPECT_EQ(rank, answer.rank);
    }
}

TEST(RealPages, PageRankAnswers)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    EXPECT_EQ(ParsePageRankAnswer(zvtest::ReadRealPage("toolbar_pr_2011-09_google.txt")), 10);
    EXPECT_EQ(ParsePageRankAnswer(zvtest::ReadRealPage("toolbar_pr_2015-09_google.txt")), 9);
    EXPECT_EQ(
        ParsePageRankAnswer(zvtest::ReadRealPage("toolbar_pr_2015-09_nomatch_empty.txt")), -1);
}

TEST(RealPages, EveryReaderOnEveryFileKeepsItsConventions)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    const QDir dir(zvtest::SharedFixturePath(QString()));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_GE(files.size(), 50);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QString text;
        QString error;
        ASSERT_TRUE(ReadStoredPage(dir.filePath(name), &text, &error));
        EXPECT_GE(ParseGoogleResultCount(text), 0);
        SearchResults results;
        ParseGoogleResults(text, results);
        ParseYahooResults(text, results);
        ParseBingResults(text, results);
        EXPECT_EQ(results.titles.size(), results.Count());
        EXPECT_EQ(results.snippets.size(), results.Count());
        AdResults ads;
        ParseGoogleAds(text, ads);
        EXPECT_EQ(ads.texts.size(), ads.Count());
        EXPECT_GE(ParseBlekkoCount(text), -1);
        EXPECT_GE(ParseBingLinkCount(text), -1);
        EXPECT_GE(ParseAltavistaCount(text), -1);
        const int rank = ParsePageRankAnswer(text);
        EXPECT_TRUE(rank >= -1 && rank <= 10);
        int links = 0;
        int alexaRank = 0;
        if (!ParseAlexaData(text, links, alexaRank)) {
            EXPECT_EQ(links, 0);
            EXPECT_EQ(alexaRank, 0);
        }
    }
}

} // namespace
