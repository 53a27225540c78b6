/*
 * Calls the Google page readers directly on pages written inline, with no process or network.
 * ParseGoogleResultCount is checked against a table of count phrasings, and ParseGoogleResults
 * against several result layouts, including URL repair and skipped entries. WrapAdLine and
 * ParseGoogleAds are checked against ad markers from several layouts. Table-driven cases carry a
 * name that is shown on failure. Output objects are reused or pre-filled to show that each parse
 * replaces earlier content.
 */
#include "engines/GoogleReaders.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// UTF-8 conversion matters here: several cases contain non-ASCII text.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// One count case: a label for failures, the page text and the expected count.
struct CountCase
{
    const char *name;
    const char *page;
    int count;
};

TEST(GoogleResultCount, Forms)
{
    // Thousands separators may be commas or dots ("1.230.000" gives 1230000). A range with no
    // total gives its upper end (form 6 gives 10). Any page without a recognised phrase gives 0.
    const CountCase cases[] = {
        { "form 1",
            "Results <b>1</b> - <b>10</b> of about <b>1,234,567</b> results (<b>0.12</b> "
            "seconds)",
            1234567 },
        { "form 2", "<div>About 1,230,000 results<nobr> (0.20 seconds)</nobr></div>", 1230000 },
        { "form 2, results too far", "<div>About this page and everything results</div>", 0 },
        { "form 3", "<div id=resultStats>About 34,900 results<nobr></nobr></div>", 34900 },
        { "form 3, quoted, German",
            "<div id=\"resultStats\">Ungefähr 1.230.000 Ergebnisse<nobr> (0,21 "
            "Sekunden)</nobr></div>",
            1230000 },
        { "form 4", "Results <b>1</b> - <b>15</b> of about <b>5,760,000</b> for", 5760000 },
        { "form 4, German", "Ergebnisse <b>1</b> - <b>10</b> von ungefähr <b>4.560</b> für", 4560 },
        { "form 4, Chinese", "约有<b>1,000</b>项", 1000 },
        { "form 5", "Results <b>1</b> - <b>10</b> of <b>77</b> linking to <b>x.com</b>", 77 },
        { "form 6", "Results <b>1</b> - <b>10</b> for <b>shoes</b>", 10 },
        { "nothing", "<html><body>no count here</body></html>", 0 },
        { "empty", "", 0 },
        // Form 1 found without ">" before it: the text is cut there, so form 6 sees nothing.
        { "form 1 shortens", "1,234</b> results (<b> Results <b>1</b> - <b>10</b>", 0 },
        // A phrase of form 4 without "</b>" skips form 5 and goes to form 6.
        { "form 4 fails, form 5 skipped", "<b>1</b> - <b>9</b> x <b>77</b> linking to of about <b>",
            0 },
        // Form 3 with "</div>" gives its number even when it is not a number.
        { "form 3 without number", "<div id=resultStats>Page 2</div> <b>1</b> - <b>10</b>", 0 },
    };
    for (const CountCase &c : cases)
        EXPECT_EQ(ParseGoogleResultCount(U(c.page)), c.count) << c.name;
}

// A block of the 2010s layout.
QString H3Result(const QString &href, const QString &title, const QString &snippet,
    const QString &cite = QStringLiteral("www.example.com/"))
{
    return QStringLiteral(
        "<li class=\"g\"><h3 class=\"r\"><a href=\"%1\">%2</a></h3><div class=\"s\">"
        "<div class=\"kv\"><cite>%3</cite></div><span class=\"st\">%4</span>"
        "</div></li>")
        .arg(href, title, cite, snippet);
}

