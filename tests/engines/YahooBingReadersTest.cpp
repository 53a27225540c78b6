#include "engines/YahooBingReaders.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString YahooItem(const QString &title, const QString &snippet, const QString &display)
{
    return QStringLiteral(
        "<li><div class=\"res\"><div><h3><a href=\"http://r.yahoo.com/x\">%1</a></h3>"
        "</div><div class=\"abstr\">%2</div><span class=url>%3</span></div></li>")
        .arg(title, snippet, display);
}

TEST(YahooResults, BothHeadingsAnyCase)
{
    const QString items
        = YahooItem(QStringLiteral("First <b>Title</b>!"), QStringLiteral("A snippet &amp; more."),
              QStringLiteral("www.<b>first</b>.com/a b"))
        + YahooItem(
            QStringLiteral("Secure"), QStringLiteral("s"), QStringLiteral("https://secure.com/"));
    for (const QString &heading :
        { QStringLiteral("<h2>Web Results</h2>"), QStringLiteral("<H2>search results</H2>") }) {
        SearchResults results;
        results.Append(QStringLiteral("kept"), QStringLiteral("kept"), QStringLiteral("kept"));
        ASSERT_EQ(ParseYahooResults(QStringLiteral("<html>") + heading + QStringLiteral("<ol>")
                          + items + QStringLiteral("</ol>"),
                      results),
            2);
        ASSERT_EQ(results.Count(), 3); // appended to what was there
        EXPECT_EQ(results.urls.at(1), QStringLiteral("http://www.first.com/ab"));
        EXPECT_EQ(results.titles.at(1), QStringLiteral("First Title"));
        EXPECT_EQ(results.snippets.at(1), QStringLiteral("A snippet more"));
        EXPECT_EQ(results.urls.at(2), QStringLiteral("https://secure.com/"));
    }
}

TEST(YahooResults, ItemsWithoutTheirMarkersAreSkipped)
{
    const QString page
        = QStringLiteral("<h2>Web Results</h2>"
                         "<li id=a>no div end</li>"
                         "<li id=b><div>T</div>only one div, no span</li>"
                         "<li id=c><div>Title</div><span>d.com</span></li>"
                         "<li id=d><div>Title</div>Snip</div><span>e.com</span></li>");
    SearchResults results;
    ASSERT_EQ(ParseYahooResults(page, results), 2);
    EXPECT_EQ(results.urls,
        (QStringList { QStringLiteral("http://d.com"), QStringLiteral("http://e.com") }));
    EXPECT_EQ(results.snippets.at(0), QString());
    EXPECT_EQ(results.snippets.at(1), QStringLiteral("Snip"));
}

TEST(YahooResults, PagesWithoutResults)
{
    SearchResults results;
    EXPECT_EQ(ParseYahooResults(QString(), results), 0);
    EXPECT_EQ(
        ParseYahooResults(
            YahooItem(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c.com")), results),
        0);
    EXPECT_EQ(
        ParseYahooResults(QStringLiteral("<h2>Web Results</h2><li id=x><div>open"), results), 0);
    EXPECT_EQ(results.Count(), 0);
}

QString RssFeed(int items)
{
    QString feed
        = QStringLiteral("<?xml version=\"1.0\"?><rss><channel><title>Bing: shoes</title>");
    for (int i = 1; i <= items; ++i) {
        feed
            += QStringLiteral("<item><title>Shoes &amp; Boots - Shop %1!</title><link>http://shop%1"
                              ".com/</link><description>Buy shoes, boots.</description>"
                              "<pubDate>Mon</pubDate></item>")
                   .arg(i);
    }
    return feed + QStringLiteral("</channel></rss>");
}

TEST(BingResults, RssFeedKeepsPunctuation)
{
    SearchResults results;
    ASSERT_EQ(ParseBingResults(RssFeed(50), results), 50);
    EXPECT_EQ(results.urls.at(49), QStringLiteral("http://shop50.com/"));
    EXPECT_EQ(results.titles.at(0), QStringLiteral("Shoes & Boots - Shop 1!"));
    EXPECT_EQ(results.snippets.at(0), QStringLiteral("Buy shoes, boots."));

    // An item without link or description still takes its rank.
    ASSERT_EQ(ParseBingResults(QStringLiteral("<ITEM><title>T</title></ITEM>"), results), 1);
    EXPECT_EQ(results.urls.last(), QString());
}

QString BingHtmlItem(const QString &title, const QString &cite, const QString &snippet)
{
    return QStringLiteral("<li><h3><a href=\"http://x\">%1</a></h3><div class=\"sb_meta\"><cite>%2"
                          "</cite></div><p>%3</p></li>")
        .arg(title, cite, snippet);
}

TEST(BingResults, HtmlPageWhenTheFeedHasNoItem)
{
    const QString page
        = QStringLiteral(
              "<html><div id=\"results\"><ul class=\"sb_results\"><li><h3><a href=x>First</a>"
              "</h3><div><cite>www.first.com</cite></div><p>One. Translate this page</p></li>")
        + BingHtmlItem(QStringLiteral("Second, title"), QStringLiteral("https://second.com/x"),
            QStringLiteral("Two"))
        + QStringLiteral("<li><h3>Third</h3>no cite, no paragraph end</li>")
        + BingHtmlItem(QStringLiteral("Last"), QStringLiteral("last.com/<b>page</b>"),
            QStringLiteral("Last snippet"))
        + QStringLiteral("</ul></div></html>");
    SearchResults results;
    ASSERT_EQ(ParseBingResults(page, results), 4);
    EXPECT_EQ(results.titles,
        (QStringList { QStringLiteral("First"), QStringLiteral("Second title"),
            QStringLiteral("Third"), QStringLiteral("Last") }));
    EXPECT_EQ(results.urls.at(0), QStringLiteral("http://www.first.com"));
    EXPECT_EQ(results.snippets.at(0), QStringLiteral("One"));
    EXPECT_EQ(results.urls.at(1), QStringLiteral("https://second.com/x"));
    EXPECT_EQ(results.urls.at(2), QStringLiteral("http://"));
    EXPECT_EQ(results.snippets.at(2), QString());
    // The last result, not followed by another marker, is read like the others.
    EXPECT_EQ(results.urls.at(3), QStringLiteral("http://last.com/page"));
    EXPECT_EQ(results.snippets.at(3), QStringLiteral("Last snippet"));
}

TEST(BingResults, TileLayout)
{
    const QString page = QStringLiteral(
        "<div class=\"sb_results\"><div class=\"sb_tlst\"><h3><a>One</a></h3><cite>one.com</cite>"
        "<p>First</p></div><DIV "
        "CLASS=\"SB_TLST\"><H3><a>Two</a></H3><CITE>two.com</CITE><P>2nd</P>");
    SearchResults results;
    ASSERT_EQ(ParseBingResults(page, results), 2);
    EXPECT_EQ(results.urls,
        (QStringList { QStringLiteral("http://one.com"), QStringLiteral("http://two.com") }));
    EXPECT_EQ(results.snippets, (QStringList { QStringLiteral("First"), QStringLiteral("2nd") }));
}

TEST(BingResults, PagesWithoutResults)
{
    SearchResults results;
    EXPECT_EQ(ParseBingResults(QString(), results), 0);
    EXPECT_EQ(
        ParseBingResults(QStringLiteral("<ul class=\"sb_results\">no heading</ul>"), results), 0);
    EXPECT_EQ(ParseBingResults(QStringLiteral("<h3>x</h3> no list"), results), 0);
    EXPECT_EQ(results.Count(), 0);
}

} // namespace
