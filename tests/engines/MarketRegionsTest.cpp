/*
 * These tests check the market-region table and the search addresses built from a region. A region
 * is stored as "code:name" text, and the helpers reduce it to a lower-case code. That code selects
 * the Google country host, the gl and hl parameters and Yahoo and Bing market parameters, or none
 * of them. The hosts are looked up in the settings store passed in, so host tests run in
 * QueryUrlTest, where m_store comes from TempSettingsTest. The keyword goes through
 * KeywordQueryForm before any URL builder sees it.
 */
#include "engines/MarketRegions.h"
#include "data/EngineNames.h"
#include "engines/EngineHosts.h"
#include "engines/SearchUrls.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include "support/TempSettingsTest.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace zv;

namespace {

// QueryUrlTest adds nothing of its own; the TEST_F cases use it to get m_store.
class QueryUrlTest : public zvtest::TempSettingsTest
{
};

// The table's order is checked at three points: the first entry, index 18 and the last entry. Each
// RegionText is the code and the name joined by a colon.
TEST(MarketRegions, TableHoldsTheGalleryInOrder)
{
    const QList<MarketRegion> &regions = MarketRegions();
    ASSERT_EQ(regions.size(), 22);
    EXPECT_EQ(regions.first().RegionText(), QStringLiteral("us:United States"));
    EXPECT_EQ(regions.at(18).RegionText(), QStringLiteral("be-nl:Belgium (Dutch)"));
    EXPECT_EQ(regions.last().RegionText(), QStringLiteral("pl:Polish"));
    // mid(1) leaves out the first entry, "us", because it uses the "Google" host setting and has
    // none of its own.
    for (const MarketRegion &region : regions.mid(1)) {
        // Every code but "us" (the international host) has a host setting of its own.
        EXPECT_NE(FindSetting(section::Hosts, QStringLiteral("Google ") + region.code), nullptr)
            << region.code.toStdString();
    }
}

// RegionCode keeps the text before the first colon, or the whole text when there is none.
// EffectiveRegionCode lower-cases the code, and an empty region counts as "us".
TEST(MarketRegions, CodeRules)
{
    EXPECT_EQ(RegionCode(QStringLiteral("us:United States")), QStringLiteral("us"));
    EXPECT_EQ(RegionCode(QStringLiteral("be-fr")), QStringLiteral("be-fr"));
    EXPECT_EQ(RegionCode(QStringLiteral("a:b:c")), QStringLiteral("a"));
    EXPECT_EQ(EffectiveRegionCode(QString()), QStringLiteral("us"));
    EXPECT_EQ(EffectiveRegionCode(QStringLiteral("UK:United Kingdom")), QStringLiteral("uk"));
    // FindMarketRegion matches the code without regard to case and ignores any name after the
    // colon. An unknown code or an empty region gives nullptr.
    ASSERT_NE(FindMarketRegion(QStringLiteral("BE-FR:whatever")), nullptr);
    EXPECT_EQ(FindMarketRegion(QStringLiteral("BE-FR"))->googleGl, QStringLiteral("be"));
    EXPECT_EQ(FindMarketRegion(QStringLiteral("xx:Somewhere")), nullptr);
    EXPECT_EQ(FindMarketRegion(QString()), nullptr);

    // Both an empty region and an unknown code fall back to index 0, the "us" entry. "pl" is at
    // 21, the last of the 22 entries.
    EXPECT_EQ(RegionGalleryIndex(QString()), 0);
    EXPECT_EQ(RegionGalleryIndex(QStringLiteral("de:Germany")), 3);
    EXPECT_EQ(RegionGalleryIndex(QStringLiteral("pl")), 21);
    EXPECT_EQ(RegionGalleryIndex(QStringLiteral("xx:Elsewhere")), 0);
    // The status text is the upper-cased code, and an empty region shows as "US".
    EXPECT_EQ(RegionStatusText(QStringLiteral("be-nl:Belgium (Dutch)")), QStringLiteral("BE-NL"));
    EXPECT_EQ(RegionStatusText(QString()), QStringLiteral("US"));
}

// Region texts that differ only in case count as no change, even when results exist. An empty old
// region set to "us" is still a change, although EffectiveRegionCode reads an empty region as
// "us".
TEST(MarketRegions, ChangeAsksOnlyWhenTheProjectHoldsResults)
{
    const QString us = QStringLiteral("us:United States");
    const QString uk = QStringLiteral("uk:United Kingdom");
    EXPECT_EQ(DecideRegionChange(us, QStringLiteral("US:UNITED STATES"), true), RegionChange::None);
    EXPECT_EQ(DecideRegionChange(us, uk, false), RegionChange::Apply);
    EXPECT_EQ(DecideRegionChange(us, uk, true), RegionChange::AskFirst);
    EXPECT_EQ(DecideRegionChange(QString(), us, false), RegionChange::Apply);
    EXPECT_TRUE(RegionChangeQuestion().startsWith(
        QStringLiteral("The project already contains data for a different market region.\n\n")));
}

// Each row gives the keyword as typed and the region text, with the exact address each engine's
// builder must return.
struct KeywordUrlCase
{
    const char *keyword; // as typed
    const char *region;
    const char *google;
    const char *yahoo;
    const char *bing;
};

// Rows differ in which parameters appear. Google adds hl for only some regions, and none for "uk"
// or "mx". Yahoo adds vc for some and vl with fl for others, and nothing for "be-fr", "is", an
// empty region or "mx". Bing is asked for 100 but carries count=50, and adds setmkt only for a
// known market.
TEST_F(QueryUrlTest, KeywordUrlsPerRegion)
{
    const KeywordUrlCase cases[] = {
        { "red shoes", "us:United States",
            "http://www.google.com/search?q=red+shoes&num=100&gl=us&hl=en",
            "http://search.yahoo.com/search?p=red+shoes&n=100&vc=us",
            "http://www.bing.com/search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=en-US"
            "&showResults=1" },
        { "red shoes", "uk:United Kingdom",
            "http://www.google.co.uk/search?q=red+shoes&num=100&gl=uk",
            "http://search.yahoo.com/search?p=red+shoes&n=100&vc=uk",
            "http://www.bing.com/search?q=red+shoes&count=50&setlang=en-US&format=rss&setmkt=en-GB"
            "&showResults=1" },
        { "frites", "be-fr:Belgium (French)",
            "http://www.google.be/search?q=frites&num=100&gl=be&hl=fr",
            "http://search.yahoo.com/search?p=frites&n=100",
            "http://www.bing.com/search?q=frites&count=50&setlang=en-US&format=rss&setmkt=fr-BE"
            "&showResults=1" },
        { "über schuhe", "de", "http://www.google.de/search?q=%C3%BCber+schuhe&num=100&gl=de&hl=de",
            "http://search.yahoo.com/search?p=%C3%BCber+schuhe&n=100&vc=de&vl=lang_de&fl=1",
            "http://www.bing.com/search?q=%C3%BCber+schuhe&count=50&setlang=en-US&format=rss"
            "&setmkt=de-DE&showResults=1" },
        { "hotel", "is:Iceland", "http://www.google.is/search?q=hotel&num=100&gl=is&hl=is",
            "http://search.yahoo.com/search?p=hotel&n=100",
            "http://www.bing.com/search?q=hotel&count=50&setlang=en-US&format=rss&showResults=1" },
        { "hotel", "pl:Polish", "http://www.google.pl/search?q=hotel&num=100&gl=pl&hl=pl",
            "http://search.yahoo.com/search?p=hotel&n=100&vc=pl&vl=lang_pl&fl=1",
            "http://www.bing.com/search?q=hotel&count=50&setlang=en-US&format=rss&showResults=1" },
        // A host name inside the keyword never changes the host or the query.
        { "site www.google.co.uk", "fr:France",
            "http://www.google.fr/search?q=site+www.google.co.uk&num=100&gl=fr&hl=fr",
            "http://search.yahoo.com/search?p=site+www.google.co.uk&n=100&vc=fr&vl=lang_fr&fl=1",
            "http://www.bing.com/search?q=site+www.google.co.uk&count=50&setlang=en-US&format=rss"
            "&setmkt=fr-FR&showResults=1" },
        // An empty region is "us" for Google; Yahoo and Bing add no market then.
        { "a", "", "http://www.google.com/search?q=a&num=100&gl=us&hl=en",
            "http://search.yahoo.com/search?p=a&n=100",
            "http://www.bing.com/search?q=a&count=50&setlang=en-US&format=rss&showResults=1" },
        // A code outside the table: gl is the code, the country host is formed from it.
        { "a", "mx:Mexico", "http://www.google.mx/search?q=a&num=100&gl=mx",
            "http://search.yahoo.com/search?p=a&n=100",
            "http://www.bing.com/search?q=a&count=50&setlang=en-US&format=rss&showResults=1" },
        // "&" in a keyword stays inside the query value.
        { "at&t phones", "us", "http://www.google.com/search?q=at%26t+phones&num=100&gl=us&hl=en",
            "http://search.yahoo.com/search?p=at%26t+phones&n=100&vc=us",
            "http://www.bing.com/search?q=at%26t+phones&count=50&setlang=en-US&format=rss"
            "&setmkt=en-US&showResults=1" },
    };
    for (const KeywordUrlCase &c : cases) {
        // KeywordQueryForm turns blanks into "+" and percent-encodes UTF-8 bytes and "&". So
        // "über" becomes "%C3%BCber", and "at&t" becomes "at%26t".
        const QString query = KeywordQueryForm(QString::fromUtf8(c.keyword));
        const QString region = QString::fromUtf8(c.region);
        SCOPED_TRACE(std::string(c.keyword) + " / " + c.region);
        EXPECT_EQ(BuildGoogleSearchUrl(query, 100, region, *m_store), QString::fromUtf8(c.google));
        EXPECT_EQ(BuildYahooSearchUrl(query, 100, region, *m_store), QString::fromUtf8(c.yahoo));
        EXPECT_EQ(BuildBingSearchUrl(query, 100, region, *m_store), QString::fromUtf8(c.bing));
    }
}

// A stored "code:name", the bare code and a code in another case must all give the same URL.
// Bing's count of 10 passes through unchanged, unlike the 100 above.
TEST_F(QueryUrlTest, StoredRegionTextAndBareCodeBuildTheSameUrls)
{
    const QString query = QStringLiteral("red+shoes");
    EXPECT_EQ(BuildGoogleSearchUrl(query, 100, QStringLiteral("us:United States"), *m_store),
        BuildGoogleSearchUrl(query, 100, QStringLiteral("us"), *m_store));
    EXPECT_EQ(BuildGoogleSearchUrl(query, 100, QString(), *m_store),
        BuildGoogleSearchUrl(query, 100, QStringLiteral("us"), *m_store));
    EXPECT_EQ(BuildYahooSearchUrl(query, 100, QStringLiteral("us:United States"), *m_store),
        BuildYahooSearchUrl(query, 100, QStringLiteral("US"), *m_store));
    EXPECT_EQ(BuildBingSearchUrl(query, 10, QStringLiteral("us:United States"), *m_store),
        BuildBingSearchUrl(query, 10, QStringLiteral("us"), *m_store));
    EXPECT_TRUE(BuildBingSearchUrl(query, 10, QStringLiteral("us"), *m_store)
                    .contains(QStringLiteral("&count=10&")));
}

TEST_F(QueryUrlTest, HostsComeFromTheSettingsAndMayCarryAPort)
{
    // The setting names are matched without regard to case ("google UK"), and blanks around a
    // value are trimmed. A region outside the table ("mx") still uses its own setting when one is
    // present.
    m_store->SetText(section::Hosts, QStringLiteral("Google"), QStringLiteral("127.0.0.1:8080"));
    m_store->SetText(
        section::Hosts, QStringLiteral("google UK"), QStringLiteral(" 127.0.0.1:8081 "));
    m_store->SetText(section::Hosts, QStringLiteral("Google mx"), QStringLiteral("localhost:9"));
    m_store->SetText(section::Hosts, QStringLiteral("Yahoo"), QStringLiteral("127.0.0.1:8082"));
    m_store->SetText(section::Hosts, QStringLiteral("Bing"), QString()); // empty: the default

    EXPECT_EQ(BuildGoogleSearchUrl(QStringLiteral("a"), 10, QStringLiteral("us"), *m_store),
        QStringLiteral("http://127.0.0.1:8080/search?q=a&num=10&gl=us&hl=en"));
    // "uk" has a setting of its own, so its URL uses port 8081 and not the general Google host.
    EXPECT_EQ(BuildGoogleSearchUrl(QStringLiteral("a"), 10, QStringLiteral("uk"), *m_store),
        QStringLiteral("http://127.0.0.1:8081/search?q=a&num=10&gl=uk"));
    EXPECT_EQ(BuildGoogleSearchUrl(QStringLiteral("a"), 10, QStringLiteral("mx"), *m_store),
        QStringLiteral("http://localhost:9/search?q=a&num=10&gl=mx"));
    EXPECT_EQ(BuildYahooSearchUrl(QStringLiteral("a"), 10, QString(), *m_store),
        QStringLiteral("http://127.0.0.1:8082/search?p=a&n=10"));
    EXPECT_EQ(BuildBingSearchUrl(QStringLiteral("a"), 10, QString(), *m_store),
        QStringLiteral("http://www.bing.com/search?q=a&count=10&setlang=en-US&format=rss"
                       "&showResults=1"));
}

// The code before the colon contains "/" and "?", so it cannot be a host name, and the
// international host is used. The code still goes into gl, percent-encoded with lower-case hex, so
// its "&" and "=" stay inside that one value.
TEST_F(QueryUrlTest, StoredCodeThatCannotBeAHostNameUsesTheInternationalHost)
{
    // A region code from a project file never chooses the host or adds query parameters.
    const QString url = BuildGoogleSearchUrl(
        QStringLiteral("a"), 100, QStringLiteral("evil.example/x?&q=b:Bad"), *m_store);
    EXPECT_EQ(url,
        QStringLiteral("http://www.google.com/search?q=a&num=100&gl=evil.example%2fx%3f%26q%3db"));
    EXPECT_EQ(GoogleHostForRegion(*m_store, QStringLiteral("evil.example/x")),
        QStringLiteral("www.google.com"));
}

// Both placeholders are filled in one pass. A host or term that itself contains "{host}" is left
// as it is, and unknown braces and a lone "{" pass through unchanged.
TEST(QueryTemplates, FilledInOnePass)
{
    EXPECT_EQ(FillQueryTemplate(QStringLiteral("http://{host}/ws/{term}"), QStringLiteral("h:1"),
                  QStringLiteral("{host}")),
        QStringLiteral("http://h:1/ws/{host}"));
    EXPECT_EQ(
        FillQueryTemplate(QStringLiteral("{x}{term}{"), QStringLiteral("h"), QStringLiteral("t")),
        QStringLiteral("{x}t{"));
}

} // namespace

