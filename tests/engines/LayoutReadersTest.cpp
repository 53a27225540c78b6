// The readers of today's result-page layouts on small pages written for each rule, and the
// order in which ReadResultPage tries them after the older readers.

#include "engines/LayoutReaders.h"
#include "data/EngineNames.h"
#include "engines/GoogleReaders.h"
#include "engines/MarkupPieces.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

// Each case pairs an href as it stands in page markup, with its ampersands still written as
// "&amp;", with the address UnwrapResultLink must return for it.
struct LinkCase
{
    const char *href;
    const char *expected; // "" when the link is no result address
};

// The table covers each wrapper form. A direct link only has its entities decoded. A "/url" link
// gives its q or url parameter, and an ad click gives adurl, each percent-decoded. Yahoo's
// redirect gives the RU= path segment, decoded up to the next slash. Bing's "ck" link gives the
// base64url value of u after its "a1" prefix. A search link, a script link, a wrapped relative
// address and an undecodable u each give an empty string, not a partial address.
TEST(MarkupPieces, ResultLinksAreUnwrapped)
{
    const LinkCase cases[] = {
        { "https://example.com/a?b=1&amp;c=2", "https://example.com/a?b=1&c=2" },
        { "/url?q=https://example.com/x%3Fy%3D1&amp;sa=U&amp;ved=abc",
            "https://example.com/x?y=1" },
        { "/url?sa=t&amp;url=http://example.org/p&amp;ved=1", "http://example.org/p" },
        { "https://www.google.de/url?q=https://a.example/&amp;sa=U", "https://a.example/" },
        { "/aclk?sa=l&amp;ai=x&amp;adurl=http://shop.example/%3Fid%3D2",
            "http://shop.example/?id=2" },
        { "https://r.search.yahoo.com/_ylt=A;_ylu=B/RV=2/RE=1/RO=10/"
          "RU=https%3a%2f%2fwww.example.com%2fp%2f/RK=2/RS=x-",
            "https://www.example.com/p/" },
        // base64url of "https://www.example.net/page"
        { "https://www.bing.com/ck/"
          "a?!&amp;&amp;p=abc&amp;u=a1aHR0cHM6Ly93d3cuZXhhbXBsZS5uZXQvcGFnZQ&amp;ntb=1",
            "https://www.example.net/page" },
        { "/search?q=other+query", "" },
        { "javascript:void(0)", "" },
        { "/url?q=/relative&amp;sa=U", "" },
        { "https://www.bing.com/ck/a?!&amp;u=a1%%%", "" },
        // A scheme in any case is read in lower case; the rest stays as written.
        { "htTps://Organic.example/A", "https://Organic.example/A" },
        { "/url?q=HTTP://a.example/&amp;sa=U", "http://a.example/" },
    };
    // SCOPED_TRACE puts the href into every failure message, so a failing row of the table can be
    // told apart from the others.
    for (const LinkCase &c : cases) {
        SCOPED_TRACE(c.href);
        EXPECT_EQ(
            markup::UnwrapResultLink(QString::fromUtf8(c.href)), QString::fromUtf8(c.expected));
    }
}

// AttributeValue takes the text of one tag and an attribute name. A double or single quote ends
// the value at the matching quote, and an unquoted value ends at a blank or ">".
TEST(MarkupPieces, AttributeValuesInAnyQuoting)
{
    EXPECT_EQ(markup::AttributeValue(u"<a class=\"x\" href=\"/a\">", u"href"), u"/a"_s);
    EXPECT_EQ(markup::AttributeValue(u"<a href='/b' class=x>", u"href"), u"/b"_s);
    EXPECT_EQ(markup::AttributeValue(u"<a href=/c>", u"href"), u"/c"_s);
    // "data-href" is another attribute; a value glued to the previous one still counts.
    EXPECT_EQ(
        markup::AttributeValue(u"<a data-href=\"/d\" title=\"t\"href=\"/e\">", u"href"), u"/e"_s);
    // A quote that is never closed gives a null QString rather than the rest of the tag, as an
    // absent attribute does on the next line.
    EXPECT_EQ(markup::AttributeValue(u"<a href=\"/unclosed>", u"href"), QString());
    EXPECT_EQ(markup::AttributeValue(u"<a name=x>", u"href"), QString());
}

