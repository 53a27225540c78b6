/*
 * Tests the three-list rank comparison view. The fixture stores one keyword's synthetic result
 * pages for Google, Yahoo and Bing in a document whose settings live in a temporary file, then
 * shows the view at 900 by 400. The tests check each list's name, caption and place; which rows
 * count as special because another engine lists the same host; how selecting a row scrolls the
 * other lists and sets the caption icons; sorting within one list; and the open-in-browser
 * command. The helpers read cells by column header and find the top visible row.
 */
#include "analysis/RankComparison.h"
#include "analysis/SyntheticPages.h"
#include "app/KovitaDoc.h"
#include "settings/SettingsStore.h"
#include "support/GuiTestBrowser.h"
#include "ui/competition/SERankCmpView.h"
#include "ui/competition/SERankListCtrl.h"
#include "ui/models/GenericTableModel.h"
#include "ui/widgets/CaptionBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class RankComparisonView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings file path comes from this folder, so the test stops here if the folder
        // could not be made.
        ASSERT_TRUE(m_dir.isValid());
        // TearDown releases the view before it removes these settings, the reverse of the order
        // used here.
        InstallAppSettings(std::make_unique<CSettingsStore>(m_dir.filePath(U("zv.ini"))));
        const QString keyword = U("red shoes");
        const zvtest::WorkedPages pages = zvtest::WorkedExamplePages();
        m_doc.SelectKeyword(keyword);
        m_doc.StoreKeywordResult(keyword, U("Google"), pages.google);
        m_doc.StoreKeywordResult(keyword, U("Yahoo"), pages.yahoo);
        m_doc.StoreKeywordResult(keyword, U("Bing"), pages.bing);
        // The view is made only after all three engines' results are stored.
        m_view = std::make_unique<CSERankCmpView>();
        m_view->resize(900, 400);
        m_view->SetDocument(&m_doc);
        m_view->show();
        // Lets the show and layout events run, so the geometry checks see the final sizes.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_view.reset();
        InstallAppSettings(nullptr);
    }

    // Finds the column by its header text, so the lookup still works after ApplyColumnSpec changes
    // the columns.
    QString Cell(int engine, int row, const char *column) const
    {
        CSERankListCtrl *list = m_view->List(engine);
        return list->ListModel()->CellText(row, list->FindColumn(U(column)));
    }
    // rowAt(0) is the row at the top of the viewport, so it shows how far a list is scrolled.
    int TopRow(int engine) const { return m_view->List(engine)->rowAt(0); }
    void Select(int engine, int row)
    {
        m_view->List(engine)->SelectRow(row);
        // Runs the events so the other lists' scrolling and caption icons are in place before the
        // test checks them.
        QApplication::processEvents();
    }

    QTemporaryDir m_dir;
    CKovitaDoc m_doc;
    std::unique_ptr<CSERankCmpView> m_view;
};

} // namespace

TEST_F(RankComparisonView, ListsCaptionsAndLayout)
{
    const char *names[] = { "Google", "Yahoo", "Bing" };
    // The 900 pixels are split three ways with a one-pixel gap: 0..299, 301..599 and 601..899.
    // Each caption is 24 high and its list fills the other 376.
    const int x[] = { 0, 301, 601 };
    const int width[] = { 300, 299, 299 };
    for (int engine = 0; engine < 3; ++engine) {
        SCOPED_TRACE(names[engine]);
        CSERankListCtrl *list = m_view->List(engine);
        EXPECT_EQ(list->accessibleName(), U(names[engine]));
        EXPECT_EQ(list->ProfileSection(), U(names[engine]));
        EXPECT_EQ(m_view->Caption(engine)->Text(), U(names[engine]));
        EXPECT_FALSE(m_view->Caption(engine)->HasIcon());
        EXPECT_EQ(list->geometry(), QRect(x[engine], 24, width[engine], 376));
        EXPECT_EQ(m_view->Caption(engine)->geometry(), QRect(x[engine], 0, width[engine], 24));
        // Each engine's synthetic page gives 100 rows.
        EXPECT_EQ(list->RowCount(), 100);
        EXPECT_EQ(list->HeaderTexts(), (QStringList { U("#"), U("Host Name") }));
    }
    EXPECT_EQ(Cell(kGoogle, 0, "#"), U("1."));
    EXPECT_EQ(Cell(kGoogle, 2, "Host Name"), U("beta-shoes.net"));
}

