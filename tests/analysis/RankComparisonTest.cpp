/*
 * Tests the rank comparison model, which holds one list per engine filled from a search result
 * table. The tests cover cell texts, sorting one list, marking rows whose host another engine also
 * lists, and scrolling the other lists when a row is selected, plus the free layout and scroll-row
 * functions. The fixture stores 3 Google, 2 Yahoo and 15 Bing results, then calls FillAll once.
 * Each test then reads or changes that shared state through the model or through one of its lists.
 */
#include "analysis/RankComparison.h"
#include "data/SearchResultTableData.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

QStringList Urls(std::initializer_list<const char *> hosts)
{
    QStringList urls;
    for (const char *host : hosts)
        urls.append(QStringLiteral("http://%1/page").arg(U(host)));
    return urls;
}

class RankComparison : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_results.SetEngineResults(kGoogle, Urls({ "www.shared.com", "only-google.com", "b.org" }),
            { U("Zeta"), U("alpha"), U("Mid") }, { U("s1"), U("s2"), U("s3") });
        m_results.SetEngineResults(
            kYahoo, Urls({ "shared.com", "b.org" }), { U("y1"), U("y2") }, { U("ys1"), U("ys2") });
        QStringList bing;
        for (int i = 0; i < 15; ++i)
            bing.append(QStringLiteral("http://bing%1.net/").arg(i));
        // Only row 12 of Bing shares a host with another engine. Its different case shows that
        // host matching ignores case.
        bing[12] = U("http://WWW.Shared.com/x");
        m_results.SetEngineResults(kBing, bing, QStringList(15, U("t")), QStringList(15, U("s")));
        m_model.FillAll(m_results);
    }

    CSearchResultTableData m_results;
    CSERankComparison m_model;
};

} // namespace

TEST_F(RankComparison, CellTextsAndNumbering)
{
    const CSERankListModel &google = m_model.List(kGoogle);
    EXPECT_EQ(google.Engine(), kGoogle);
    EXPECT_EQ(google.RowCount(), 3);
    // In rank order the "#" cell is the number with a dot. A row just past the end gives "-",
    // while an unknown header or a row far past the end gives an empty string.
    EXPECT_EQ(google.GetCellText(0, U("#")), U("1."));
    EXPECT_EQ(google.GetCellText(2, U("#")), U("3."));
    EXPECT_EQ(google.GetCellText(3, U("#")), U("-"));
    EXPECT_EQ(google.GetCellText(0, U("host name")), U("www.shared.com"));
    EXPECT_EQ(google.GetCellText(1, U("URL")), U("http://only-google.com/page"));
    EXPECT_EQ(google.GetCellText(1, U("Title")), U("alpha"));
    EXPECT_EQ(google.GetCellText(1, U("snippet")), U("s2"));
    EXPECT_EQ(google.GetCellText(1, U("Other")), QString());
    EXPECT_EQ(google.GetCellText(7, U("URL")), QString());
    EXPECT_EQ(m_model.CaptionText(kYahoo), U("Yahoo"));
}

TEST_F(RankComparison, SortingReordersOneListAndHashRestores)
{
    CSERankListModel &google = m_model.List(kGoogle);
    // A descending title sort gives "Zeta", "Mid", "alpha", so the comparison ignores case. By
    // plain code points the lowercase "alpha" would come first.
    EXPECT_EQ(google.SortColumn(U("Title"), false), CSERankListModel::SortAction::Sorted);
    EXPECT_EQ(google.GetCellText(0, U("Title")), U("Zeta"));
    EXPECT_EQ(google.GetCellText(1, U("Title")), U("Mid"));
    EXPECT_EQ(google.GetCellText(2, U("Title")), U("alpha"));
    EXPECT_EQ(google.GetCellText(0, U("Host Name")), U("www.shared.com")); // URLs unchanged
    // Once the list is sorted by another column, the number loses its dot ("2" rather than "2.").
    EXPECT_EQ(google.GetCellText(1, U("#")), U("2"));
    EXPECT_EQ(google.SortHeader(), U("Title"));

    // Sorting by "#" does not reorder in place. It clears the sort header and asks the caller to
    // refill, and FillEngineList then restores rank order with dotted numbers.
    EXPECT_EQ(google.SortColumn(U("#"), true), CSERankListModel::SortAction::RefillRequested);
    EXPECT_EQ(google.SortHeader(), QString());
    m_model.FillEngineList(m_results, kGoogle);
    EXPECT_EQ(google.GetCellText(0, U("Title")), U("Zeta"));
    EXPECT_EQ(google.GetCellText(1, U("Title")), U("alpha"));
    EXPECT_EQ(google.GetCellText(1, U("#")), U("2."));

    CSERankListModel unfilled(U("Google"));
    // A list that was never filled, or a header it does not know, only gets a sort mark.
    EXPECT_EQ(unfilled.SortColumn(U("#"), true), CSERankListModel::SortAction::MarkOnly);
    EXPECT_EQ(google.SortColumn(U("Whatever"), true), CSERankListModel::SortAction::MarkOnly);
}

