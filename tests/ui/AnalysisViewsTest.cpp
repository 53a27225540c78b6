/*
 * Checks the statistics and advertisers grids against the analysis core. Each view is bound to a
 * document, result pages for one keyword are stored into it, and the rows a screen reader would
 * read are compared with BuildSerpStatisticsView and BuildAdGridRows over the same results. The
 * grids' copy commands, context menus and add-sites signal are checked through the clipboard and a
 * connected lambda. The fixture installs app settings in a temporary folder before each test and
 * removes them after.
 */
#include "analysis/AdvertiserGrid.h"
#include "analysis/SerpStatistics.h"
#include "analysis/SyntheticPages.h"
#include "app/KovitaDoc.h"
#include "engines/StoredPage.h"
#include "lists/ListCommands.h"
#include "lists/MarkupText.h"
#include "settings/SettingsStore.h"
#include "ui/competition/AdwordsView.h"
#include "ui/competition/SERPStatsView.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

const QString kKeyword = QStringLiteral("red shoes");

QString Ad(const char *display, const char *title, const char *text)
{
    return QStringLiteral("<li class=ta><h3><a href=\"/aclk?sa=l&amp;lp=http://%1/\" id=x>%2</a>"
                          "</h3><cite>%1</cite>%3<h3>next</h3></li>")
        .arg(U(display), U(title), U(text));
}

// Views on a document filled from result pages, with settings of their own.
class AnalysisViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Installed per test and removed in TearDown, so no test sees another's settings.
        InstallAppSettings(std::make_unique<CSettingsStore>(m_dir.filePath(U("zv.ini"))));
    }
    void TearDown() override { InstallAppSettings(nullptr); }

    // The keyword is selected first, then the same keyword gets one page from each engine.
    void StorePages(const zvtest::WorkedPages &pages)
    {
        m_doc.SelectKeyword(kKeyword);
        m_doc.StoreKeywordResult(kKeyword, U("Google"), pages.google);
        m_doc.StoreKeywordResult(kKeyword, U("Yahoo"), pages.yahoo);
        m_doc.StoreKeywordResult(kKeyword, U("Bing"), pages.bing);
    }

    // The texts of a grid's rows as a screen reader gets them.
    static QList<QStringList> Texts(const CXTPReportViewEx &grid)
    {
        QList<QStringList> rows;
        // Reads every cell with the accessible-text role, so the comparison covers the text a
        // screen reader gets rather than the display role.
        const CReportGridModel &model = grid.Model();
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c)
                cells.append(model.index(r, c).data(Qt::AccessibleTextRole).toString());
            rows.append(cells);
        }
        return rows;
    }

    QTemporaryDir m_dir;
    CKovitaDoc m_doc;
};

// The rows the statistics view must show for the document, from the core's statistics.
QList<QStringList> ExpectedStatisticsRows(const CKovitaDoc &doc)
{
    QList<QStringList> rows;
    for (const SerpStatisticsRow &row : BuildSerpStatisticsView(doc.SearchResults()).rows) {
        QStringList cells { row.label, row.CountText() };
        // A row without a site gets four empty cells, so every expected row has six cells like the
        // view's.
        if (row.hasSite) {
            cells << row.site << QString::number(row.googleRank) << QString::number(row.yahooRank)
                  << QString::number(row.bingRank);
        } else {
            cells << QString() << QString() << QString() << QString();
        }
        rows.append(cells);
    }
    return rows;
}

} // namespace

TEST_F(AnalysisViews, StatisticsRowsEqualTheCoreStatistics)
{
    CSERPStatsView view;
    EXPECT_EQ(view.accessibleName(), U("Statistics"));
    EXPECT_EQ(view.Model().rowCount(), 0); // no document, no rows

    view.SetDocument(&m_doc);
    ASSERT_EQ(view.Model().rowCount(), 13); // an empty keyword table still shows the labels
    // The last row, index 12, is Total: count zero and empty site and rank cells.
    EXPECT_EQ(Texts(view).at(12), (QStringList { U("Total"), U("0"), {}, {}, {}, {} }));

    StorePages(zvtest::WorkedExamplePages()); // every store updates the views
    const QList<QStringList> rows = Texts(view);
    EXPECT_EQ(rows, ExpectedStatisticsRows(m_doc));
    EXPECT_EQ(rows.at(0).at(2), U("www.alpha.com")); // ranked by all three engines
    EXPECT_EQ(view.StatisticsText(), BuildSerpStatisticsView(m_doc.SearchResults()).text);

    // "Copy All Rows" gives the statistics text, "Copy Selected Rows" the row.
    ASSERT_TRUE(view.executeCommand(1454));
    EXPECT_EQ(QApplication::clipboard()->text(), view.StatisticsText());
    view.selectRow(12);
    ASSERT_TRUE(view.executeCommand(1455));
    // Copying the Total row gives label, count and four empty cells joined by commas and ended by
    // CR LF; the count is the site table's row count.
    EXPECT_EQ(QApplication::clipboard()->text(),
        QStringLiteral("Total,%1,,,,\r\n").arg(m_doc.SearchResults().SiteTable().GetRowCount()));

    // A notice about one site-analyzer row leaves the grid (and its selection) alone.
    m_doc.UpdateAllViews(nullptr, 0, CKovitaDoc::kSiteRowHint);
    // The hint concerns one site-analyzer row, so row 12 must still be the only selected row.
    EXPECT_EQ(view.SelectedRows(), QList<int> { 12 });
}

