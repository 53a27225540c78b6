// The site analyzer's URL list and workbench: selection driving the page views, the URL box and
// "Add URLs", deleting rows with their images, the lookup commands against a local server, the
// actual-size export through the real zentravox-snap, and switching the workbench.

#include "ListTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "app/SiteAnalyzer.h"
#include "lists/ListCommands.h"
#include "settings/SettingsTable.h"
#include "ui/site/SiteAnalyzerCommands.h"
#include "ui/site/SiteAnalyzerWorkbench.h"
#include "ui/site/SitePopView.h"
#include "ui/site/WebPageDataView.h"
#include "ui/widgets/TsSplitterWnd.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <thread>

using namespace zv;

namespace {

// Turns a UTF-8 C string into a QString for the column names, URLs and titles below.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// A document, a lookup control on a settings file of its own, and the site-analyzer workbench
// shown in a window.
class SiteAnalyzerViews : public ListWidgetTest
{
protected:
    void SetUp() override
    {
        ListWidgetTest::SetUp();
        // The lookup control is made and attached to the document before the workbench, because
        // the workbench's context points to both.
        m_control = std::make_unique<CLookupControl>(Settings());
        m_control->SetDocument(&m_doc);
        CViewContext context;
        context.document = &m_doc;
        context.lookups = m_control.get();
        m_workbench = std::make_unique<CSiteAnalyzerWorkbench>(context, Settings());
        m_workbench->resize(900, 700);
        m_workbench->show();
    }

    void TearDown() override
    {
        // The workbench is released before the base teardown runs, while the document and lookup
        // control it was given still exist.
        m_workbench.reset();
        ListWidgetTest::TearDown();
    }

    // The rows go into the document before ShowViews, so the list that ShowViews builds reads
    // them. FindOrAddUrlRow keeps one row per URL.
    void ShowWithRows(const QStringList &urls)
    {
        for (const QString &url : urls)
            m_doc.SiteTable().FindOrAddUrlRow(url);
        m_workbench->ShowViews();
    }

    // Valid only while the views are shown: after HideViews, SiteList is null.
    CMySitePopView &List() { return *m_workbench->SiteList(); }

    // Returns "(no page)" when no plain-text page has that title, so a missing page fails the
    // comparison instead of crashing.
    QString PageText(const char *title)
    {
        auto *page = qobject_cast<QPlainTextEdit *>(m_workbench->PageViews()->Page(U(title)));
        return page ? page->toPlainText() : U("(no page)");
    }

    // The URL column, in the table's row order.
    QStringList UrlColumn() const
    {
        QStringList urls;
        for (int row = 0; row < m_doc.SiteTable().GetRowCount(); ++row)
            urls.append(m_doc.SiteTable().GetText(row, U("URL")));
        return urls;
    }

    // Declared before m_control and m_workbench, so it is destroyed after both.
    CKovitaDoc m_doc;
    std::unique_ptr<CLookupControl> m_control;
    std::unique_ptr<CSiteAnalyzerWorkbench> m_workbench;
};

} // namespace

