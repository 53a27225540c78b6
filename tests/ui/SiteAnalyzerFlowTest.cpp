// The site analyzer in the main window from end to end, as a user goes through it: a URL typed
// into the URL box against a local server that answers like the popularity services and serves
// the page; its figures, page and snapshot arrive and show in the list, the page views and the
// thumbnail pane; the actual-size screenshot is exported; back on the competition workbench and
// again on the site analyzer, the layout and the row are as they were.

#include "ListTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "settings/SettingsTable.h"
#include "ui/app/CommandIds.h"
#include "ui/app/MainFrame.h"
#include "ui/site/SiteAnalyzerCommands.h"
#include "ui/site/SiteAnalyzerWorkbench.h"
#include "ui/site/SitePopView.h"
#include "ui/site/WebPageDataView.h"
#include "ui/widgets/SnapshotPane.h"
#include "ui/widgets/TsSplitterWnd.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <thread>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// The popularity services and the analysed page on one local server.
class SiteServer
{
public:
    SiteServer()
    {
        auto answer = [](const char *body) {
            return [body](const httplib::Request &, httplib::Response &res) {
                res.set_content(body, "text/html; charset=utf-8");
            };
        };
        m_http.Server().Get("/search", [](const httplib::Request &req, httplib::Response &res) {
            const std::string q = req.has_param("q") ? req.get_param_value("q") : std::string();
            res.set_content(q.find("linkdomain") != std::string::npos
                    ? "<span class=\"sb_count\">1,230 results</span>"
                    : "<div id=resultStats>About 34,900 results<nobr></nobr></div>",
                "text/html; charset=utf-8");
        });
        m_http.Server().Get(R"(/ws/.*)", answer("<!-- RESULTS OF COUNT --> 1 - 10 of 12K results"));
        m_http.Server().Get("/web/results", answer("AltaVista found 2,345 results"));
        m_http.Server().Get("/data",
            answer("<ALEXA><LINKSIN NUM=\"345\"/><POPULARITY URL=\"x/\" TEXT=\"678\"/></ALEXA>"));
        m_http.Server().Get("/tbr", answer("Rank_1:1:5"));
        m_http.Server().Get("/shop",
            answer("<html><head><title>Shoe Shop</title></head><body style=\"background:#c33\">"
                   "<h1>Red Shoes</h1><p>red shoes and blue shoes for sale</p>"
                   "<a href=\"/shop/boots\">Boots</a></body></html>"));
    }
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(m_http.Port()); }

private:
    zvtest::LocalHttpServer m_http;
};

class SiteAnalyzerFlow : public ListWidgetTest
{
protected:
    void SetUp() override
    {
        ListWidgetTest::SetUp();
        CSettingsStore &settings = Settings();
        settings.SetText(section::Settings, key::DataDirectory, m_dir.filePath(U("store")));
        settings.SetInt(section::Settings, key::LookupTick, 20);
        settings.SetInt(section::Settings, key::HttpTimeout, 20);
        settings.SetInt(section::Settings, key::ShowWebScreenSnaps, 1);
        zvtest::PointServicesAt(settings, m_server.Host());
        settings.SetInt(m_server.Host(), key::ConnectionMinWait, 0);
        settings.SetInt(m_server.Host(), key::ConnectionMaxWait, 1);
    }

    SiteServer m_server;
};

} // namespace