TEST_F(RankComparison, RowsAreMarkedWhenAnotherEngineListsTheSameHost)
{
    // "www.shared.com" matches Bing's "WWW.Shared.com" but not Yahoo's "shared.com".
    EXPECT_TRUE(m_model.IsRowMarked(kGoogle, 0));
    EXPECT_FALSE(m_model.IsRowMarked(kGoogle, 1));
    EXPECT_TRUE(m_model.IsRowMarked(kGoogle, 2)); // b.org in Yahoo
    EXPECT_FALSE(m_model.IsRowMarked(kYahoo, 0));
    EXPECT_TRUE(m_model.IsRowMarked(kBing, 12));
    // Bing has rows 0 to 14, so row 15 is past the end and is never marked.
    EXPECT_FALSE(m_model.IsRowMarked(kBing, 15));
    EXPECT_EQ(m_model.FindHostInList(kBing, U("www.shared.com")), 12);
    // Engine index 3 is outside the three lists, so the search gives -1.
    EXPECT_EQ(m_model.FindHostInList(3, U("www.shared.com")), -1);
}

TEST_F(RankComparison, MarksAndHostRowsFollowSortedUrls)
{
    EXPECT_TRUE(m_model.IsRowMarked(kGoogle, 0)); // asked once: the marks are kept
    m_model.List(kGoogle).SortColumn(U("URL"), true);
    // b.org, only-google.com, www.shared.com
    EXPECT_TRUE(m_model.IsRowMarked(kGoogle, 0));
    EXPECT_FALSE(m_model.IsRowMarked(kGoogle, 1));
    EXPECT_TRUE(m_model.IsRowMarked(kGoogle, 2));
    EXPECT_EQ(m_model.FindHostInList(kGoogle, U("WWW.SHARED.COM")), 2);

    m_model.List(kYahoo).SortColumn(U("Host Name"), false); // shared.com, b.org
    EXPECT_EQ(m_model.FindHostInList(kYahoo, U("b.org")), 1);
    // Sorting titles leaves the URLs and so the marks as they were.
    m_model.List(kGoogle).SortColumn(U("Title"), true);
    EXPECT_EQ(m_model.FindHostInList(kGoogle, U("b.org")), 0);
    EXPECT_FALSE(m_model.IsRowMarked(kGoogle, 1));
    // An empty host is never found.
    EXPECT_EQ(m_model.FindHostInList(kGoogle, QString()), -1);
}

TEST_F(RankComparison, SelectingScrollsTheOtherListsAndSetsTheIcons)
{
    EXPECT_EQ(m_model.CaptionIcon(kGoogle), kCaptionNoIcon);
    // Selecting several rows, or a row the list does not have, returns false and changes no
    // caption.
    EXPECT_FALSE(m_model.OnResultSelected(kGoogle, { 0, 1 }));
    EXPECT_FALSE(m_model.OnResultSelected(kGoogle, { 5 }));

    ASSERT_TRUE(m_model.OnResultSelected(kGoogle, { 0 }));
    EXPECT_EQ(m_model.CaptionIcon(kGoogle), kCaptionHostFound);
    EXPECT_EQ(m_model.TopRow(kYahoo), 0); // lacks the host: back to the first row
    EXPECT_EQ(m_model.CaptionIcon(kYahoo), kCaptionHostMissing);
    EXPECT_EQ(m_model.TopRow(kBing), 12);
    EXPECT_EQ(m_model.CaptionIcon(kBing), kCaptionHostFound);

    // A refill resets the captions.
    m_model.FillEngineList(m_results, kYahoo);
    for (int engine = 0; engine < 3; ++engine)
        EXPECT_EQ(m_model.CaptionIcon(engine), kCaptionNoIcon);
}

// Each case gives the window size with the expected x and width of each third. A 900 or 901 wide
// window gives x 0, 301, 601 and widths 300, 299, 299. The captions are always 24 high at the top,
// and the lists start below them with their height clamped at zero.
TEST(RankComparisonLayout, ThirdsOfTheWidthBelowTheCaptions)
{
    const struct
    {
        int width, height;
        std::array<int, 3> x, w;
    } cases[] = {
        { 900, 600, { 0, 301, 601 }, { 300, 299, 299 } },
        { 901, 600, { 0, 301, 601 }, { 300, 299, 299 } },
        { 302, 100, { 0, 101, 201 }, { 100, 99, 99 } },
        { 0, 10, { 0, 1, 1 }, { 0, 0, 0 } },
    };
    for (const auto &c : cases) {
        const RankComparisonLayout layout = LayOutRankComparison(c.width, c.height);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << c.width << " list " << i);
            EXPECT_EQ(layout.lists[i].x(), c.x[i]);
            EXPECT_EQ(layout.lists[i].width(), c.w[i]);
            EXPECT_EQ(layout.captions[i].x(), c.x[i]);
            EXPECT_EQ(layout.captions[i].width(), c.w[i]);
            EXPECT_EQ(layout.captions[i].top(), 0);
            EXPECT_EQ(layout.captions[i].height(), 24);
            EXPECT_EQ(layout.lists[i].top(), 24);
            EXPECT_EQ(layout.lists[i].height(), qMax(0, c.height - 24));
        }
    }
}

// Per the cases, the result is found minus top when the host is found (12 and 4 give 8). When the
// host is missing it is minus top, which scrolls back to row 0 (-1 and 7 give -7).
TEST(RankComparisonLayout, ScrollRowsBringTheHostToTheTop)
{
    const struct
    {
        int found, top, rows;
    } cases[] = {
        { 12, 4, 8 }, // host further down: scroll forward
        { 2, 6, -4 }, // host above the top row: scroll back
        { 5, 5, 0 },
        { -1, 7, -7 }, // host missing: back to the first row
        { -1, 0, 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(RankScrollRows(c.found, c.top), c.rows) << c.found << " " << c.top;
}