TEST(MarkupPieces, NumbersGroupedInAnyLanguage)
{
    const std::pair<QStringView, int> cases[] = {
        { u"About 1,234,567 results (0.45 seconds)", 1234567 },
        { u"Ungefähr 1.234.567 Ergebnisse", 1234567 },
        { u"Environ 1 234 567 résultats", 1234567 },
        { u"Environ 1\u202F234\u202F567 résultats", 1234567 },
        { u"Circa 12\u00A0300 risultati", 12300 },
        { u"Ungefähr 17.210.000.000 Ergebnisse", INT_MAX },
        { u"Page 2 of about 9,090 results", 9090 },
        // A blank before a group of other than three digits separates two numbers.
        { u"Seite 2 12 results", 12 },
        { u"no digits", 0 },
        { u"", 0 },
    };
    // The structured binding splits each pair. The trace turns the QStringView into a std::string,
    // because SCOPED_TRACE cannot print the view itself.
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toString().toStdString());
        EXPECT_EQ(markup::LargestGroupedNumber(text), expected);
    }
}

// The cite address is the longest text on the page, but it is skipped, and so is the script body.
// Inline tags such as b do not split a run, so the div yields one run, with "&amp;" decoded to
// "&".
TEST(MarkupPieces, LongestTextRunSkipsCitesAndScripts)
{
    EXPECT_EQ(markup::LongestTextRun(
                  u"<div><cite>www.example.com/a/very/long/display/address</cite></div>"
                  u"<div>Short <b>bold</b> snippet &amp; more</div><script>var x = 'a long "
                  u"script text that is not visible at all';</script>"),
        u"Short bold snippet & more"_s);
    // A tag left open at the end of the input ends the run, and the trailing blank before it is
    // trimmed.
    EXPECT_EQ(markup::LongestTextRun(u"<div>unclosed <b"), u"unclosed"_s);
    // "&amp;#223;" comes out as "ß", so entities are decoded until none are left: "&amp;" becomes
    // "&", and then "&#223;" is decoded.
    EXPECT_EQ(markup::VisibleText(u"Gro&amp;#223;e <i>Auswahl</i>"), u"Große Auswahl"_s);
}

// This heading-link page holds three "g" result blocks. Inside them or beside them sit a sitelink
// table, a "People also ask" pair and a top-stories carousel, which no reader may count as
// results. The stats line carries the seconds in a nobr element after the count.
const QString kGooglePage
    = uR"(<html><body><div id="result-stats">About 2,340 results<nobr> (0.31 seconds)</nobr></div>
<div id="rso">
<div class="g"><div class="yuRUbf"><a href="https://first.example/" ping="/url?x"><h3 class="LC20lb">First - result!</h3><div><cite>first.example</cite></div></a></div>
<div class="VwiC3b"><span>The <em>first</em> snippet &amp; its words.</span></div>
<table><tr><td><h3><a href="https://first.example/sub">A sitelink under the result</a></h3></td></tr></table></div>
<div class="g"><a href="/url?q=https://second.example/page%3Fa%3D1&amp;sa=U"><h3>Second</h3></a><div><span>12 Jan 2020 · A snippet without any known class but long enough.</span></div></div>
<div class="related-question-pair"><a href="/search?q=people+also+ask"><h3>People also ask</h3></a><div>An answer that is no result.</div></div>
<g-scrolling-carousel><a href="https://www.google.com/search?q=news"><h3>Top stories</h3></a></g-scrolling-carousel>
<div class="g"><a href="https://third.example/"><h3>Third</h3></a></div>
</div></body></html>)"_s;

// Titles and snippets come back as words alone. "First - result!" becomes "First result", and the
// "&", "·" and final periods of the snippets are dropped. The second snippet has no known class,
// so it is found by its text. The third block has no text, so its snippet is an empty string, and
// the three lists stay aligned by index.
TEST(LayoutReaders, GoogleHeadingLinks)
{
    SearchResults results;
    // A count of three shows that the sitelink inside the first block, the related question and
    // the carousel heading are all skipped.
    ASSERT_EQ(ReadGoogleHeadingLinks(kGooglePage, results), 3);
    EXPECT_EQ(results.urls,
        (QStringList { u"https://first.example/"_s, u"https://second.example/page?a=1"_s,
            u"https://third.example/"_s }));
    EXPECT_EQ(results.titles.first(), u"First result"_s);
    EXPECT_EQ(results.snippets.at(0), u"The first snippet its words"_s);
    EXPECT_EQ(
        results.snippets.at(1), u"12 Jan 2020 A snippet without any known class but long enough"_s);
    EXPECT_EQ(results.snippets.at(2), QString());
    // Only the count in the result-stats element is read. The 0.31 seconds after it does not reach
    // the result.
    EXPECT_EQ(ReadGoogleResultStats(kGooglePage), 2340);
}