TEST_F(RankComparisonView, RowsOfHostsOtherEnginesListAreSpecial)
{
    const struct
    {
        int engine, row;
        bool special;
    } cases[] = {
        { kGoogle, 0, true }, // www.alpha.com: Yahoo row 0, Bing row 1
        { kGoogle, 2, true }, // beta-shoes.net: Yahoo has BETA-shoes.net
        { kGoogle, 5, false }, // a filler of Google alone
        { kYahoo, 2, false }, // alpha.com without "www." matches no other list
        { kBing, 2, true },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(m_view->List(c.engine)->ListModel()->IsSpecialRow(c.row), c.special)
            << c.engine << " " << c.row;
    }
}

TEST_F(RankComparisonView, SelectingScrollsTheOtherListsAndSetsTheCaptionIcons)
{
    // Bing is scrolled down first, so its top row being 0 later proves that the selection scrolled
    // it back.
    m_view->List(kBing)->scrollToBottom();
    QApplication::processEvents();
    ASSERT_GT(TopRow(kBing), 0);

    Select(kGoogle, 2); // beta-shoes.net: Yahoo row 1, Bing row 0
    EXPECT_EQ(TopRow(kYahoo), 1);
    EXPECT_EQ(TopRow(kBing), 0);
    for (int engine = 0; engine < 3; ++engine)
        EXPECT_EQ(m_view->Comparison().CaptionIcon(engine), kCaptionHostFound) << engine;
    EXPECT_TRUE(m_view->Caption(kYahoo)->HasIcon());
    EXPECT_EQ(m_view->List(kYahoo)->SelectedRows(), QList<int>()); // selection stays its own

    Select(kYahoo, 30); // a Yahoo filler: the others go back to their first row
    EXPECT_EQ(TopRow(kGoogle), 0);
    EXPECT_EQ(m_view->Comparison().CaptionIcon(kGoogle), kCaptionHostMissing);
    EXPECT_EQ(m_view->Comparison().CaptionIcon(kBing), kCaptionHostMissing);
    EXPECT_EQ(m_view->Comparison().CaptionIcon(kYahoo), kCaptionHostFound);
    EXPECT_TRUE(m_view->Caption(kBing)->accessibleName().startsWith(U("Bing: ")));

    // A new update refills the lists and clears the icons.
    m_doc.UpdateAllViews();
    // UpdateAllViews should refill every list, so no caption keeps its icon.
    for (int engine = 0; engine < 3; ++engine)
        EXPECT_FALSE(m_view->Caption(engine)->HasIcon()) << engine;
}

TEST_F(RankComparisonView, SortingReordersOneListAndHashRefills)
{
    CSERankListCtrl *google = m_view->List(kGoogle);
    // Adds a Title column to Google's list only, so it can be sorted by title.
    google->ApplyColumnSpec(U("#:w30f,Host Name:w250,Title:w250"));
    // A descending sort by Title puts G99 first, and the rank cell then reads "1" without its dot.
    google->SortColumn(google->FindColumn(U("Title")), false);
    EXPECT_EQ(Cell(kGoogle, 0, "Title"), U("Google Filler G99"));
    EXPECT_EQ(Cell(kGoogle, 0, "Host Name"), U("www.alpha.com")); // the URLs keep their order
    EXPECT_EQ(Cell(kGoogle, 0, "#"), U("1"));
    EXPECT_EQ(m_view->List(kYahoo)->ListModel()->CellText(0, 0), U("1.")); // others untouched

    // Sorting by "#" ascending brings back the first order and the dotted ranks.
    google->SortColumn(google->FindColumn(U("#")), true);
    EXPECT_EQ(Cell(kGoogle, 0, "Title"), U("Alpha Red Shoes"));
    EXPECT_EQ(Cell(kGoogle, 0, "#"), U("1."));
}

TEST_F(RankComparisonView, OpenInBrowserTakesTheResultUrlOfTheSingleSelectedRow)
{
    // The test browser collects every URL it is asked to open, so the list is cleared first.
    zvtest::OpenedUrls().clear();
    CSERankListCtrl *yahoo = m_view->List(kYahoo);
    CCommandState state;

    yahoo->SelectAll();
    // updateCommand returns whether the list handles the command, and the enabled flag says
    // whether it can run now.
    ASSERT_TRUE(yahoo->updateCommand(1453, state));
    EXPECT_FALSE(state.enabled); // two or more rows
    Select(kYahoo, 1); // only "#" and "Host Name" show, the URL is the result's
    ASSERT_TRUE(yahoo->updateCommand(1453, state));
    EXPECT_TRUE(state.enabled);
    yahoo->executeCommand(1453);
    // The URL keeps the capitals stored in the Yahoo result.
    EXPECT_EQ(zvtest::OpenedUrls(), QStringList { U("http://BETA-shoes.net/") });
}