TEST_F(SiteAnalyzerViews, SelectingARowFillsThePageViews)
{
    // Row 0 is filled directly with text, HTML and keyword lines before any view exists.
    m_doc.SiteTable().FindOrAddUrlRow(U("http://ex.com"));
    m_doc.SiteTable().SetText(0, U("Text"), U("Red shoes"));
    m_doc.SiteTable().SetText(0, U("HTML"), U("<h2>Red</h2><a href=\"/a\">A</a>"));
    m_doc.SiteTable().SetText(0, U("Keywords"), U("001*Red\n"));
    // A stored last selection of 5 points past the two rows the list will hold.
    Settings().SetInt(siteview::ListSection, U("Last Single Selection"), 5); // beyond the rows
    ShowWithRows({ U("http://b.org") });
    // Records each pane-refresh request together with its argument.
    QSignalSpy panes(m_workbench.get(), &CSiteAnalyzerWorkbench::refreshPanesRequested);

    // Selecting row 0 makes its URL current, copies its text, derives Headings from the HTML (tag,
    // dashes, heading text), makes one link row from the one anchor and loads the keyword lines.
    List().SelectRow(0);
    EXPECT_EQ(m_doc.SiteTable().GetCurrentKey(), U("http://ex.com"));
    EXPECT_EQ(PageText("Page Text"), U("Red shoes"));
    EXPECT_EQ(PageText("Headings"), U("h2\n--\nRed\n\n\n"));
    EXPECT_EQ(m_doc.LinkTable().GetRowCount(), 1);
    EXPECT_EQ(m_doc.KeywordLines(), QStringList({ U("001*Red") }));
    ASSERT_EQ(panes.count(), 1);
    // The one request so far carries the value 166.
    EXPECT_EQ(panes.at(0).at(0).toInt(), 166);

    // The same row again: nothing rebuilt, no pane refresh.
    List().SelectRow(0);
    // Selecting the same row again rebuilds nothing and requests no refresh.
    EXPECT_EQ(panes.count(), 1);

    // The list read anew (a row added elsewhere): the selected URL stays selected.
    m_doc.SiteTable().FindOrAddUrlRow(U("http://c.net"));
    // After the list is read anew, it holds three rows and row 0 is still selected, with no new
    // refresh request.
    m_doc.UpdateAllViews();
    EXPECT_EQ(List().RowCount(), 3);
    EXPECT_EQ(List().GetSingleSelection(), 0);
    EXPECT_EQ(panes.count(), 1);

    // Several rows, or none: the page views and the links are emptied.
    List().SelectAll();
    // With several rows selected there is no current key, so the views and links are emptied and a
    // second refresh is requested.
    EXPECT_TRUE(m_doc.SiteTable().GetCurrentKey().isEmpty());
    EXPECT_EQ(PageText("Page Text"), QString());
    EXPECT_EQ(m_doc.LinkTable().GetRowCount(), 0);
    EXPECT_EQ(panes.count(), 2);
}

TEST_F(SiteAnalyzerViews, BingLinksOfMinusOneShowADash)
{
    // With only these two columns, Bing Links is column 1.
    Settings().SetText(siteview::ListSection, U("Columns"), U("URL:w200,Bing Links:w90"));
    m_doc.SiteTable().FindOrAddUrlRow(U("http://ex.com"));
    // A stored -1 shows as "-", while 42 shows as it is.
    m_doc.SiteTable().SetLong(0, U("Bing Links"), -1);
    m_doc.SiteTable().FindOrAddUrlRow(U("http://b.org"));
    m_doc.SiteTable().SetLong(1, U("Bing Links"), 42);
    m_workbench->ShowViews();
    QAbstractItemModel *model = List().model();
    EXPECT_EQ(model->index(0, 1).data().toString(), U("-"));
    EXPECT_EQ(model->index(1, 1).data().toString(), U("42"));
}

