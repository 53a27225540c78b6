#include "ListTestSupport.h"

#include "app/KovitaDoc.h"
#include "app/SiteAnalyzer.h"
#include "settings/SettingsTable.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "ui/site/PageTextViews.h"
#include "ui/site/WebPageBrowser.h"
#include "ui/site/WebPageDataView.h"
#include "ui/site/WebPageKeywordsView.h"
#include "ui/site/WebPageView.h"
#include "ui/widgets/SnapshotPane.h"
#include "ui/widgets/TsSplitterWnd.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>

#include <thread>

using namespace zv;

namespace {

// Turns a UTF-8 literal into a QString; every expected text, URL and settings key below goes
// through it.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// A document with two analysed pages and a settings store of its own.
class SitePageViews : public ListWidgetTest
{
protected:
    // The base setup runs first, and the context must point at m_doc before any test builds a view
    // from it.
    void SetUp() override
    {
        ListWidgetTest::SetUp();
        m_context.document = &m_doc;
        CSitePopData &sites = m_doc.SiteTable();
        // FindOrAddUrlRow returns the URL's row, adding it if absent; ex.com is added first, which
        // is why later tests write to it as row 0.
        int row = sites.FindOrAddUrlRow(U("http://ex.com"));
        sites.SetText(row, U("Text"), U("Red shoes"));
        sites.SetText(row, U("Header"), U("HTTP/1.1 200 OK"));
        sites.SetText(row, U("HTML"), U("<h1>Red</h1><a href=\"/x\">X</a>"));
        // Keyword lines are count*word: 001*Red and 002*Shoes give two rows, with Shoes first
        // because its count of 2 is higher.
        sites.SetText(row, U("Keywords"), U("001*Red\n002*Shoes\n"));
        // The second URL gets only page text, so selecting it leaves the headings and keyword list
        // empty.
        row = sites.FindOrAddUrlRow(U("http://b.org"));
        sites.SetText(row, U("Text"), U("Other"));
    }

    // Finds the tab by its title and returns its plain text; a tab that is missing or is not a
    // QPlainTextEdit gives "(no page)", so a failed lookup never matches an expected text.
    QString PageText(const CWebPageDataView &view, const char *title) const
    {
        auto *page = qobject_cast<QPlainTextEdit *>(view.Page(U(title)));
        return page ? page->toPlainText() : U("(no page)");
    }

    // Declared before m_context, so it is destroyed after it and the address the context holds
    // stays valid for the context's whole life.
    CKovitaDoc m_doc;
    CViewContext m_context;
};

} // namespace

// Without the preview setting the data view has exactly six tabs in this order; the accessible
// names are checked separately because some differ from the tab titles.
TEST_F(SitePageViews, TabsAndTheWebPageOnlyWhenEnabled)
{
    const QStringList six { U("Page Text"), U("Keywords"), U("Page Links"), U("Headings"),
        U("HTTP Header"), U("HTML") };
    {
        CWebPageDataView view(m_context, Settings());
        QStringList titles;
        for (int i = 0; i < view.count(); ++i)
            titles.append(view.tabText(i));
        EXPECT_EQ(titles, six);
        EXPECT_EQ(view.Page(U("Keywords"))->accessibleName(), U("URL Keyword View"));
        EXPECT_EQ(view.Page(U("Page Links"))->accessibleName(), U("Anchor List"));
        EXPECT_EQ(view.Page(U("HTML"))->accessibleName(), U("HTML"));
    }
    Settings().SetInt(section::Settings, key::EnableWebPagePreview, 1);
    CWebPageDataView view(m_context, Settings());
    // With the preview enabled, a seventh tab, Web Page, comes after the six.
    ASSERT_EQ(view.count(), 7);
    EXPECT_EQ(view.tabText(6), U("Web Page"));
}

