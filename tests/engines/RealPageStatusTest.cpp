// Every real result page of the shared fixture folder read as a lookup reads it: the older rules
// where they read the page, the layouts of today where they do not, and the page's status.

#include "data/EngineNames.h"
#include "engines/GoogleReaders.h"
#include "engines/LayoutReaders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

struct RealPage
{
    const char *file;
    int engine;
    PageStatus status;
    const char *layout; // "" for the older rules
    int results;
    const char *firstUrl; // nullptr: not checked
};

const RealPage kPages[] = {
    // Google: up to 2015 the older rules; after them the result containers with the heading
    // inside the link.
    { "google_2008-12_en_noresults.html", kGoogle, PageStatus::NoResults, "", 0, nullptr },
    { "google_2012-04_basic_noresults.html", kGoogle, PageStatus::NoResults, "", 0, nullptr },
    { "google_2012-12_site.html", kGoogle, PageStatus::Results, "", 10, "https://www.google.com/" },
    { "google_2014-02_en_hotel_num50_ads.html", kGoogle, PageStatus::Results, "", 51,
        "http://www.hotel.de/" },
    { "google_2015-09_site.html", kGoogle, PageStatus::Results, "", 10, "http://www.google.com/" },
    { "google_2021-05_ng_hello_gbv1.html", kGoogle, PageStatus::Results, "heading links", 8,
        "https://www.youtube.com/watch?v=mHONNcZbwDY" },
    { "google_2022-11_de_test.html", kGoogle, PageStatus::Results, "heading links", 7,
        "https://www.test.de/" },
    // Yahoo: the older rules up to 2012; the "res" and "algo" blocks from 2013 on.
    { "yahoo_2012-05_inbody.html", kYahoo, PageStatus::Results, "", 10,
        "http://www.triadsecurities.com" },
    { "yahoo_2012-05_noresults.html", kYahoo, PageStatus::NoResults, "", 0, nullptr },
    { "yahoo_2013-08_en_lm.html", kYahoo, PageStatus::Results, "result blocks", 9,
        "http://finance.yahoo.com/q?s=LM" },
    { "yahoo_2014-07_inbody.html", kYahoo, PageStatus::Results, "result blocks", 10,
        "http://www.scion.com/" },
    { "yahoo_2015-01_de_snow.html", kYahoo, PageStatus::Results, "result blocks", 10,
        "http://minecraft.gamepedia.com/Snow" },
    { "yahoo_2015-09_inbody.html", kYahoo, PageStatus::Results, "result blocks", 10,
        "http://www.consumersearch.com/" },
    { "yahoo_2021-05_en_hello.html", kYahoo, PageStatus::Results, "result blocks", 9,
        "https://www.merriam-webster.com/dictionary/hello" },
    { "yahoo_siteexplorer_2011-08.html", kYahoo, PageStatus::Unrecognised, "", 0, nullptr },
    // Bing: the feed first, the older HTML rules, then the "b_algo" list.
    { "bing_rss_2016-11_inbody-makan.xml", kBing, PageStatus::Results, "", 10,
        "http://groupon.co.id/" },
    { "bing_2011-08_link.html", kBing, PageStatus::Results, "", 10, nullptr },
    { "bing_2011-08_noresults.html", kBing, PageStatus::NoResults, "", 0, nullptr },
    { "bing_2014-07_noresults.html", kBing, PageStatus::NoResults, "", 0, nullptr },
    { "bing_2014-07_inbody_b_algo.html", kBing, PageStatus::Results, "b_algo", 8,
        "http://www.scion.com/" },
    { "bing_2015-01_de_hello_deeplinks.html", kBing, PageStatus::Results, "b_algo", 9,
        "http://www.hellomagazine.com/" },
    { "bing_2021-05_en_hello.html", kBing, PageStatus::Results, "b_algo", 9,
        "https://www.hellomagazine.com/" },
};

TEST(RealPageStatus, EngineByStatusAndLayout)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    for (const RealPage &page : kPages) {
        SCOPED_TRACE(page.file);
        const QString text = zvtest::ReadRealPage(page.file);
        ASSERT_FALSE(text.isEmpty());
        const ResultPageReading reading = ReadResultPage(page.engine, text);
        EXPECT_EQ(reading.status, page.status);
        EXPECT_EQ(reading.layout, QString::fromUtf8(page.layout));
        EXPECT_EQ(reading.results.Count(), page.results);
        if (page.firstUrl && reading.results.Count() > 0)
            EXPECT_EQ(reading.results.urls.first(), QString::fromUtf8(page.firstUrl));
        for (qsizetype i = 0; i < reading.results.Count(); ++i) {
            EXPECT_TRUE(reading.results.urls.at(i).startsWith(QStringLiteral("http")));
            EXPECT_FALSE(reading.results.titles.at(i).isEmpty())
                << reading.results.urls.at(i).toStdString();
        }
        // Where the older rules give the result, it is exactly theirs.
        if (*page.layout == '\0') {
            const SearchResults older = ReadWithOlderRules(page.engine, text);
            EXPECT_EQ(reading.results.urls, older.urls);
            EXPECT_EQ(reading.results.titles, older.titles);
            EXPECT_EQ(reading.results.snippets, older.snippets);
        }
    }
}