// A figure whose lookup failed shows "failed" with the reason as its tooltip, in place, as the
// answer arrives; copies keep the stored figure, and a later answer with a figure replaces both.
TEST_F(SiteAnalyzerViews, FailedFiguresSayFailedAndWhy)
{
    // Four columns: URL, PR, Bing Links and Tranco Rank, at indexes 0 to 3.
    Settings().SetText(
        siteview::ListSection, U("Columns"), U("URL:w200,PR:w50,Bing Links:w90,Tranco Rank:w80"));
    const QString url = U("http://ex.com");
    ShowWithRows({ url, U("http://b.org") });
    m_doc.SiteTable().SetLong(1, U("Bing Links"), -1); // never looked up: the dash stays
    QAbstractItemModel *model = List().model();
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);

    // A failed Bing Links lookup, with its reason text.
    ASSERT_TRUE(m_control->OnLookupResult(
        url, lookupkind::BingLinks, U("Could not connect to server"), {}, false));
    // The answer arrives, but "<html>" holds no figure, so PageRank fails with a reason of its
    // own.
    ASSERT_TRUE(m_control->OnLookupResult(url, lookupkind::PageRank, U("<html>"), {}, true));
    // The cells are updated in place through dataChanged, not by a reset.
    EXPECT_GE(changes.count(), 2);
    struct Cell
    {
        int row;
        int column;
        const char *text;
        const char *tip; // nullptr: no tooltip
    };
    // Each failed figure shows "failed" with its reason as the tooltip. The figure never answered
    // stays empty, the URL is unchanged, and the -1 set directly on row 1 still shows a dash.
    const Cell cells[] = {
        { 0, 1, "failed", "The answer could not be read." },
        { 0, 2, "failed", "Could not connect to server" },
        { 0, 3, "", nullptr },
        { 0, 0, "http://ex.com", nullptr },
        { 1, 2, "-", nullptr },
    };
    for (const Cell &cell : cells) {
        const QModelIndex index = model->index(cell.row, cell.column);
        EXPECT_EQ(index.data().toString(), U(cell.text)) << cell.row << "," << cell.column;
        EXPECT_EQ(index.data(Qt::ToolTipRole), cell.tip ? QVariant(U(cell.tip)) : QVariant())
            << cell.row << "," << cell.column;
    }

    // The copy carries the stored -1, not the shown "failed".
    List().executeCommand(listcmd::CopyAllRows);
    ASSERT_EQ(m_clipboard.size(), 1);
    EXPECT_TRUE(m_clipboard.first().contains(U("-1"))) << m_clipboard.first().toStdString();
    EXPECT_FALSE(m_clipboard.first().contains(U("failed"))) << m_clipboard.first().toStdString();

    // A readable answer replaces both the text and the tooltip of PageRank, while Bing Links stays
    // failed.
    ASSERT_TRUE(m_control->OnLookupResult(url, lookupkind::PageRank, U("Rank_1:1:4"), {}, true));
    EXPECT_EQ(model->index(0, 1).data().toString(), U("4"));
    EXPECT_FALSE(model->index(0, 1).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(model->index(0, 2).data().toString(), U("failed"));
}

TEST_F(SiteAnalyzerViews, UrlBoxAndAddUrlsNormaliseAndKeepOneRowPerUrl)
{
    ShowWithRows({});
    EXPECT_TRUE(List().AddUrlFromBox(U("  ex.com/ ")));
    EXPECT_FALSE(List().AddUrlFromBox(U("   ")));
    EXPECT_EQ(UrlColumn(), QStringList({ U("http://ex.com") }));
    EXPECT_EQ(List().GetSingleSelection(), 0);

    // One answer holds URLs split by CR LF, a tab, spaces and blank lines. A.ORG/ and Ex.COM match
    // existing rows, so only b.net is new.
    m_prompts.lines = { U("a.org\r\nA.ORG/\tb.net  Ex.COM\n\n") }; // host names in any case
    ASSERT_TRUE(List().executeCommand(sitecmd::AddUrls));
    EXPECT_EQ(
        UrlColumn(), QStringList({ U("http://ex.com"), U("http://a.org"), U("http://b.net") }));
    EXPECT_EQ(List().RowCount(), 3);
    // The selection goes to ex.com, the last URL of the input, which was already row 0.
    EXPECT_EQ(List().GetSingleSelection(), 0); // the last URL typed, added before
    EXPECT_EQ(m_doc.SiteTable().GetCurrentKey(), U("http://ex.com"));

    // Cancelled: nothing added.
    ASSERT_TRUE(m_prompts.lines.isEmpty());
    // The first AddUrls used up the only answer, so this second prompt counts as cancelled.
    List().executeCommand(sitecmd::AddUrls);
    EXPECT_EQ(List().RowCount(), 3);
    EXPECT_EQ(m_prompts.Asked(EPromptKind::Lines).size(), 2);
}