// Both ad forms are read. For the first, whose adurl is empty, the landing address is the first
// entry of data-pcu. For the second it is the percent-decoded adurl. Display addresses lose their
// scheme and trailing slash. Ad titles keep their punctuation, unlike organic titles.
TEST(LayoutReaders, GoogleTextAds)
{
    const QString page
        = uR"(<div id="tads"><div data-text-ad="1"><a class="x" data-pcu="https://shop.example/,https://other.example/" href="https://www.googleadservices.com/pagead/aclk?sa=L&amp;adurl="><div role="heading" aria-level="3"><span>Shop - Buy Now</span></div><span>Ad</span><span>https://shop.example/</span></a><div class="MUxGbd">Free delivery on every order. Shop the whole range today.</div></div>
<div data-text-ad="1"><a href="/aclk?sa=l&amp;adurl=https://deal.example/%3Fref%3Dad"><h3>Deals</h3><cite>deal.example/offers</cite></a><div>Daily deals on everything you need.</div></div></div>)"_s;
    AdResults ads;
    ASSERT_EQ(ReadGoogleTextAds(page, ads), 2);
    EXPECT_EQ(ads.landingUrls,
        (QStringList { u"https://shop.example/"_s, u"https://deal.example/?ref=ad"_s }));
    EXPECT_EQ(ads.titles, (QStringList { u"Shop - Buy Now"_s, u"Deals"_s }));
    EXPECT_EQ(ads.displayUrls, (QStringList { u"shop.example"_s, u"deal.example/offers"_s }));
    EXPECT_EQ(ads.texts.first(), u"Free delivery on every order. Shop the whole range today."_s);
    // ReadResultPageAds falls back to these layouts only when the older forms find nothing.
    AdResults viaPage;
    // The same page read through ReadResultPageAds must give the same count of two.
    EXPECT_EQ(ReadResultPageAds(page, viaPage), 2);
}

// The ad lists of 2013 to 2015: top ads in "tads" and side ads in "mbEnd", each a heading whose
// link goes through the ad click, with sitelinks and organic headings between them.
const QString kGoogleHeadingAdsPage
    = uR"(<div id="tads"><ol><li class="taf"><h3><a id="pa1" href="/aclk?sa=l&amp;ai=X&amp;adurl=http://top.example/%3Fa%3D1&amp;ved=0CB8Q"><b>Top</b> Ad</a></h3><div class="kv"><cite>top.example/<b>offers</b></cite></div><div class="f">top.example is rated 4.5 (1,234 reviews and a long line of other words)</div><span class="ac">Line one<br>line two</span><div class="osl"><a href="/aclk?sa=l&amp;adurl=http://top.example/sitelink">Sitelink</a></div></li></ol></div>
<li class="g"><h3 class="r"><a href="/url?q=http://organic.example/&amp;sa=U">Organic</a></h3></li>
<div id="rhs_block"><table id="mbEnd"><tr><td><ol><li><h3><a id="an1" href="http://www.google.de/aclk?sa=l&amp;adurl=http://side.example/&amp;ved=0CII">Side Ad</a></h3><div class="kv"><cite>www.side.example</cite></div><span class="ac">Side text</span></li></ol></td></tr></table></div>)"_s;

// Top and side ads are read in page order. The organic heading and the "osl" sitelink also go
// through a click link, yet neither is taken. The bold tag in the cite is stripped, the br in the
// "ac" text becomes a newline, and the rating line in "f" is not used as ad text.
TEST(LayoutReaders, GoogleHeadingAdsTopAndSide)
{
    AdResults ads;
    ASSERT_EQ(ReadResultPageAds(kGoogleHeadingAdsPage, ads), 2);
    EXPECT_EQ(ads.titles, (QStringList { u"Top Ad"_s, u"Side Ad"_s }));
    EXPECT_EQ(
        ads.landingUrls, (QStringList { u"http://top.example/?a=1"_s, u"http://side.example/"_s }));
    EXPECT_EQ(ads.displayUrls, (QStringList { u"top.example/offers"_s, u"www.side.example"_s }));
    EXPECT_EQ(ads.texts, (QStringList { u"Line one\nline two"_s, u"Side text"_s }));
    // The older forms know only the side column of this layout.
    AdResults older;
    // The older forms give one ad where ReadResultPageAds gives two. This shows that
    // ReadResultPageAds did not return the older forms' result for this page.
    EXPECT_EQ(ParseGoogleAds(kGoogleHeadingAdsPage, older), 1);
}