TEST(RealPageStatus, TodaysLayoutsKeepBoxesOut)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    // The knowledge-panel entries and "people also ask" of the page without JavaScript lead to
    // other searches; the sitelinks of the later page have no heading link of their own.
    for (const char *file :
        { "google_2021-05_ng_hello_gbv1.html", "google_2022-11_de_test.html" }) {
        SCOPED_TRACE(file);
        const ResultPageReading reading = ReadResultPage(kGoogle, zvtest::ReadRealPage(file));
        QStringList urls = reading.results.urls;
        EXPECT_EQ(urls.removeDuplicates(), 0);
        for (const QString &url : reading.results.urls)
            EXPECT_FALSE(url.contains(QStringLiteral("google."))) << url.toStdString();
        for (const QString &snippet : reading.results.snippets)
            EXPECT_FALSE(snippet.isEmpty());
    }
}

TEST(RealPageStatus, CountsAndAdsOfEveryLayout)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    // The older count forms where they find a count; the "result-stats" line where they do not.
    const std::pair<const char *, int> googleCounts[] = {
        { "google_2012-12_site.html", 27900000 },
        { "google_2014-02_en_hotel_num50_ads.html", 258000000 },
        { "google_2015-09_site.html", 85400000 },
        // "Ungefähr 17.210.000.000 Ergebnisse" is beyond the 32-bit count.
        { "google_2022-11_de_test.html", INT_MAX },
    };
    for (const auto &[file, count] : googleCounts)
        EXPECT_EQ(ReadStatedResultCount(kGoogle, zvtest::ReadRealPage(file)), count) << file;
    EXPECT_GT(
        ReadStatedResultCount(kBing, zvtest::ReadRealPage("bing_2021-05_en_hello.html")), 1000);

    AdResults ads;
    EXPECT_EQ(ReadResultPageAds(zvtest::ReadRealPage("google_2022-11_de_test.html"), ads), 0);
}

TEST(RealPageStatus, GoogleAdsOfTheLayoutsAfter2012)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    // Every ad the pages show: the top ads ("pa") first, then the side column ("an"), which is
    // all the older forms read of them.
    const struct
    {
        const char *file;
        int ads;
        int olderForms;
        const char *firstTitle;
        const char *firstLanding;
    } pages[] = {
        { "google_2014-02_en_hotel_num50_ads.html", 11, 8,
            "Hotels : Booking.com - Über 428.000 Hotels weltweit",
            "http://www.booking.com/country/de.de.html?aid=309654;label=de-rz0zZRytMeOluv6MoKlndQS2"
            "6988273652:pl:ta:p1:p2428.000:ac:ap1t1:neg;ws=" },
        { "google_2015-01_de_best-hotels-ny_num50_ads.html", 10, 8,
            "Besten Hotels in New York - Buchen Sie jetzt zum Bestpreis", nullptr },
        { "google_2015-01_de_best-seo-tool_num50_ads.html", 7, 6, nullptr, nullptr },
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.file);
        const QString text = zvtest::ReadRealPage(page.file);
        AdResults ads;
        ASSERT_EQ(ReadResultPageAds(text, ads), page.ads);
        AdResults older;
        EXPECT_EQ(ParseGoogleAds(text, older), page.olderForms);
        // The side column closes the list: the same display addresses as the older forms read
        // (whose landing addresses kept the click's parameters, "...de&ved=0CKgDENEM").
        EXPECT_EQ(ads.displayUrls.mid(page.ads - page.olderForms), older.displayUrls);
        if (page.firstTitle)
            EXPECT_EQ(ads.titles.first(), QString::fromUtf8(page.firstTitle));
        if (page.firstLanding)
            EXPECT_EQ(ads.landingUrls.first(), QString::fromUtf8(page.firstLanding));
        for (qsizetype i = 0; i < ads.Count(); ++i) {
            SCOPED_TRACE(ads.titles.at(i).toStdString());
            EXPECT_TRUE(ads.landingUrls.at(i).startsWith(QStringLiteral("http")));
            // The click's own parameters after the landing address are not part of it.
            EXPECT_FALSE(ads.landingUrls.at(i).contains(QStringLiteral("&ved=")));
            EXPECT_FALSE(ads.displayUrls.at(i).isEmpty());
            EXPECT_FALSE(ads.texts.at(i).isEmpty());
        }
    }
}

TEST(RealPageStatus, NoResultsSentencesOfRealPages)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    // These pages say in their language that the quoted query found nothing, then show the
    // results of the query without quotes: read as they are they are result pages; the sentence
    // alone names a page without results.
    const std::pair<const char *, int> pages[] = {
        { "google_2015-03_de_noresults_quoted_fallback.html", kGoogle }, // "Keine Ergebnisse für"
        { "bing_2015-03_noresults_quoted_fallback.html", kBing }, // "No results found for"
    };
    for (const auto &[file, engine] : pages) {
        SCOPED_TRACE(file);
        const QString text = zvtest::ReadRealPage(file);
        EXPECT_EQ(ReadResultPage(engine, text).status, PageStatus::Results);
        EXPECT_EQ(ClassifyResultPage(engine, text, 0), PageStatus::NoResults);
    }
}

TEST(RealPageStatus, YahooPromotionsAreNoAds)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    // The "Promotional Results" / "Werbe-Links" lists of these pages hold only Yahoo's own
    // services; no real Yahoo or Bing page of the folder shows an advertiser's ad.
    for (const RealPage &page : kPages) {
        if (page.engine == kGoogle)
            continue;
        SCOPED_TRACE(page.file);
        AdResults ads;
        EXPECT_EQ(ReadEngineAds(page.engine, zvtest::ReadRealPage(page.file), ads), 0);
    }
}

} // namespace