TEST(GoogleResults, RedirectLinksTitlesAndSnippets)
{
    // The first link is a /url?q= redirect whose target ends at "&amp;". The second snippet starts
    // with a translation prompt that the reader drops.
    const QString page = QStringLiteral("<html><div id=\"ires\"><ol>")
        + H3Result(QStringLiteral("/url?q=http://www.example.com/page&amp;sa=U&amp;ei=x"),
            QStringLiteral("Red-Shoes <b>Sale</b>!"), QStringLiteral("Buy &amp; save<br>\n today"))
        + H3Result(QStringLiteral("http://second.example.org/a?b=1"), QStringLiteral("Second"),
            QStringLiteral("Traduire cette page Deux"))
        + QStringLiteral("</ol></div></html>");
    SearchResults results;
    // A stale entry before parsing. Count() of 2 afterwards shows that the parse replaces content
    // instead of appending.
    results.Append(QStringLiteral("stale"), QStringLiteral("stale"), QStringLiteral("stale"));
    ASSERT_EQ(ParseGoogleResults(page, results), 2);
    ASSERT_EQ(results.Count(), 2);
    EXPECT_EQ(results.urls.at(0), QStringLiteral("http://www.example.com/page"));
    // Tags are stripped and "-" and "!" are removed, so "Red-Shoes <b>Sale</b>!" becomes "Red
    // Shoes Sale".
    EXPECT_EQ(results.titles.at(0), QStringLiteral("Red Shoes Sale"));
    // "&amp;" disappears and <br> becomes a newline next to the existing one, giving "Buy
    // save\n\ntoday".
    EXPECT_EQ(results.snippets.at(0), QStringLiteral("Buy save\n\ntoday"));
    EXPECT_EQ(results.urls.at(1), QStringLiteral("http://second.example.org/a?b=1"));
    EXPECT_EQ(results.snippets.at(1), QStringLiteral("Deux"));
}

TEST(GoogleResults, SnippetBetweenAnchorAndCite)
{
    // In the h2 layout the snippet lies between the link end and the cite. The second block has no
    // cite, so its snippet runs to the end of the page.
    const QString page = QStringLiteral(
        "<h2 class=r><a href=\"http://a.com/\">A title</a></h2> Snippet, with words.<br><cite>a.com"
        "</cite><h2 class=r><a href=\"http://b.com/\">B</a>  Diese Seite übersetzen Inhalt");
    SearchResults results;
    ASSERT_EQ(ParseGoogleResults(page, results), 2);
    // The comma and the final period are removed from the snippet.
    EXPECT_EQ(results.snippets.at(0), QStringLiteral("Snippet with words"));
    EXPECT_EQ(results.titles.at(1), QStringLiteral("B"));
    EXPECT_EQ(results.snippets.at(1), QStringLiteral("Inhalt"));
}

// Once an h2 class=r marker is used, the h3 block between the two h2 blocks is not read, so only
// a.com and c.com are kept.
TEST(GoogleResults, H2MarkerWinsOverH3)
{
    const QString page = QStringLiteral("<h2 class=r><a href=\"http://a.com/\">A</a></h2>"
                                        "<h3 class=r><a href=\"http://b.com/\">B</a></h3><h2 "
                                        "class=r><a href=\"http://c.com/\">C</a>");
    SearchResults results;
    ASSERT_EQ(ParseGoogleResults(page, results), 2);
    EXPECT_EQ(results.urls,
        (QStringList { QStringLiteral("http://a.com/"), QStringLiteral("http://c.com/") }));
}

TEST(GoogleResults, UrlRepairsAndSkippedResults)
{
    // Five blocks, of which two are skipped, so three results keep ranks 1 to 3.
    const QString page = QStringLiteral("<ol>")
        // Not an address: the cite text is a host and path followed by more words.
        + H3Result(QStringLiteral("/interstitial?id=1"), QStringLiteral("From cite"),
            QStringLiteral("s"), QStringLiteral("www.<b>cite</b>.com/path - 12k - Cached"))
        // No cite, the address hides in the link.
        + QStringLiteral(
            "<h3 class=\"r\"><a href=/aclk?sa=l&adurl=http://hidden.com/x&amp;y>Hidden</a></h3>")
        // No usable address at all: skipped, takes no rank.
        + QStringLiteral("<h3 class=\"r\"><a href=\"/search?q=news\">News</a></h3>")
        // No href: the URL is "-" and the result is skipped.
        + QStringLiteral("<h3 class=\"r\">Images for shoes</h3>")
        + H3Result(QStringLiteral("https://secure.example.com/"), QStringLiteral("Secure"),
            QStringLiteral("t"));
    SearchResults results;
    ASSERT_EQ(ParseGoogleResults(page, results), 3);
    EXPECT_EQ(results.urls.at(0), QStringLiteral("http://www.cite.com/path"));
    // The adurl value is cut at "&amp;".
    EXPECT_EQ(results.urls.at(1), QStringLiteral("http://hidden.com/x"));
    EXPECT_EQ(results.titles.at(1), QStringLiteral("Hidden"));
    EXPECT_EQ(results.urls.at(2), QStringLiteral("https://secure.example.com/"));
}

