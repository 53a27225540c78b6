/*
 * Tests the advertiser grid's helpers: the status-image rule and rank numbering, the rows built
 * from the ad table and the engines' result hosts, the cutting of long texts, the title markup,
 * the title-or-text copy and the site-analyzer URL. ResultsWith and AddAd build a
 * CSearchResultTableData by hand, so no page is parsed here. Engine positions passed in are
 * zero-based, with -1 meaning absent.
 */
#include "analysis/AdvertiserGrid.h"
#include "data/SearchResultTableData.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Result URLs of `count` filler hosts with `host` placed at `index` (none when negative).
QStringList ResultsWith(int count, int index, const char *host)
{
    QStringList urls;
    for (int i = 0; i < count; ++i)
        urls.append(QStringLiteral("http://filler%1.example/").arg(i));
    if (index >= 0)
        urls[index] = QStringLiteral("http://%1/landing").arg(U(host));
    return urls;
}

// Each call appends one row at the ad table's current row count, so ads keep the order they are
// added, and BuildAdGridRows numbers them in that order.
void AddAd(CSearchResultTableData &results, const QString &display, const QString &title,
    const QString &snippet, const QString &landing = U("http://landing.example/"))
{
    CGenericTableData &ads = results.AdTable();
    const int row = ads.GetRowCount();
    ads.SetText(row, U("Display URL"), display);
    ads.SetText(row, U("Landing URL"), landing);
    ads.SetText(row, U("Title"), title);
    ads.SetText(row, U("Snippet"), snippet);
}

} // namespace

TEST(AdvertiserGrid, StatusImageRule)
{
    struct Case
    {
        int google, yahoo, bing;
        int image;
    };
    // A position below 10 on Google wins over everything else. Otherwise, any other engine below
    // 10 gives Other Top 10, any position at all gives Further Down, and three -1 values give no
    // image.
    const Case cases[] = {
        { -1, -1, -1, kImageNone },
        { 0, -1, -1, kImageStatusGoogleTop10 },
        { 9, 0, 0, kImageStatusGoogleTop10 },
        { 10, 3, -1, kImageStatusOtherTop10 },
        { -1, -1, 9, kImageStatusOtherTop10 },
        { 10, -1, -1, kImageStatusFurtherDown },
        { -1, 10, 99, kImageStatusFurtherDown },
        { -1, -1, 11, kImageStatusFurtherDown },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AdStatusImage(c.google, c.yahoo, c.bing), c.image)
            << c.google << " " << c.yahoo << " " << c.bing;
    }
}

TEST(AdvertiserGrid, RankValuesAndTexts)
{
    // A zero-based position becomes a one-based rank: 0 gives 1 and 11 gives 12, while -1 maps to
    // kAdNoRank, which is shown as "-".
    EXPECT_EQ(AdRankValue(-1), kAdNoRank);
    EXPECT_EQ(AdRankValue(0), 1);
    EXPECT_EQ(AdRankValue(11), 12);
    EXPECT_EQ(AdRankText(kAdNoRank), U("-"));
    EXPECT_EQ(AdRankText(3), U("3"));
}

TEST(AdvertiserGrid, RowsFromTheAdTableAndTheResultHosts)
{
    CSearchResultTableData results;
    results.SetEngineResults(kGoogle, ResultsWith(20, 2, "www.third.com"), {}, {});
    results.SetEngineResults(kYahoo, ResultsWith(20, -1, ""), {}, {});
    results.SetEngineResults(kBing, ResultsWith(20, 11, "Twelfth.NET"), {}, {});
    AddAd(results, U("www.Third.com/offer"), U("Third"), U("line one\nline two"));
    AddAd(results, U("twelfth.net"), U("Twelfth"), U("text"));
    AddAd(results, U("nowhere.org"), U("Nowhere"), U("text"));
    // Even an ad without a display URL still gets a row, with rank-less cells and no image.
    AddAd(results, QString(), U("No display URL"), U("text"));

    const QList<AdGridRow> rows = BuildAdGridRows(results);
    ASSERT_EQ(rows.size(), 4);

    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].statusImage, kImageStatusGoogleTop10);
    EXPECT_EQ(rows[0].ranks, (std::array<int, 3> { 3, kAdNoRank, kAdNoRank }));
    // The tooltip is the title and the snippet joined by a newline, and the snippet's own newlines
    // are kept.
    EXPECT_EQ(rows[0].titleTooltip, U("Third\nline one\nline two"));
    EXPECT_EQ(rows[0].displayUrl, U("www.Third.com/offer"));

    EXPECT_EQ(rows[1].statusImage, kImageStatusFurtherDown);
    EXPECT_EQ(rows[1].ranks, (std::array<int, 3> { kAdNoRank, kAdNoRank, 12 }));

    for (int r : { 2, 3 }) {
        EXPECT_EQ(rows[r].number, r + 1);
        EXPECT_EQ(rows[r].statusImage, kImageNone);
        EXPECT_EQ(rows[r].ranks, (std::array<int, 3> { kAdNoRank, kAdNoRank, kAdNoRank }));
    }
}