TEST_F(AnalysisViews, StatisticsOfStoredRealPages)
{
    // Skips, or fails when CI is set, if the shared folder is absent.
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    const struct
    {
        const char *engine;
        const char *file;
    } pages[] = {
        { "Google", "google_2014-02_en_hotel_num50_ads.html" },
        { "Yahoo", "yahoo_2012-05_inbody.html" },
        { "Bing", "bing_2011-08_link.html" },
    };
    CSERPStatsView view;
    view.SetDocument(&m_doc);
    m_doc.SelectKeyword(U("hotel"));
    for (const auto &page : pages) {
        QString text, error;
        ASSERT_TRUE(ReadStoredPage(zvtest::SharedFixturePath(U(page.file)), &text, &error))
            << error.toStdString();
        // All three pages go to the same keyword, so the statistics combine the engines.
        m_doc.StoreKeywordResult(U("hotel"), U(page.engine), text);
    }
    // At least one site must be found, or two empty tables would match and prove nothing.
    ASSERT_GT(m_doc.SearchResults().SiteTable().GetRowCount(), 0);
    EXPECT_EQ(Texts(view), ExpectedStatisticsRows(m_doc));
}

TEST_F(AnalysisViews, AdvertisersGridShowsStatusAndRanks)
{
    CAdwordsView view;
    EXPECT_EQ(view.accessibleName(), U("Advertisers (View B)"));
    view.SetDocument(&m_doc);
    // Three ads: a host ranked 1, 1 and 2 by the worked pages, one ranked fifth in the middle rank
    // column only, and one ranked nowhere.
    const QString ads = Ad("www.alpha.com", "Alpha &amp; Co", "Red shoes")
        + Ad("y5.example.org", "Five", "Yahoo fifth") + Ad("nowhere.example", "None", "Text");
    StorePages(zvtest::WorkedExamplePages(ads));

    const QList<AdGridRow> expected = BuildAdGridRows(m_doc.SearchResults());
    ASSERT_EQ(expected.size(), 3);
    ASSERT_EQ(view.Model().rowCount(), 3);
    const QList<QStringList> rows = Texts(view);
    // The entity &amp; shows as &, title and text are joined by a line feed, and the last cell is
    // the landing URL that Ad builds.
    EXPECT_EQ(rows.at(0),
        (QStringList { U("1"), AdStatusMeaning(kImageStatusGoogleTop10), U("Alpha & Co\nRed shoes"),
            U("www.alpha.com"), U("1"), U("1"), U("2"), U("http://www.alpha.com/") }));
    EXPECT_EQ(rows.at(1).at(1), AdStatusMeaning(kImageStatusOtherTop10));
    EXPECT_EQ(rows.at(1).mid(4, 3), (QStringList { U("-"), U("5"), U("-") }));
    // An ad whose host has no rank gets no status text and a dash in every rank column.
    EXPECT_EQ(rows.at(2).at(1), QString()); // no mark
    EXPECT_EQ(rows.at(2).mid(4, 3), (QStringList { U("-"), U("-"), U("-") }));
    EXPECT_EQ(
        view.Model().index(0, 2).data(Qt::ToolTipRole).toString(), U("Alpha & Co\nRed shoes"));
    EXPECT_EQ(view.Model().index(0, 4).data(Qt::ToolTipRole).toString(), U("Google Rank"));
}