// The link is found but "</a>" never comes, so the result is kept with an empty title and snippet.
TEST(GoogleResults, MissingTitleEndLeavesTitleAndSnippetEmpty)
{
    SearchResults results;
    ASSERT_EQ(ParseGoogleResults(
                  QStringLiteral("<h3 class=r><a href=http://x.com/>never closed"), results),
        1);
    EXPECT_EQ(results.urls.at(0), QStringLiteral("http://x.com/"));
    EXPECT_TRUE(results.titles.at(0).isEmpty());
    EXPECT_TRUE(results.snippets.at(0).isEmpty());
}

TEST(GoogleResults, OlderLayout)
{
    // In this layout the URL comes from the green font text, up to " - ", without a scheme. A
    // block with no green font is skipped.
    const QString page = QStringLiteral(
        "<p><a href=\"/url?sa=p&q=http://old.com/\">Old <b>Title</b></a> An old snippet.<br>"
        "<font color=\"green\">old.com/index.html - 12k - </font></p>"
        "<p><a href=\"/url?sa=p&q=http://none.com/\">No green</a><br>text<br></p>"
        "<p><a href=\"/url?sa=p&q=http://two.com/\">Two</a>Second<br><font color=\"green\">"
        "two.com/ - 3k</font></p>");
    SearchResults results;
    ASSERT_EQ(ParseGoogleResults(page, results), 2);
    EXPECT_EQ(results.urls.at(0), QStringLiteral("old.com/index.html"));
    EXPECT_EQ(results.titles.at(0), QStringLiteral("Old Title"));
    EXPECT_EQ(results.snippets.at(0), QStringLiteral("An old snippet"));
    EXPECT_EQ(results.urls.at(1), QStringLiteral("two.com/"));
}

// 100 generated blocks. The index is rank minus one, so index 41 holds site42.
TEST(GoogleResults, HundredResultsInRankOrder)
{
    QString page = QStringLiteral("<html><body><div id=\"ires\"><ol>");
    for (int i = 1; i <= 100; ++i) {
        page += H3Result(QStringLiteral("/url?q=http://site%1.example.com/&amp;sa=U").arg(i),
            QStringLiteral("Title %1").arg(i),
            QStringLiteral("Snippet number %1 with some words").arg(i));
    }
    page += QStringLiteral("</ol></div></body></html>");
    SearchResults results;
    ASSERT_EQ(ParseGoogleResults(page, results), 100);
    EXPECT_EQ(results.urls.at(41), QStringLiteral("http://site42.example.com/"));
    EXPECT_EQ(results.titles.at(99), QStringLiteral("Title 100"));
    EXPECT_EQ(results.snippets.at(0), QStringLiteral("Snippet number 1 with some words"));
}

// An empty page, a no-match page and a marker with no link all give 0.
TEST(GoogleResults, PagesWithoutResults)
{
    SearchResults results;
    EXPECT_EQ(ParseGoogleResults(QString(), results), 0);
    EXPECT_EQ(
        ParseGoogleResults(QStringLiteral("<html>did not match any documents</html>"), results), 0);
    EXPECT_EQ(ParseGoogleResults(QStringLiteral("<h3 class=r>"), results), 0);
    EXPECT_EQ(results.Count(), 0);
}