TEST_F(SiteAnalyzerViews, DeletingRowsDeletesTheirImages)
{
    // Only the existence of the files matters; their contents are three placeholder bytes.
    const QString folder = m_dir.filePath(U("images"));
    m_doc.SiteTable().SetImageFolder(folder);
    ASSERT_TRUE(QDir().mkpath(folder + U("/screen/thumbs")));
    const QString snapshot = folder + U("/screen/000000000001.jpg");
    const QString thumbnail = folder + U("/screen/thumbs/000000000001.jpg");
    ASSERT_TRUE(zvtest::WriteFileBytes(snapshot, "jpg"));
    ASSERT_TRUE(zvtest::WriteFileBytes(thumbnail, "jpg"));
    m_doc.SiteTable().FindOrAddUrlRow(U("http://ex.com"));
    m_doc.SiteTable().SetText(0, U("Snapshot"), snapshot);
    m_doc.SiteTable().SetText(0, U("Thumbnail"), thumbnail);
    ShowWithRows({ U("http://b.org") });

    List().SelectRow(0);
    // Deleting row 0 also removes the files named in its Snapshot and Thumbnail cells.
    ASSERT_TRUE(List().executeCommand(listcmd::DeleteSelected));
    EXPECT_EQ(UrlColumn(), QStringList({ U("http://b.org") }));
    EXPECT_FALSE(QFile::exists(snapshot));
    EXPECT_FALSE(QFile::exists(thumbnail));
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(List().RowCount(), 1);
}

TEST_F(SiteAnalyzerViews, CommandsNeedTheirSelection)
{
    // The visibility command queues the closed services' lookups only when they are asked.
    Settings().SetInt(section::Settings, key::LookUpClosedServices, 1);
    ShowWithRows({ U("http://ex.com"), U("http://b.org") });
    // updateCommand returning true means the list handles that command id.
    const auto enabled = [&](int id) {
        CCommandState state;
        EXPECT_TRUE(List().updateCommand(id, state)) << id;
        return state.enabled;
    };
    // With nothing selected, the lookups and the export are off, but AddUrls stays on.
    List().UnselectAll();
    EXPECT_FALSE(enabled(sitecmd::AllLookups));
    EXPECT_FALSE(enabled(sitecmd::ActualSizeScreenshot));
    EXPECT_TRUE(enabled(sitecmd::AddUrls));

    List().SelectAll();
    EXPECT_TRUE(enabled(sitecmd::OnlySiteVisibility));
    // For the two selected rows, the visibility lookups fill the queue with 10 entries, and the
    // page command adds two more.
    ASSERT_TRUE(List().executeCommand(sitecmd::OnlySiteVisibility));
    EXPECT_EQ(m_control->LookupQueue().size(), 10);
    ASSERT_TRUE(List().executeCommand(sitecmd::OnlyWebPage));
    EXPECT_EQ(m_control->LookupQueue().size(), 12);

    // One row with a stored snapshot is needed for the export.
    List().SelectRow(0);
    // The export needs one selected row with a Snapshot path. The file itself is never written, so
    // only the cell is checked.
    EXPECT_FALSE(enabled(sitecmd::ActualSizeScreenshot));
    m_doc.SiteTable().SetText(0, U("Snapshot"), m_dir.filePath(U("s.jpg")));
    EXPECT_TRUE(enabled(sitecmd::ActualSizeScreenshot));
}