// The whole result must match between ReadResultPageAds and ParseGoogleAds: the count, the titles
// and the landing addresses.
TEST(LayoutReaders, GoogleAdsOfOlderPagesKeepTheOlderForms)
{
    // Unquoted ids are the pages up to 2012: read by the older forms alone, even where a
    // heading link of the later kind stands.
    const QString older
        = u"<div id=tads><a id=pa1 href=\"/aclk?sa=l&amp;adurl=http://top.example/\">Top</a>"
          u"<cite>top.example</cite> Text</div><ol><li><h3><a href=\"/aclk?&amp;adurl="
          u"http://h3.example/\">H3 Ad</a></h3></li></ol>"_s;
    AdResults viaPage;
    // The trailing underscore only keeps this name apart from the page string called older.
    AdResults older_;
    EXPECT_EQ(ReadResultPageAds(older, viaPage), ParseGoogleAds(older, older_));
    EXPECT_EQ(viaPage.titles, older_.titles);
    EXPECT_EQ(viaPage.landingUrls, older_.landingUrls);
}

// The reused ads object shows that each reader replaces the lists' contents. Yahoo's later read
// yields exactly one title, even though the Bing reads left five in it.
TEST(LayoutReaders, BingAndYahooAdLists)
{
    // Bing: top and bottom "b_ad" items; the landing address behind the ad click in each of its
    // forms (percent-encoded, base64 with and without "a1", a plain outside link, none at all).
    const QString bing = uR"(<ol id="b_results"><li class="b_ad"><ul>
<li><div class="sb_add sb_adTA"><h2><a href="http://0.r.msn.com/?ld=d3x&amp;u=http%3a%2f%2fwww.shoes.example%2fred%3fa%3d1%26b%3d2" h="ID=SERP,1">Red <strong>Shoes</strong> - Official</a></h2><div class="b_caption"><div class="b_attribution"><cite>www.shoes.example/<strong>red</strong></cite><span class="b_adSlug">Ad</span></div><p>Free delivery. Every size in stock.</p></div></div></li>
<li class="b_adLastChild"><div class="sb_add sb_adTA"><h2><a href="https://www.bing.com/aclk?ld=e8x&amp;u=aHR0cHM6Ly9ib290cy5leGFtcGxlL3NhbGU&amp;rlid=1">Boots Sale</a></h2><div class="b_caption"><div class="b_attribution"><cite>boots.example</cite></div><p>Half price today.</p></div></div></li></ul></li>
<li class="b_algo"><h2><a href="https://organic.example/">Organic</a></h2><p>Not an ad.</p></li>
<li class="b_ad b_adBottom"><ul><li><div class="sb_add"><h2><a href="https://www.bing.com/aclk?ld=f&amp;u=a1aHR0cHM6Ly9oYXRzLmV4YW1wbGUv">Hats</a></h2><div class="b_caption"><cite>hats.example</cite><p>Hats for all.</p></div></div></li>
<li><div class="sb_add"><h2><a href="https://direct.example/landing">Direct</a></h2><div class="b_caption"><cite>direct.example</cite></div></div></li>
<li><div class="sb_add"><h2><a href="https://www.bing.com/aclk?ld=g">Only shown</a></h2><cite>shown.example</cite><p>Text.</p></div></li></ul></li></ol>)"_s;
    AdResults ads;
    ASSERT_EQ(ReadBingAds(bing, ads), 5);
    EXPECT_EQ(ads.titles,
        (QStringList {
            u"Red Shoes - Official"_s, u"Boots Sale"_s, u"Hats"_s, u"Direct"_s, u"Only shown"_s }));
    EXPECT_EQ(ads.landingUrls,
        (QStringList { u"http://www.shoes.example/red?a=1&b=2"_s, u"https://boots.example/sale"_s,
            u"https://hats.example/"_s, u"https://direct.example/landing"_s,
            u"http://shown.example"_s }));
    EXPECT_EQ(ads.displayUrls.first(), u"www.shoes.example/red"_s);
    EXPECT_EQ(ads.texts.first(), u"Free delivery. Every size in stock."_s);
    // ReadEngineAds with the Bing key must give the same count as calling ReadBingAds directly.
    EXPECT_EQ(ReadEngineAds(kBing, bing, ads), 5);

    // Yahoo: the items of its lists of sponsored links; its promotions of its own services
    // ("rais") are no ads.
    const QString yahoo
        = uR"(<style>.spns li.rais{margin:0}</style><div class="ads horiz top"><h2>Ads</h2><ul class="spns">