TEST_F(SitePageViews, PagesFollowTheSelectedUrl)
{
    CWebPageDataView view(m_context, Settings());
    EXPECT_EQ(PageText(view, "Page Text"), QString());

    // Selecting ex.com fills each tab from the matching column of its row.
    SelectSiteUrl(m_doc, U("http://ex.com"), nullptr);
    EXPECT_EQ(PageText(view, "Page Text"), U("Red shoes"));
    EXPECT_EQ(PageText(view, "HTTP Header"), U("HTTP/1.1 200 OK"));
    EXPECT_EQ(PageText(view, "HTML"), U("<h1>Red</h1><a href=\"/x\">X</a>"));
    // Headings come from the HTML: the tag name, a dashed line, then the heading's text; the
    // anchor adds nothing.
    EXPECT_EQ(PageText(view, "Headings"), U("h1\n--\nRed\n\n\n"));
    auto *keywords = qobject_cast<CWebPageKeywordsView *>(view.Page(U("Keywords")));
    ASSERT_TRUE(keywords);
    ASSERT_EQ(keywords->model()->rowCount(), 2);
    // Column 1 holds the word and column 2 the count without leading zeros, so 002 shows as 2 and
    // sorts first as the highest count.
    EXPECT_EQ(keywords->model()->index(0, 1).data().toString(), U("Shoes"));
    EXPECT_EQ(keywords->model()->index(0, 2).data().toString(), U("2"));

    // A row notice of the selected page shows its new text.
    m_doc.StorePageKeywords(U("http://ex.com"), U("001*Blue\n->Blue shoes"));
    // The text after "->" in the stored keywords becomes the page text, and the view shows it once
    // the site-row hint reaches the views.
    m_doc.UpdateAllViews(nullptr, 0, CKovitaDoc::kSiteRowHint);
    EXPECT_EQ(PageText(view, "Page Text"), U("Blue shoes"));

    // Switching to b.org clears what that row lacks: no HTML gives no headings, and no keywords
    // gives no rows; the keywords pointer taken earlier still tracks the selection.
    SelectSiteUrl(m_doc, U("http://b.org"), nullptr);
    EXPECT_EQ(PageText(view, "Page Text"), U("Other"));
    EXPECT_EQ(PageText(view, "Headings"), QString());
    EXPECT_EQ(keywords->model()->rowCount(), 0);

    // An empty URL selects nothing and empties the pages again.
    SelectSiteUrl(m_doc, QString(), nullptr);
    EXPECT_EQ(PageText(view, "Page Text"), QString());
}

TEST_F(SitePageViews, KeywordLinesSortByTheirColumns)
{
    // Counts 2, 10 and 1000 would sort 1000 before 2 as text; the count column expects 2, 10,
    // 1000, so counts compare as numbers.
    m_doc.SiteTable().SetText(0, U("Keywords"), U("002*shoes\n010*Red\n1000*Big\n"));
    SelectSiteUrl(m_doc, U("http://ex.com"), nullptr);
    CWebPageKeywordsView view(m_context);
    // The view is built on its own, so the test calls CreateList and then OnInitialUpdate itself
    // before reading its model.
    view.CreateList();
    view.OnInitialUpdate();
    QAbstractItemModel *model = view.model();
    auto column = [&](int c) {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, c).data().toString());
        return texts;
    };
    EXPECT_EQ(column(1), QStringList({ U("Big"), U("Red"), U("shoes") })); // highest count first
    // The default order puts the highest count first, which here equals the alphabetical order of
    // the words, so the ascending word sort leaves it unchanged and the descending one reverses
    // it.
    view.SortColumn(1, true);
    EXPECT_EQ(column(1), QStringList({ U("Big"), U("Red"), U("shoes") }));
    view.SortColumn(1, false);
    EXPECT_EQ(column(1), QStringList({ U("shoes"), U("Red"), U("Big") }));
    view.SortColumn(2, true);
    EXPECT_EQ(column(2), QStringList({ U("2"), U("10"), U("1000") }));
    EXPECT_EQ(column(0), QStringList({ U("1"), U("2"), U("3") })); // "#" is the row number
}