TEST(GoogleAds, WrapAdLine)
{
    // 40 characters, the 35th a letter, the last blank before it at position 28.
    const QString text = QStringLiteral("abcdefghij abcdefghij abcdef ghijklmnopqrstu");
    ASSERT_EQ(text.size(), 44);
    // 41 characters. The 35th is "m", a letter, and the last blank before it is the 29th
    // character, so the line breaks before that blank and the blank starts the second line.
    EXPECT_EQ(WrapAdLine(QStringLiteral("abcdefghijabcdefghij abcdefg hijklmnopqrs")),
        QStringLiteral("abcdefghijabcdefghij abcdefg\n hijklmnopqrs"));
    // The 35th character is a blank: split at 35.
    EXPECT_EQ(WrapAdLine(QStringLiteral("abcdefghijabcdefghijabcdefghijabcd efgh")),
        QStringLiteral("abcdefghijabcdefghijabcdefghijabcd \nefgh"));
    // The last blank stands before 25: split at 35 inside the word.
    EXPECT_EQ(WrapAdLine(QStringLiteral("abcdefghij abcdefghijabcdefghijabcdefghij")),
        QStringLiteral("abcdefghij abcdefghijabcdefghijabcd\nefghij"));
    // Lines of 35 characters or fewer are returned unchanged.
    EXPECT_EQ(WrapAdLine(QStringLiteral("short text")), QStringLiteral("short text"));
    EXPECT_EQ(WrapAdLine(QString(35, QLatin1Char('x'))), QString(35, QLatin1Char('x')));
}

// Expected ads as parallel lists: display URLs, landing URLs, titles and texts, one entry per ad.
struct AdCase
{
    const char *name;
    const char *page;
    QStringList display;
    QStringList landing;
    QStringList titles;
    QStringList texts;
};

TEST(GoogleAds, Markers)
{
    // The landing URL comes from adurl, lp or q, cut at "&amp;" and percent-decoded (%3F%3D gives
    // "?="). The text is what lies between the link and the cite, with <br> as a newline, and is
    // empty when the cite follows the link directly. The long top text wraps at 35 characters,
    // before the blank that precedes "wide". A missing cite or landing URL is given as "-".
    const AdCase cases[] = {
        { "h2 class r",
            "<h2 class=\"r\"><a href=\"/aclk?sa=l&amp;adurl=http://shop.com/%3Fa%3D1\">Shop <b>"
            "Shoes</b></a> Great deals<br>today <cite>www.shop.com</cite>"
            "<h2 class=\"r\"><a href=\"/aclk?x&amp;q=http://two.com/&amp;source=ads\">Two</a><cite>"
            "two.com</cite>",
            { U("www.shop.com"), U("two.com") },
            { U("http://shop.com/?a=1"), U("http://two.com/") },
            { U("Shop  Shoes"), U("Two") }, // ad titles keep the blanks of their tags
            { U("Great deals\ntoday"), QString() } },
        { "top ads, then the side ads of <a id=an",
            "<div id=tads><a id=pa1 href=\"/aclk?sa=l&amp;adurl=http://top.com/\" onclick=x>Top "
            "Ad</a>"
            "<cite>top.com</cite> The best top ad text in the whole wide world</div>"
            "<a id=an1 href=\"/aclk?sa=l&amp;adurl=http://side.com/\">Side Ad</a><br>Side text"
            "<cite>side.com</cite>",
            { U("top.com"), U("side.com") }, { U("http://top.com/"), U("http://side.com/") },
            { U("Top Ad"), U("Side Ad") },
            { U("The best top ad text in the whole\n wide world"), U("Side text") } },
        { "li class ta, then li h3",
            "<li class=ta><h3><a href=\"/aclk?sa=l&amp;lp=http://ta.com/\" id=x>Ta</a></h3>"
            "<cite>ta.com</cite><h3>next</h3></li>"
            "<ol><li><h3><a href=\"/aclk?&amp;adurl=http://h3.com/\">H3 "
            "Ad</a></h3><div><cite>h3.com"
            "</cite></div><span class=\"ac\">From the span<br>second line</span></li></ol>",
            { U("ta.com"), U("h3.com") }, { U("http://ta.com/"), U("http://h3.com/") },
            { U("Ta"), U("H3 Ad") }, { QString(), U("From the span\nsecond line") } },
        { "no cite, no landing", "<li><h3><a href=\"/aclk\">Only a title</a></h3></li>", { U("-") },
            { U("-") }, { U("Only a title") }, { QString() } },
    };
    for (const AdCase &c : cases) {
        // Names the case in every failure message from this iteration.
        SCOPED_TRACE(c.name);
        AdResults ads;
        const int count = ParseGoogleAds(U(c.page), ads);
        // The count returned equals the number of ads in each list.
        EXPECT_EQ(count, c.display.size());
        EXPECT_EQ(ads.displayUrls, c.display);
        EXPECT_EQ(ads.landingUrls, c.landing);
        EXPECT_EQ(ads.titles, c.titles);
        EXPECT_EQ(ads.texts, c.texts);
    }
}