<li class="res"><div><h3><a href="http://r.search.yahoo.com/_ylt=A/RV=2/RE=1/RO=10/RU=http%3a%2f%2fwww.tickets.example%2f/RK=0/RS=x-">Cheap <b>Tickets</b></a></h3><p><em><a class="eca" href="#">www.tickets.example</a></em></p><p class="abs">Book now and save.</p></div></li>
<li class="rais last"><div><h3><a href="http://us.lrd.yahoo.com/**http%3A//downloads.yahoo.com/">Get the latest browser</a></h3></div></li></ul></div>
<ol><li><div class="res"><h3><a href="http://organic.example/">Organic</a></h3></div></li></ol>)"_s;
    // Only the "res" item counts. The "rais" item is skipped, and so is the "li.rais" selector in
    // the style block. The organic list after the ad block gives nothing.
    ASSERT_EQ(ReadYahooAds(yahoo, ads), 1);
    EXPECT_EQ(ads.titles, QStringList { u"Cheap Tickets"_s });
    EXPECT_EQ(ads.landingUrls, QStringList { u"http://www.tickets.example/"_s });
    EXPECT_EQ(ads.displayUrls, QStringList { u"www.tickets.example"_s });
    EXPECT_EQ(ads.texts, QStringList { u"Book now and save."_s });

    // Pages without such lists, and hostile fragments, give no ad.
    for (const QString &page : { QString(), u"class=\"sb_add"_s, u"<div class=\"sb_add\"><h2>"_s,
             u"<ul class=\"spns\"><li><h3><a href=\"x\">"_s, QString(3000, u'<'),
             QString(3000, u'"') }) {
        EXPECT_EQ(ReadBingAds(page, ads), 0);
        EXPECT_EQ(ReadYahooAds(page, ads), 0);
    }
}

// The Bing page holds an ad item, a deep link in a b_vList, and a pagination item. Only the two
// b_algo items may be read as results.
TEST(LayoutReaders, BingAlgoList)
{
    const QString page = uR"(<span class="sb_count">12.300 Ergebnisse</span><ol id="b_results">
<li class="b_ad"><h2><a href="https://ad.example/">An ad</a></h2></li>
<li class="b_algo"><h2><a href="https://www.bing.com/ck/a?!&amp;&amp;p=x&amp;u=a1aHR0cHM6Ly93d3cuZXhhbXBsZS5uZXQvcGFnZQ&amp;ntb=1" h="ID=1">Example: Net</a></h2><div class="b_caption"><div class="b_attribution"><cite>www.example.net/page</cite></div><p>Snippet of <strong>the</strong> page.</p><ul class="b_vList"><li><h3><a href="https://www.example.net/deep">Deep link</a></h3></li></ul></div></li>
<li class="b_algo b_vtl"><h2><a href="http://last.example/">Last</a></h2><div>Only a text without a paragraph</div></li>
<li class="b_pag"><a href="/search?q=x&amp;first=11">2</a></li></ol>)"_s;
    SearchResults results;
    // Two results are returned. The first address comes from the base64 u value of the "ck" link.
    // The nested h3 deep link is not taken.
    ASSERT_EQ(ReadBingAlgoList(page, results), 2);
    EXPECT_EQ(results.urls,
        (QStringList { u"https://www.example.net/page"_s, u"http://last.example/"_s }));
    // The colon is dropped from the title, in line with how the Google heading titles are reduced
    // to words.
    EXPECT_EQ(results.titles.first(), u"Example Net"_s);
    // The second item has no paragraph, so its snippet is taken from the block's text.
    EXPECT_EQ(results.snippets,
        (QStringList { u"Snippet of the page"_s, u"Only a text without a paragraph"_s }));
    // The count is written with periods as group marks, "12.300", and is read as 12300.
    EXPECT_EQ(ReadBingResultCount(page), 12300);
}