TEST_F(SiteAnalyzerFlow, TypedUrlGetsItsFiguresPageAndSnapshotAndTheLayoutIsKept)
{
    const QString helper = zvtest::BinaryPath(U("zentravox-snap"));
    if (!QFile::exists(helper))
        GTEST_SKIP() << "zentravox-snap is not built";
    // The closed services as they answered (the local server stands in for them).
    Settings().SetInt(section::Settings, key::LookUpClosedServices, 1);
    CMainFrame frame(Settings());
    SnapshotOptions options;
    options.helperProgram = helper;
    options.appDataFolder = m_dir.filePath(U("appdata"));
    frame.lookups().EnableSnapshots(options);
    frame.resize(1200, 850);
    frame.show();

    frame.showWorkbench(CMainFrame::Workbench::SiteAnalyzer);
    CSiteAnalyzerWorkbench *site = frame.siteWorkbench();
    ASSERT_TRUE(site && site->SiteList());
    ASSERT_TRUE(frame.commands().execute(cmd::TogglePreview)); // the thumbnail pane
    ASSERT_TRUE(frame.pane(cmd::PaneSnapshot)->isVisible());
    auto *thumbnail = qobject_cast<CSnapshotPane *>(frame.pane(cmd::PaneSnapshot)->widget());
    ASSERT_TRUE(thumbnail);

    const QString url = U("http://%1/shop").arg(m_server.Host());
    frame.urlBox()->setText(U("  HTTP://") + m_server.Host() + U("/shop/ "));
    emit frame.urlBox()->returnPressed();

    const CSitePopData &sites = frame.document().SiteTable();
    ASSERT_EQ(sites.GetRowCount(), 1);
    EXPECT_EQ(sites.GetText(0, U("URL")), url);
    CMySitePopView *list = site->SiteList();
    EXPECT_EQ(list->GetSingleSelection(), 0);
    auto pageText = [&](const char *title) {
        auto *page = qobject_cast<QPlainTextEdit *>(site->PageViews()->Page(U(title)));
        return page ? page->toPlainText() : U("(no page)");
    };
    const bool arrived = zvtest::WaitUntil(
        [&] {
            return !frame.lookups().HasPendingWork() && !sites.GetText(0, U("Snapshot")).isEmpty()
                && !thumbnail->ShownFile().isEmpty()
                && pageText("Page Text").contains(U("blue shoes for sale"));
        },
        180000);
    ASSERT_TRUE(arrived) << "status: " << frame.statusPane()->text().toStdString();

    // The figures, in the list as in the table.
    const struct
    {
        const char *column;
        const char *shown;
    } figures[] = { { "PR", "5" }, { "Google Links", "34900" }, { "Blekko Links", "12000" },
        { "Alexa Rank", "678" }, { "Alexa Links", "345" } };
    QAbstractItemModel *model = list->model();
    for (const auto &figure : figures) {
        int column = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (model->headerData(c, Qt::Horizontal).toString() == U(figure.column))
                column = c;
        }
        ASSERT_GE(column, 0) << figure.column;
        EXPECT_EQ(model->index(0, column).data().toString(), U(figure.shown)) << figure.column;
    }
    EXPECT_EQ(sites.GetText(0, U("Bing Links")), U("1230"));

    // The page views of the selected URL.
    EXPECT_EQ(pageText("Headings"), U("h1\n--\nRed Shoes\n\n\n"));
    EXPECT_TRUE(pageText("HTTP Header").contains(U("200")))
        << pageText("HTTP Header").toStdString();
    EXPECT_TRUE(pageText("HTML").contains(U("<h1>Red Shoes</h1>")));
    EXPECT_GT(qobject_cast<QAbstractItemView *>(site->PageViews()->Page(U("Keywords")))
                  ->model()
                  ->rowCount(),
        0);
    QAbstractItemModel *links
        = qobject_cast<QAbstractItemView *>(site->PageViews()->Page(U("Page Links")))->model();
    ASSERT_EQ(links->rowCount(), 1);
    EXPECT_EQ(links->index(0, 1).data().toString(), U("Boots"));

    // The thumbnail shows, and the page exports at its actual size.
    EXPECT_EQ(thumbnail->ShownFile(), sites.GetText(0, U("Thumbnail")));
    EXPECT_FALSE(thumbnail->pixmap().isNull());
    const QString target = m_dir.filePath(U("shop.png"));
    CScriptedPrompts prompts;
    prompts.fileNames = { target };
    ASSERT_TRUE(list->executeCommand(sitecmd::ActualSizeScreenshot));
    const QImage exported(target);
    EXPECT_FALSE(exported.isNull());
    EXPECT_EQ(exported.width(), int(sites.GetValue(0, U("Image Width")).ToInt64()));

    // To the competition workbench and back: the list's height and the selected row are kept.
    site->Splitter()->setSizes({ 260, 400 });
    const int height = site->Splitter()->FirstPaneSize();
    frame.showWorkbench(CMainFrame::Workbench::Competition);
    EXPECT_EQ(site->SiteList(), nullptr);
    frame.showWorkbench(CMainFrame::Workbench::SiteAnalyzer);
    ASSERT_TRUE(site->SiteList());
    EXPECT_EQ(site->Splitter()->FirstPaneSize(), height);
    EXPECT_EQ(site->SiteList()->GetSingleSelection(), 0);
    EXPECT_TRUE(pageText("Page Text").contains(U("blue shoes for sale")));
    EXPECT_EQ(thumbnail->ShownFile(), sites.GetText(0, U("Thumbnail")));
}