// A named vertical splitter keeps its first pane's height under "<name>-Row"/Height; an unnamed
// horizontal one uses "Splitter-Column"/Width.
TEST_F(SitePageViews, SplitterKeepsTheFirstPaneInTheSettings)
{
    {
        CTsSplitterWnd splitter(Qt::Vertical, Settings());
        splitter.SetSplitterName(U("ThreeWaySplitter"));
        splitter.addWidget(new QLabel(U("top")));
        splitter.addWidget(new QLabel(U("bottom")));
        splitter.resize(400, 600);
        splitter.show();
        // With nothing stored yet, LoadPaneSizes gives the first pane the class's default height.
        splitter.LoadPaneSizes();
        EXPECT_EQ(splitter.FirstPaneSize(), CTsSplitterWnd::kDefaultHeight);
        splitter.setSizes({ 320, 280 });
    } // saved as it goes
    EXPECT_EQ(Settings().GetInt(U("ThreeWaySplitter-Row"), U("Height"), 0), 320);

    // No name is set, so the settings section below uses the "Splitter" prefix.
    CTsSplitterWnd columns(Qt::Horizontal, Settings());
    columns.addWidget(new QLabel(U("left")));
    columns.addWidget(new QLabel(U("right")));
    columns.resize(800, 300);
    columns.show();
    columns.LoadPaneSizes();
    EXPECT_EQ(columns.FirstPaneSize(), CTsSplitterWnd::kDefaultWidth);
    columns.setSizes({ 300, 500 });
    // With one column hidden there is nothing to save.
    columns.widget(0)->hide();
    columns.SavePaneSizes();
    EXPECT_FALSE(Settings().HasValue(U("Splitter-Column"), U("Width")));
    columns.widget(0)->show();
    // Once both panes are visible again, saving stores the first pane's width of 300.
    columns.SavePaneSizes();
    EXPECT_EQ(Settings().GetInt(U("Splitter-Column"), U("Width"), 0), 300);
}

TEST_F(SitePageViews, SnapshotPaneShowsTheThumbnailOrThePlaceholder)
{
    CSnapshotPane pane;
    // With no URL selected, Refresh shows no file and falls back to a placeholder pixmap.
    pane.Refresh(&m_doc);
    EXPECT_TRUE(pane.ShownFile().isEmpty());
    EXPECT_FALSE(pane.pixmap().isNull()); // the placeholder picture

    const QString thumbnail = m_dir.filePath(U("thumb.png"));
    // A real 180x135 image is written so the pane can load it and the test can compare the size of
    // the pixmap it shows.
    QImage image(180, 135, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(thumbnail));
    m_doc.SiteTable().SetText(0, U("Thumbnail"), thumbnail);
    // Setting the current key to ex.com selects row 0, and Refresh then reads that row's Thumbnail
    // column.
    m_doc.SiteTable().SetCurrentKey(U("http://ex.com"));
    pane.Refresh(&m_doc);
    EXPECT_EQ(pane.ShownFile(), thumbnail);
    EXPECT_EQ(pane.pixmap().size(), QSize(180, 135));

    // A file that cannot be read, or no selected URL: the placeholder again.
    m_doc.SiteTable().SetText(0, U("Thumbnail"), m_dir.filePath(U("missing.jpg")));
    pane.Refresh(&m_doc);
    EXPECT_TRUE(pane.ShownFile().isEmpty());
    // The accessible name stays the same whichever picture is shown.
    EXPECT_EQ(pane.accessibleName(), U("Snapshot"));
}

TEST(WebPageView, OnlyWebAndBlankPagesMayBeOpened)
{
    // Only http and https, in any letter case, and about:blank are allowed; other about pages and
    // every other scheme in the table are refused.
    const std::pair<const char *, bool> cases[] = {
        { "http://ex.com/", true },
        { "HTTPS://ex.com/a?b", true },
        { "about:blank", true },
        { "file:///etc/passwd", false },
        { "qrc:/zentravox/icons/zentravox.svg", false },
        { "about:config", false },
        { "javascript:alert(1)", false },
        { "ftp://ex.com/", false },
        { "data:text/html,<b>x</b>", false },
    };
    for (const auto &[address, allowed] : cases)
        EXPECT_EQ(IsWebPageBrowserAddress(QUrl(QString::fromUtf8(address))), allowed) << address;
}