TEST_F(SiteAnalyzerViews, ActualSizeScreenshotIsWrittenThroughTheImagePrompt)
{
    // The export runs the real helper program, so the test is skipped where it is not built.
    const QString helper = zvtest::BinaryPath(U("zentravox-snap"));
    if (!QFile::exists(helper))
        GTEST_SKIP() << "zentravox-snap is not built";
    SnapshotOptions options;
    options.helperProgram = helper;
    options.appDataFolder = m_dir.filePath(U("appdata"));
    m_control->EnableSnapshots(options);

    const QString snapshot = m_dir.filePath(U("snap.png"));
    // A 400 by 300 snapshot, with the row's Page Width and Page Height set to the same size.
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(snapshot));
    m_doc.SiteTable().FindOrAddUrlRow(U("http://ex.com"));
    m_doc.SiteTable().SetText(0, U("Snapshot"), snapshot);
    m_doc.SiteTable().SetLong(0, U("Page Width"), 400);
    m_doc.SiteTable().SetLong(0, U("Page Height"), 300);
    ShowWithRows({});
    List().SelectRow(0);

    const QString target = m_dir.filePath(U("full.png"));
    m_prompts.fileNames = { target };
    ASSERT_TRUE(List().executeCommand(sitecmd::ActualSizeScreenshot));
    // Exactly one save prompt, titled "Save To", whose filters begin with bitmap files.
    const QList<CPromptRecord> saves = m_prompts.Asked(EPromptKind::SaveFile);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.first().title, U("Save To"));
    EXPECT_TRUE(saves.first().text.startsWith(U("Bmp Files (*.bmp);;")))
        << saves.first().text.toStdString();
    // The written image keeps the snapshot's full 400 by 300 size.
    EXPECT_EQ(QImage(target).size(), QSize(400, 300));

    // Cancelled prompt: nothing written.
    QFile::remove(target);
    // An empty file name answers the save prompt as cancelled, so nothing is written.
    m_prompts.fileNames = { QString() };
    List().executeCommand(sitecmd::ActualSizeScreenshot);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(SiteAnalyzerViews, PageLookupAgainstALocalServerUpdatesTheRowInPlace)
{
    zvtest::LocalHttpServer local;
    httplib::Server &server = local.Server();
    // The page has one heading, one paragraph and one relative link.
    server.Get("/page", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html><body><h1>Shoe Shop</h1><p>red shoes</p>"
                        "<a href=\"/page/b\">B</a></body></html>",
            "text/html; charset=utf-8");
    });
    const int port = local.Port();

    const QString url = QStringLiteral("http://127.0.0.1:%1/page").arg(port);
    // The served URL is row 1, below another row, so an in-place update can be told apart from a
    // rebuilt list.
    ShowWithRows({ U("http://first.org"), url });
    List().SelectRow(1);
    QSignalSpy resets(List().model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(List().model(), &QAbstractItemModel::dataChanged);

    ASSERT_TRUE(List().executeCommand(sitecmd::OnlyWebPage));
    // One tick is driven by hand to start the queued page lookup.
    m_control->OnLookupTick();
    // Waits up to 20 seconds, until the queue is done and the page text has reached the view.
    ASSERT_TRUE(zvtest::WaitUntil(
        [&] {
            return !m_control->HasPendingWork() && PageText("Page Text").contains(U("red shoes"));
        },
        20000));

    // The row changed where it is: no reset of the list, the selection kept.
    EXPECT_EQ(resets.count(), 0);
    // At least one dataChanged signal shows that the row was updated where it is.
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(List().GetSingleSelection(), 1);
    EXPECT_EQ(UrlColumn().size(), 2);
    EXPECT_TRUE(PageText("HTML").contains(U("<h1>Shoe Shop</h1>")));
    EXPECT_EQ(PageText("Headings"), U("h1\n--\nShoe Shop\n\n\n"));
    // Keyword lines and the one link row are derived from the fetched page.
    EXPECT_FALSE(m_doc.KeywordLines().isEmpty());
    EXPECT_EQ(m_doc.LinkTable().GetRowCount(), 1);
}

TEST_F(SiteAnalyzerViews, SwitchingKeepsTheListHeightAndBuildsTheViewsAnew)
{
    ShowWithRows({ U("http://ex.com") });
    CMySitePopView *first = m_workbench->SiteList();
    EXPECT_EQ(m_workbench->Splitter()->FirstPaneSize(), CTsSplitterWnd::kDefaultHeight);
    m_workbench->Splitter()->setSizes({ 333, 300 });
    // By default there are six page views.
    EXPECT_EQ(m_workbench->PageViews()->count(), 6);

    m_workbench->HideViews(); // to the competition workbench
    // Hiding destroys the list and stores the first pane's height, 333, under
    // "ThreeWaySplitter-Row" and "Height".
    EXPECT_EQ(m_workbench->SiteList(), nullptr);
    EXPECT_EQ(Settings().GetInt(U("ThreeWaySplitter-Row"), U("Height"), 0), 333);

    // The preview setting takes effect at the next switch.
    Settings().SetInt(section::Settings, key::EnableWebPagePreview, 1);
    m_workbench->ShowViews();
    ASSERT_NE(m_workbench->SiteList(), nullptr);
    // A new list object is built, with the stored height restored and a seventh page view now that
    // preview is on.
    EXPECT_NE(m_workbench->SiteList(), first);
    EXPECT_EQ(m_workbench->Splitter()->FirstPaneSize(), 333);
    EXPECT_EQ(m_workbench->PageViews()->count(), 7);
    EXPECT_EQ(m_workbench->SiteList()->RowCount(), 1);
}