TEST(GoogleAds, LandingUrlEnds)
{
    // Reused across three calls. Each expectation sees exactly one URL, so every parse replaces
    // the previous one.
    AdResults ads;
    // A double quote and blank before the first ">" ends the landing URL.
    ParseGoogleAds(
        U("<li><h3><a href=\"/aclk?&amp;adurl=http://a.com/x\" id=y>T</a></h3></li>"), ads);
    EXPECT_EQ(ads.landingUrls, QStringList { U("http://a.com/x") });
    // Otherwise "&amp;source=" or "\">", whichever comes first.
    ParseGoogleAds(
        U("<li><h3><a href=\"/aclk?&amp;adurl=http://b.com/y&amp;source=z\">T</a></h3>"), ads);
    EXPECT_EQ(ads.landingUrls, QStringList { U("http://b.com/y") });
    // "%2B" is decoded to "+".
    ParseGoogleAds(U("<li><h3><a href=\"/aclk?&amp;adurl=http://c.com/%2Bz\">T</a></h3>"), ads);
    EXPECT_EQ(ads.landingUrls, QStringList { U("http://c.com/+z") });
}

TEST(GoogleAds, OlderLayout)
{
    // Older /pagead/iclk links. The top ad's text is 30 characters up to "long", and its 35th
    // character is inside "enough", so the text wraps before the blank at 31.
    const QString page
        = U("<div id=tpa1><a id=\"pa1\" href=\"/pagead/iclk?sa=l&amp;adurl=http://old-top.com/\" "
            "class=x>Old Top Ad</a> <font color=green>old-top.com</font> An older top advert text, "
            "long "
            "enough to wrap</div>"
            "<table><tr><td>Sponsored Links<br><br><a "
            "href=\"/pagead/iclk?sa=l&amp;adurl=http://side.com/"
            "\">Side One</a><br>Side text one<br><font color=\"green\">side.com</font><br><br>"
            "<a href=\"/pagead/iclk?sa=l&amp;adurl=http://side2.com/\">Side Two</a><br>Second<br>"
            "<font color=\"green\">side2.com</font></td></tr></table>");
    AdResults ads;
    // One top ad and two side ads, read in page order.
    ASSERT_EQ(ParseGoogleAds(page, ads), 3);
    EXPECT_EQ(ads.displayUrls,
        (QStringList { U(""), U("side.com"), U("side2.com") })); // the top ad's font is unquoted
    EXPECT_EQ(ads.landingUrls.at(0), U("http://old-top.com/"));
    EXPECT_EQ(ads.titles.at(0), U("Old Top Ad"));
    EXPECT_EQ(ads.texts.at(0), U("An older top advert text, long\n enough to wrap"));
    EXPECT_EQ(ads.titles.at(1), U("Side One"));
    EXPECT_EQ(ads.landingUrls.at(1), U("http://side.com/"));
    EXPECT_EQ(ads.texts.at(1), U("Side text one"));
    EXPECT_EQ(ads.titles.at(2), U("Side Two"));
}

// An empty page and a page with only an organic result marker both give no ads.
TEST(GoogleAds, PagesWithoutAds)
{
    AdResults ads;
    EXPECT_EQ(ParseGoogleAds(QString(), ads), 0);
    EXPECT_EQ(ParseGoogleAds(U("<html><h3 class=r>x</h3></html>"), ads), 0);
    EXPECT_EQ(ads.Count(), 0);
}

} // namespace