TEST(AdvertiserGrid, LongTextsAreCutButTheMarkupKeepsThemWhole)
{
    CSearchResultTableData results;
    // The 300-character title is cut to 255 characters in the cell and at the start of the
    // tooltip. The 256-character title stays whole.
    const QString title300(300, QLatin1Char('t'));
    const QString title256(256, QLatin1Char('u'));
    AddAd(results, U("a.com"), title300, U("text"));
    AddAd(results, U("b.com"), title256, U("text"));

    const QList<AdGridRow> rows = BuildAdGridRows(results);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].title.size(), 255);
    EXPECT_TRUE(rows[0].titleTooltip.startsWith(QString(255, QLatin1Char('t')) + U("\n")));
    EXPECT_TRUE(rows[0].titleMarkup.contains(title300));
    EXPECT_EQ(rows[1].title, title256); // only texts longer than 256 are cut
}

TEST(AdvertiserGrid, TitleMarkup)
{
    // The markup escapes &, < and >, and turns each snippet newline into LineBreak. An empty
    // snippet still leaves the one LineBreak after the bold title.
    EXPECT_EQ(AdTitleMarkup(U("Tom & Jerry"), U("one\ntwo")),
        U("<StackPanel VerticalAlignment='Top' HorizontalAlignment='Left'><TextBlock><Bold>Tom "
          "&amp; Jerry</Bold><LineBreak/>one<LineBreak/>two</TextBlock></StackPanel>"));
    // Angle brackets of a page's text cannot open markup of their own.
    EXPECT_EQ(AdTitleMarkup(U("<b>x</b>"), QString()),
        U("<StackPanel VerticalAlignment='Top' "
          "HorizontalAlignment='Left'><TextBlock><Bold>&lt;b&gt;"
          "x&lt;/b&gt;</Bold><LineBreak/></TextBlock></StackPanel>"));
}

TEST(AdvertiserGrid, TitlesAndTextsFromPlainCells)
{
    // In each cell, the first line, trimmed, is the title and the rest is the text. A one-line
    // cell gives its title in both modes, and a blank cell gives an empty entry. Every entry ends
    // in CRLF, and an empty list gives an empty string.
    const QStringList cells { U("  Title \"one\" \nText one\nmore"), U("Only title"), U("  \n  ") };
    EXPECT_EQ(AdTitlesOrTextsText(cells, true), U("Title \"one\"\r\nOnly title\r\n\r\n"));
    EXPECT_EQ(AdTitlesOrTextsText(cells, false), U("Text one\nmore\r\nOnly title\r\n\r\n"));
    EXPECT_EQ(AdTitlesOrTextsText({}, true), QString());
}

TEST(AdvertiserGrid, SiteAnalyzerUrls)
{
    const struct
    {
        const char *display;
        const char *url;
    } cases[] = {
        { "  www.example.com/offer ", "http://www.example.com/offer" },
        { "HTTPS://secure.example.com", "HTTPS://secure.example.com" },
        { "http://plain.example.com", "http://plain.example.com" },
        { "   ", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(AdSiteAnalyzerUrl(U(c.display)), U(c.url)) << c.display;
}
