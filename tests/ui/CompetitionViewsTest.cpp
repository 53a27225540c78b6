/*
 * Tests the competition tab view and its lists against a document whose search-result tables the
 * fixture fills with three rows each. The fixture's view context points at that document, a lookup
 * control and a callback that records what a view writes to the keyword bar. Most tests build a
 * view from the context and call CreateList then OnInitialUpdate to load rows. They then change
 * the document's tables and send notices through UpdateAllViews, checking how the lists refresh,
 * keep their selection, run commands, and write to the clipboard and settings of the
 * ListWidgetTest base.
 */
#include "ListTestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "lists/ListCommands.h"
#include "ui/competition/BaseKeywordList.h"
#include "ui/competition/CompetitionListViews.h"
#include "ui/competition/KovitaView.h"
#include "ui/lists/XTHeaderCtrlEx.h"
#include "ui/models/GenericTableModel.h"
#include "ui/views/CompetitionMenus.h"

#include <QScrollBar>
#include <QTabBar>

using namespace zv;

namespace {

class CompetitionViews : public ListWidgetTest
{
protected:
    void SetUp() override
    {
        ListWidgetTest::SetUp();
        // The base SetUp runs first because Settings() belongs to it and the lookup control is
        // built from those settings.
        m_lookups = std::make_unique<CLookupControl>(Settings());
        m_lookups->SetDocument(&m_document);
        // The context holds plain pointers to m_document and m_lookups, so both must outlive every
        // view a test builds from it.
        m_context.document = &m_document;
        m_context.lookups = m_lookups.get();
        // Views report keyword-bar text through this callback, so tests read m_keywordBar to see
        // what a selection wrote there.
        m_context.setKeywordText = [this](const QString &text) { m_keywordBar = text; };
        CSearchResultTableData &results = m_document.SearchResults();
        // Every table gets rows 0 to 2, so each list starts with three rows; the tests later add a
        // row 3 or insert at the top.
        for (int row = 0; row < 3; ++row) {
            CGenericTableData &sites = results.SiteTable();
            sites.SetText(row, QStringLiteral("Site"), QStringLiteral("site%1.example").arg(row));
            // Strength falls by 30 per row: 100, 70 and 40, which the strength-bar test turns into
            // 25 and 10 bars for rows 0 and 2.
            sites.SetShort(row, QStringLiteral("Strength"), qint16(100 - 30 * row));
            results.UrlTable().SetText(
                row, QStringLiteral("URL"), QStringLiteral("http://u%1.example/p").arg(row));
            results.TitleTable().SetText(
                row, QStringLiteral("Title"), QStringLiteral("T%1").arg(row));
            results.SuggestionTable().SetText(
                row, QStringLiteral("Keyword"), QStringLiteral("red shoes %1").arg(row));
            results.AdTable().SetText(
                row, QStringLiteral("Display URL"), QStringLiteral("ad%1.example").arg(row));
        }
    }