// Both Yahoo block forms are read: the older "res" block with an "abstr" abstract, and the "dd
// algo" block with a "compText" abstract. The "sc" shortcut block before the list is not a result.
// A heading with no link gives nothing either.
TEST(LayoutReaders, YahooResultBlocks)
{
    const QString page
        = uR"(<div class="res sc justify"><h3><a href="https://weather.example/">Weather shortcut</a></h3></div>
<ol><li><div class="res"><div><h3><a class="yschttl" href="http://r.search.yahoo.com/_ylt=A/RV=2/RE=1/RO=10/RU=http%3a%2f%2fwww.one.example%2f/RK=0/RS=x-"target="_blank">One | Site</a></h3></div><span class="url">www.one.example</span><div class="abstr">First abstract.</div></div></li>
<li><div class="dd algo algo-sr Sr"><div class="compTitle"><h3 class="title"><a href="https://r.search.yahoo.com/_ylt=B/RV=2/RE=1/RO=10/RU=https%3a%2f%2ftwo.example%2fp/RK=2/RS=y-">Two</a></h3><div><span>two.example</span></div></div><div class="compText aAbs"><p>Second abstract.</p></div></div></li>
<li><div class="dd algo"><h3 class="title">Heading without a link</h3></div></li></ol>)"_s;
    SearchResults results;
    // The first link's href is glued to target with no blank between them, and it is still found,
    // as in the AttributeValue test.
    ASSERT_EQ(ReadYahooResultBlocks(page, results), 2);
    EXPECT_EQ(
        results.urls, (QStringList { u"http://www.one.example/"_s, u"https://two.example/p"_s }));
    EXPECT_EQ(results.titles, (QStringList { u"One Site"_s, u"Two"_s }));
    EXPECT_EQ(results.snippets, (QStringList { u"First abstract"_s, u"Second abstract"_s }));
}

// ReadResultPage tries the older rules first. When they read the page, their results stand, and
// layout stays empty.
TEST(LayoutReaders, OlderRulesFirstAndTodayWhereTheyMisread)
{
    // A page the older rules read keeps their results, even with blocks of a later layout.
    const QString older
        = u"<h3 class=r><a href=\"http://old.example/\">Old</a></h3>"
          u"<div class=\"g\"><a href=\"https://new.example/\"><h3>New</h3></a></div>"_s;
    ResultPageReading reading = ReadResultPage(kGoogle, older);
    EXPECT_EQ(reading.results.urls, QStringList { u"http://old.example/"_s });
    EXPECT_EQ(reading.layout, QString());
    EXPECT_EQ(reading.status, PageStatus::Results);

    // The markers of a misread layout: the sitelink the older rules take is dropped.
    const QString misread = u"<div class=\"g\"><a href=\"https://main.example/\"><h3 "
                            u"class=\"LC20lb\">Main</h3></a></div><h3 class=\"r\"><a "
                            u"href=\"https://main.example/sitelink\">Sitelink</a></h3>"_s;
    // The LC20lb heading class is the marker here. With it present, the heading-link reader is
    // used, its main result replaces the older rules' sitelink, and reading.layout names that
    // reader.
    reading = ReadResultPage(kGoogle, misread);
    EXPECT_EQ(reading.results.urls, QStringList { u"https://main.example/"_s });
    EXPECT_EQ(reading.layout, u"heading links"_s);

    // On kGooglePage the layout readers give the same three results, and ReadStatedResultCount
    // reads 2340 from the stats line.
    reading = ReadResultPage(kGoogle, kGooglePage);
    EXPECT_EQ(reading.results.Count(), 3);
    EXPECT_EQ(ReadStatedResultCount(kGoogle, kGooglePage), 2340);
}

// Every registered layout must name a known engine, carry a name and at least one marker, and read
// zero results from an empty page.
TEST(LayoutReaders, EveryLayoutIsKeyedAndHasMarkers)
{
    for (const ResultLayout &layout : ResultLayouts()) {
        EXPECT_FALSE(EngineName(layout.engine).isEmpty());
        EXPECT_FALSE(layout.name.isEmpty());
        EXPECT_FALSE(layout.markers.empty());
        SearchResults results;
        EXPECT_EQ(layout.read(QString(), results), 0);
    }
}

} // namespace