TEST_F(AnalysisViews, AdvertisersMenuCommands)
{
    CAdwordsView view;
    view.SetDocument(&m_doc);
    StorePages(zvtest::WorkedExamplePages(Ad("www.alpha.com", "Alpha", "Line one")
        + Ad("shop.example", "Shop, &quot;best&quot;", "Buy now")));
    ASSERT_EQ(view.Model().rowCount(), 2);

    // With both rows selected the open-URL commands are off while copying titles stays on;
    // selecting one row turns opening on.
    view.selectAll();
    EXPECT_FALSE(view.IsMenuCommandEnabled(CGoogleAdsView::kOpenDisplayUrl));
    EXPECT_FALSE(view.IsMenuCommandEnabled(CGoogleAdsView::kOpenLandingUrl));
    EXPECT_TRUE(view.IsMenuCommandEnabled(CGoogleAdsView::kCopySelectedTitles));
    view.selectRow(1);
    EXPECT_TRUE(view.IsMenuCommandEnabled(CGoogleAdsView::kOpenDisplayUrl));

    // Every copied list ends each item with CR LF, and &quot; in a title is copied as a plain
    // quote.
    const struct
    {
        int command;
        const char *clipboard;
    } copies[] = {
        { CGoogleAdsView::kCopyAllTitles, "Alpha\r\nShop, \"best\"\r\n" },
        { CGoogleAdsView::kCopyAllAdTexts, "Line one\r\nBuy now\r\n" },
        { CGoogleAdsView::kCopySelectedTitles, "Shop, \"best\"\r\n" },
        { CGoogleAdsView::kCopyAllDisplayUrls, "www.alpha.com\r\nshop.example\r\n" },
        { CGoogleAdsView::kCopySelectedLandingUrls, "http://shop.example/\r\n" },
    };
    for (const auto &copy : copies) {
        QApplication::clipboard()->clear();
        EXPECT_TRUE(view.RunMenuCommand(copy.command)) << copy.command;
        EXPECT_EQ(QApplication::clipboard()->text(), U(copy.clipboard)) << copy.command;
    }

    QList<QStringList> added;
    // The add command emits one signal carrying a URL for each selected row; these have no
    // trailing slash, unlike the grid's landing column.
    QObject::connect(&view, &CGoogleAdsView::AddToSiteAnalyzer,
        [&added](const QStringList &urls) { added.append(urls); });
    view.selectAll();
    ASSERT_TRUE(view.RunMenuCommand(CGoogleAdsView::kAddToSiteAnalyzer));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first(), (QStringList { U("http://www.alpha.com"), U("http://shop.example") }));

    // Without a document the grid is empty and offers nothing.
    view.SetDocument(nullptr);
    EXPECT_EQ(view.Model().rowCount(), 0);
    EXPECT_FALSE(view.RunMenuCommand(CGoogleAdsView::kCopyAllRows));
}

// The context menu of the advertisers grid is built from its table and runs through the grid's
// own commands: with rows and one selected row every item is offered, the Excel exports too; the
// grid's Select All (from the ribbon, sharing the list command's number) selects every row.
TEST_F(AnalysisViews, AdvertisersContextMenuOffersEveryCommandOfTheGrid)
{
    CAdwordsView view;
    view.SetDocument(&m_doc);
    StorePages(zvtest::WorkedExamplePages(
        Ad("www.alpha.com", "Alpha", "Line one") + Ad("shop.example", "Shop", "Buy now")));
    ASSERT_EQ(view.Model().rowCount(), 2);
    view.selectRow(0);

    QMenu menu;
    // The menu is built from the view's command table and asks the same view which items are
    // enabled.
    FillCommandMenu(&menu, view.ContextMenu(), view);
    QStringList disabled;
    int commands = 0;
    // Walks submenus recursively, counting every action that is neither a submenu nor a separator
    // and collecting the texts of disabled ones.
    const std::function<void(QMenu *)> visit = [&](QMenu *m) {
        for (QAction *action : m->actions()) {
            if (action->menu()) {
                visit(action->menu());
            } else if (!action->isSeparator()) {
                ++commands;
                if (!action->isEnabled())
                    disabled.append(action->text());
            }
        }
    };
    visit(&menu);
    // 17 commands in all, every one enabled with two rows and one of them selected.
    EXPECT_EQ(commands, 17);
    EXPECT_TRUE(disabled.isEmpty()) << disabled.join(QStringLiteral(", ")).toStdString();

    ASSERT_TRUE(view.executeCommand(listcmd::SelectAll));
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2);
}

// The statistics view's menu copies through the view's commands: the statistics text for all
// rows, the selected rows once a row is selected.
TEST_F(AnalysisViews, StatisticsContextMenuCopiesTheStatistics)
{
    CSERPStatsView view;
    view.SetDocument(&m_doc);
    // Rebuilds the menu on each call, so the enabled items follow the current selection.
    const auto enabledTexts = [&view] {
        QMenu menu;
        FillCommandMenu(&menu, view.ContextMenu(), view);
        QStringList texts;
        for (QAction *action : menu.actions())
            if (action->isEnabled())
                texts.append(action->text());
        return texts;
    };
    StorePages(zvtest::WorkedExamplePages());
    ASSERT_GT(view.Model().rowCount(), 0);
    // Without a selection only the copy of all rows is offered.
    EXPECT_EQ(enabledTexts(), QStringList { U("Copy All Rows") });
    view.selectRow(0);
    EXPECT_EQ(enabledTexts(), (QStringList { U("Copy Selected Rows"), U("Copy All Rows") }));

    QMenu menu;
    FillCommandMenu(&menu, view.ContextMenu(), view);
    // The clipboard is cleared first, so any text found afterwards came from the triggered menu
    // action.
    QApplication::clipboard()->clear();
    menu.actions().at(1)->trigger();
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
}