    CKovitaDoc m_document;
    std::unique_ptr<CLookupControl> m_lookups;
    CViewContext m_context;
    QString m_keywordBar;
};

TEST_F(CompetitionViews, NineTabsInOrderWithIconsAndNamedLists)
{
    CKovitaView view(m_context);
    const QStringList titles { QStringLiteral("Competition"), QStringLiteral("Statistics"),
        QStringLiteral("Top Titles"), QStringLiteral("Top URLs"), QStringLiteral("Compare Ranks"),
        QStringLiteral("Advertisers (View A)"), QStringLiteral("Advertisers (View B)"),
        QStringLiteral("Keywords"), QStringLiteral("Rank History") };
    ASSERT_EQ(view.count(), titles.size());
    for (int i = 0; i < view.count(); ++i) {
        EXPECT_EQ(view.tabText(i), titles.at(i));
        EXPECT_FALSE(view.tabIcon(i).isNull()) << i;
    }
    // The list pages are checked by tab index; tabs 1, 4, 6 and 8 are left out of this table. Each
    // accessible name doubles as the settings section name, as "Top Sites View" does in the layout
    // test.
    const struct
    {
        int tab;
        const char *section;
        int rows;
    } lists[] = { { 0, "Top Sites View", 3 }, { 2, "Top Titles View", 3 }, { 3, "Top URL View", 3 },
        { 5, "Top Advertisers View", 3 }, { 7, "Keyword Suggestion View", 3 } };
    for (const auto &list : lists) {
        auto *page = qobject_cast<CListBase *>(view.Page(list.tab));
        ASSERT_NE(page, nullptr) << list.tab;
        EXPECT_EQ(page->accessibleName(), QString::fromUtf8(list.section));
        EXPECT_EQ(page->RowCount(), list.rows);
    }
}

TEST_F(CompetitionViews, StrengthBarsAndDefaultColumns)
{
    CTopSitesView sites(m_context);
    sites.CreateList();
    sites.OnInitialUpdate();
    // All columns but "Site" are fixed: "Site" takes the width the others leave.
    EXPECT_EQ(
        sites.GetColumnSpec(false), QStringLiteral("#,Site,Strength,Google #,Yahoo #,Bing #"));
    EXPECT_TRUE(sites.Header()->AutoSize());
    EXPECT_EQ(sites.Header()->sectionSize(2), 100);
    EXPECT_TRUE(sites.Header()->IsFixedColumn(2));
    // The strength bar is one '|' per 4 points here: strength 100 in row 0 gives 25 bars and
    // strength 40 in row 2 gives 10.
    EXPECT_EQ(sites.ListModel()->CellText(0, 2), QString(25, QLatin1Char('|')));
    EXPECT_EQ(sites.ListModel()->CellText(2, 2), QString(10, QLatin1Char('|')));
    CTopTitlesView titles(m_context);
    titles.CreateList();
    // CreateList alone is enough for the headers; no OnInitialUpdate is needed to read them.
    EXPECT_EQ(titles.HeaderTexts(), (QStringList { QStringLiteral("#"), QStringLiteral("Title") }));
}

TEST_F(CompetitionViews, RefreshOnNoticesButNotOnSiteRowNotices)
{
    CTopURLsView urls(m_context);
    urls.CreateList();
    urls.OnInitialUpdate();
    CKwSuggestionView suggestions(m_context);
    suggestions.CreateList();
    suggestions.OnInitialUpdate();
    // The sort is set before the notices so the full refresh below can be seen to clear it.
    urls.SortColumn(1, true);
    // Row 3 is added to both tables without a notice, so only a later UpdateAllViews can make it
    // appear.
    m_document.SearchResults().UrlTable().SetText(3, QStringLiteral("URL"), QStringLiteral("x"));
    m_document.SearchResults().SuggestionTable().SetText(
        3, QStringLiteral("Keyword"), QStringLiteral("y"));
    // A site-row notice for row 2 refreshes the suggestions to four rows, while the URL list
    // ignores it and stays at three.
    m_document.UpdateAllViews(nullptr, 2, CKovitaDoc::kSiteRowHint);
    EXPECT_EQ(urls.RowCount(), 3);
    EXPECT_EQ(suggestions.RowCount(), 4); // suggestions follow every notice
    m_document.UpdateAllViews();
    EXPECT_EQ(urls.RowCount(), 4);
    EXPECT_EQ(urls.Header()->SortColumn(), -1); // the sort mark is gone
}

TEST_F(CompetitionViews, NoticesKeepTheSelectedRowsWhereverTheyAreNow)
{
    CKwSuggestionView suggestions(m_context);
    suggestions.CreateList();
    suggestions.OnInitialUpdate();
    // Selecting a suggestion writes its keyword to the bar; the bar is then overwritten to stand
    // for user typing.
    suggestions.SelectRow(1);
    EXPECT_EQ(m_keywordBar, QStringLiteral("red shoes 1"));
    m_keywordBar = QStringLiteral("typed by the user");
    // Site lookups send row notices, which the suggestions follow: the row stays selected and
    // the keyword bar keeps what the user typed.
    for (int row = 0; row < 3; ++row)
        m_document.UpdateAllViews(nullptr, row, CKovitaDoc::kSiteRowHint);
    EXPECT_EQ(suggestions.GetSingleSelection(), 1);
    EXPECT_EQ(m_keywordBar, QStringLiteral("typed by the user"));

    // A table rebuilt with other rows: the selected rows are found by their main column.
    CTopURLsView urls(m_context);
    urls.CreateList();
    urls.OnInitialUpdate();
    // URL rows 0 and 2 (u0 and u2) are selected. Inserting "new" at the top shifts them to 1 and
    // 3, and they are found again by their URL text, with the current row following u0 to 1.
    urls.SelectRow(0);
    urls.selectionModel()->select(
        urls.ListModel()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    CGenericTableData &table = m_document.SearchResults().UrlTable();
    table.InsertRowAtTop();
    table.SetText(0, QStringLiteral("URL"), QStringLiteral("http://new.example/"));
    m_document.UpdateAllViews();
    EXPECT_EQ(urls.SelectedRows(), (QList<int> { 1, 3 }));
    EXPECT_EQ(urls.selectionModel()->currentIndex().row(), 1);
    // A selected row that went is left out.
    table.DeleteRow(1);
    m_document.UpdateAllViews();
    EXPECT_EQ(urls.SelectedRows(), QList<int> { 2 });
    // After sorting, the rows shown at the selected places are the ones kept.
    urls.SortColumn(1, false); // u2, u1, new
    ASSERT_EQ(urls.SelectedRows(), QList<int> { 2 });
    m_document.UpdateAllViews();
    EXPECT_EQ(urls.SelectedRows(), QList<int> { 2 });
    EXPECT_EQ(table.GetText(2, QStringLiteral("URL")), QStringLiteral("http://new.example/"));
    // Deleting u2 at row 0 moves "new" up to row 1, and the selection follows it there.
    table.DeleteRow(0);
    m_document.UpdateAllViews();
    EXPECT_EQ(urls.SelectedRows(), QList<int> { 1 });

    // A long list stays scrolled where the user left it, away from the selected row.
    for (int row = table.GetRowCount(); row < 200; ++row)
        table.SetText(row, QStringLiteral("URL"), QStringLiteral("http://r%1.example/").arg(row));
    m_document.UpdateAllViews();
    // The list must be shown and sized so the scroll bar has a range; value 120 lies away from
    // selected row 1, so the check shows the refresh did not scroll to the selection.
    urls.resize(400, 200);
    urls.show();
    urls.SelectRow(1);
    urls.verticalScrollBar()->setValue(120);
    m_document.UpdateAllViews();
    EXPECT_EQ(urls.verticalScrollBar()->value(), 120);
    EXPECT_EQ(urls.SelectedRows(), QList<int> { 1 });
    // A selected row without a key is not kept: it cannot be told from other such rows.
    table.SetText(150, QStringLiteral("URL"), QString());
    table.SetText(151, QStringLiteral("URL"), QString());
    urls.SelectRow(150);
    m_document.UpdateAllViews();
    EXPECT_EQ(urls.SelectedCount(), 0);
}

TEST_F(CompetitionViews, CopyAndAddTheMainColumn)
{
    CTopURLsView urls(m_context);
    urls.CreateList();
    urls.OnInitialUpdate();
    urls.SelectRow(1);
    CCommandState state;
    ASSERT_TRUE(urls.updateCommand(viewcmd::AddToSiteAnalyzer, state));
    EXPECT_TRUE(state.enabled);
    urls.executeCommand(viewcmd::CopySelectedColumn);
    urls.executeCommand(viewcmd::AddToSiteAnalyzer);
    // The copied text ends each row with "\r\n", here the single selected URL from row 1.
    EXPECT_EQ(m_clipboard, QStringList { QStringLiteral("http://u1.example/p\r\n") });
    EXPECT_EQ(m_document.SiteTable().GetRowCount(), 1);
    EXPECT_GE(m_document.SiteTable().FindRowByUrl(
                  QStringLiteral("URL"), QStringLiteral("http://u1.example/p")),
        0);

    // The advertisements list uses "Display URL" for the site commands.
    CTopAdvView ads(m_context);
    ads.CreateList();
    ads.OnInitialUpdate();
    ads.executeCommand(viewcmd::CopyAllColumn);
    EXPECT_EQ(m_clipboard.last(), QStringLiteral("ad0.example\r\nad1.example\r\nad2.example\r\n"));
    ads.SelectRow(2);
    ads.executeCommand(viewcmd::AddToSiteAnalyzer);
    EXPECT_EQ(m_document.SiteTable().GetRowCount(), 2);

    // Titles have no "Add To Site Analyzer".
    CTopTitlesView titles(m_context);
    // A false return means the titles list does not handle the command at all, unlike a handled
    // but disabled command; no CreateList is needed to ask.
    EXPECT_FALSE(titles.updateCommand(viewcmd::AddToSiteAnalyzer, state));
}

TEST_F(CompetitionViews, SuggestionsFillTheKeywordBarAndQueueLookups)
{
    CKwSuggestionView suggestions(m_context);
    suggestions.CreateList();
    suggestions.OnInitialUpdate(); // selects the stored row 0
    EXPECT_EQ(m_keywordBar, QStringLiteral("red shoes 0"));
    suggestions.SelectRow(2);
    EXPECT_EQ(m_keywordBar, QStringLiteral("red shoes 2"));
    EXPECT_TRUE(m_lookups->LookupQueue().isEmpty()); // selecting looks nothing up

    suggestions.executeCommand(viewcmd::LookupSelected);
    // One lookup is queued per engine for the selected keyword, so three entries for one keyword.
    EXPECT_EQ(m_lookups->LookupQueue().size(), 3); // one per engine
    suggestions.SelectAll();
    suggestions.executeCommand(viewcmd::QueueForLookup);
    // Selecting all three and queuing adds only six entries, three for each of the two keywords
    // not yet queued, for nine in all.
    EXPECT_EQ(m_lookups->LookupQueue().size(), 9); // the other two keywords
    CCommandState state;
    suggestions.UnselectAll();
    // With nothing selected the command stays handled but disabled.
    suggestions.updateCommand(viewcmd::QueueForLookup, state);
    EXPECT_FALSE(state.enabled);
}

TEST_F(CompetitionViews, OldEngineNameInAStoredLayoutIsRenamed)
{
    // The stored layout uses the old engine column name, and constructing the view alone rewrites
    // it in the settings, width and fixed mark kept.
    Settings().SetText(QStringLiteral("Top Sites View"), QStringLiteral("Columns"),
        QStringLiteral("#:w80f,Site:w250,Live #:w50f"));
    CTopSitesView sites(m_context);
    EXPECT_EQ(
        Settings().GetText(QStringLiteral("Top Sites View"), QStringLiteral("Columns"), QString()),
        QStringLiteral("#:w80f,Site:w250,Bing #:w50f"));
}

TEST_F(CompetitionViews, FindSearchesTheMainColumnOfTheActivePage)
{
    CKovitaView view(m_context);
    // Tab 3 is Top URLs, where the text matches row 2's URL. Tab 1 is a page without a list, so
    // Find returns false there.
    view.setCurrentIndex(3);
    EXPECT_TRUE(view.FindInActivePage(QStringLiteral("u2.example")));
    EXPECT_EQ(view.ActiveList()->GetSingleSelection(), 2);
    view.setCurrentIndex(1); // a placeholder page finds nothing
    EXPECT_FALSE(view.FindInActivePage(QStringLiteral("u2.example")));
}

TEST_F(CompetitionViews, BaseKeywordListShowsAndCopiesTheKeywords)
{
    CSearchResultTableData &results = m_document.SearchResults();
    results.SetText(0, QStringLiteral("Keyword"), QStringLiteral("shoes"));
    results.SetText(1, QStringLiteral("Keyword"), QStringLiteral("hats"));
    CBaseKeywordList list(m_context);
    list.Bind();
    // Binding the list writes its odd-row background colour to its settings section, which the
    // test reads back.
    EXPECT_EQ(
        Settings().GetInt(QStringLiteral("Base Keyword List"), QStringLiteral("Row Back Odd"), 0),
        0xFFFFFF);
    EXPECT_EQ(list.accessibleName(), QStringLiteral("Base Keyword List"));
    // The keyword, then the own site's rank figures from the rank history.
    EXPECT_EQ(list.HeaderTexts(),
        (QStringList { QStringLiteral("Keyword"), QStringLiteral("Rank"), QStringLiteral("Change"),
            QStringLiteral("Best") }));
    list.SelectKeywordRow(1);
    EXPECT_EQ(list.SelectedKeyword(), QStringLiteral("hats"));
    list.executeCommand(viewcmd::CopySelectedColumn);
    list.executeCommand(viewcmd::CopyAllColumn);
    EXPECT_EQ(m_clipboard,
        (QStringList { QStringLiteral("hats\r\n"), QStringLiteral("shoes\r\nhats\r\n") }));
    // Row -1 clears the selection, so copying the selected column is still handled but disabled.
    list.SelectKeywordRow(-1);
    CCommandState state;
    ASSERT_TRUE(list.updateCommand(viewcmd::CopySelectedColumn, state));
    EXPECT_FALSE(state.enabled);
    // The search ignores case: "HATS" finds and selects the "hats" row 1.
    EXPECT_TRUE(list.FindText(QStringLiteral("HATS")));
    EXPECT_EQ(list.GetSingleSelection(), 1);
}

} // namespace