// The address a person's browser opens for "Search in ...": the page, never the feed, with the
// region given or none.
TEST_F(QueryUrlTest, BrowserSearchOpensTheResultPageInTheRegionGiven)
{
    // Each row gives the engine key, the region text and the exact address the browser must open.
    const struct
    {
        int engine;
        const char *region;
        const char *url;
    } cases[] = {
        { kGoogle, "", "http://www.google.com/search?q=red+shoes&num=100&gl=us&hl=en" },
        { kGoogle, "de:Germany", "http://www.google.de/search?q=red+shoes&num=100&gl=de&hl=de" },
        { kYahoo, "", "http://search.yahoo.com/search?p=red+shoes&n=100" },
        { kBing, "",
            "http://www.bing.com/search?q=red+shoes&count=50&setlang=en-US&showResults=1" },
    };
    // BrowserSearchUrl takes the keyword as typed, with a blank, and must encode it itself. Its
    // Bing address has no format=rss.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.url));
        EXPECT_EQ(BrowserSearchUrl(
                      c.engine, QStringLiteral("red shoes"), QString::fromUtf8(c.region), *m_store),
            QString::fromUtf8(c.url));
    }
    // For Bing with a region, the browser address equals the feed address for a count of 100 with
    // "&format=rss" removed, so it keeps setmkt and the count the builder chooses.
    const QString bingInRegion
        = BrowserSearchUrl(kBing, QStringLiteral("red shoes"), QStringLiteral("de"), *m_store);
    EXPECT_EQ(bingInRegion,
        BuildBingSearchUrl(QStringLiteral("red+shoes"), 100, QStringLiteral("de"), *m_store)
            .remove(QStringLiteral("&format=rss")));
}