// The browser engine is a plug-in: neither the program nor anything else linking the views
// loads it at start.
TEST(WebPageView, ProgramsDoNotLinkTheBrowserEngine)
{
    // Checks both the installed program and this test binary, which links the views.
    for (const QString &program :
        { zvtest::BinaryPath(U("zentravox")), QCoreApplication::applicationFilePath() }) {
        QProcess ldd;
        // ldd lists the shared libraries a binary loads at start; the Widgets check shows the
        // output was really read, so a missing WebEngine entry carries meaning.
        ldd.start(U("ldd"), { program });
        ASSERT_TRUE(ldd.waitForFinished(30000)) << program.toStdString();
        const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        EXPECT_TRUE(libraries.contains(U("libQt6Widgets"))) << program.toStdString();
        EXPECT_FALSE(libraries.contains(U("WebEngine"))) << program.toStdString();
    }
}

// The "Web Page" tab renders the selected URL in the plug-in's browser, which keeps pages to
// web addresses and opens no windows.
TEST_F(SitePageViews, WebPageTabShowsTheSelectedUrlAndKeepsToTheWeb)
{
    // Runs built without the engine plug-in skip this test.
    if (zvtest::WithoutBrowserEngine())
        GTEST_SKIP() << "this run leaves out the browser engine";
    zvtest::LocalHttpServer local;
    httplib::Server &server = local.Server();
    server.Get("/page", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html><head><title>Shoe Shop</title></head><body>red</body></html>",
            "text/html; charset=utf-8");
    });
    // The script sets the title to "refused" when window.open returns null, then tries to leave
    // for a file URL; the title shows whether the new window was blocked.
    server.Get("/escape", [](const httplib::Request &, httplib::Response &res) {
        res.set_content("<html><head><title>start</title></head><body><script>"
                        "var w = window.open('/page');"
                        "document.title = w ? 'opened' : 'refused';"
                        "setTimeout(function () { location.href = 'file:///etc/hostname'; }, 0);"
                        "</script></body></html>",
            "text/html; charset=utf-8");
    });
    const int port = local.Port();
    const QString page = U("http://127.0.0.1:%1/page").arg(port);
    const QString escape = U("http://127.0.0.1:%1/escape").arg(port);
    // Both addresses are added as site rows so SelectSiteUrl can select them.
    m_doc.SiteTable().FindOrAddUrlRow(page);
    m_doc.SiteTable().FindOrAddUrlRow(escape);

    Settings().SetInt(section::Settings, key::EnableWebPagePreview, 1);
    CWebPageDataView view(m_context, Settings());
    auto *tab = qobject_cast<CCurrentPageView *>(view.Page(U("Web Page")));
    ASSERT_TRUE(tab);
    // If the plug-in gave no browser, the tab's message is printed with the failure.
    ASSERT_TRUE(tab->Browser()) << tab->Message().toStdString();
    QWidget *browser = tab->Browser()->Widget();
    EXPECT_EQ(browser->accessibleName(), U("Web Page"));
    // Navigate itself refuses a file address.
    EXPECT_FALSE(tab->Browser()->Navigate(QUrl(U("file:///etc/hostname"))));

    SelectSiteUrl(m_doc, page, nullptr);
    EXPECT_TRUE(zvtest::WaitUntil(
        [&] { return browser->property("title").toString() == U("Shoe Shop"); }, 60000));
    EXPECT_EQ(tab->Browser()->CurrentUrl().toString(), page);

    SelectSiteUrl(m_doc, escape, nullptr);
    EXPECT_TRUE(zvtest::WaitUntil(
        [&] { return browser->property("title").toString() == U("refused"); }, 60000));
    // Processes events for another second so the script's deferred move to the file URL has time
    // to run; afterwards the URL must still be the escape page, and LastRequested shows the tab
    // asked for nothing else.
    zvtest::SpinEvents(1000);
    EXPECT_EQ(tab->Browser()->CurrentUrl().toString(), escape);
    EXPECT_EQ(tab->LastRequested(), escape);
}
