// The site analyzer in the main window: the URL box on the ribbon (typed URLs are trimmed and
// normalised, a URL typed again, with or without its trailing "/", keeps its one row, and its
// row is selected) and switching between the workbenches.

#include "ListTestSupport.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "lists/ListCommands.h"
#include "settings/SettingsTable.h"
#include "ui/app/CommandIds.h"
#include "ui/app/MainFrame.h"
#include "ui/site/SiteAnalyzerWorkbench.h"
#include "ui/site/SitePopView.h"
#include "ui/site/WebPageDataView.h"
#include "ui/widgets/TsSplitterWnd.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// A main window whose services all sit on a closed port and whose timer is stopped: nothing
// leaves the machine.
class SiteAnalyzerFrame : public ListWidgetTest
{
protected:
    void SetUp() override
    {
        ListWidgetTest::SetUp();
        zvtest::PointServicesAt(Settings(), U("127.0.0.1:1"));
        m_frame = std::make_unique<CMainFrame>(Settings());
        m_frame->lookups().StopTimer();
        m_frame->show();
    }
    void TearDown() override
    {
        m_frame.reset();
        ListWidgetTest::TearDown();
    }

    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace

TEST_F(SiteAnalyzerFrame, TypedUrlsAreNormalisedAndKeptOnce)
{
    CMainFrame &frame = *m_frame;
    frame.showWorkbench(CMainFrame::Workbench::SiteAnalyzer);
    QStringList added;
    QObject::connect(
        &frame, &CMainFrame::siteUrlAdded, &frame, [&](const QString &url) { added.append(url); });
    QLineEdit *box = frame.urlBox();
    ASSERT_TRUE(box);

    const char *typed[] = { "  127.0.0.1:1/a/ ", "127.0.0.1:1/a", "http://127.0.0.1:1/a/", "   " };
    for (const char *text : typed) {
        box->setText(U(text));
        emit box->returnPressed();
    }
    const CSitePopData &sites = frame.document().SiteTable();
    ASSERT_EQ(sites.GetRowCount(), 1);
    EXPECT_EQ(sites.GetText(0, U("URL")), U("http://127.0.0.1:1/a"));
    EXPECT_EQ(added, QStringList(3, U("http://127.0.0.1:1/a")));
    ASSERT_TRUE(frame.siteWorkbench()->SiteList());
    EXPECT_EQ(frame.siteWorkbench()->SiteList()->GetSingleSelection(), 0);

    // "http://" alone names no site: no row, no notice.
    box->setText(U("http://"));
    emit box->returnPressed();
    EXPECT_EQ(sites.GetRowCount(), 1);
    EXPECT_EQ(added.size(), 3);
}

TEST_F(SiteAnalyzerFrame, SwitchingKeepsTheListHeightAndBuildsTheViewsAnew)
{
    CMainFrame &frame = *m_frame;
    CSiteAnalyzerWorkbench *site = frame.siteWorkbench();
    ASSERT_TRUE(site);
    EXPECT_EQ(site->SiteList(), nullptr); // made only when shown

    frame.showWorkbench(CMainFrame::Workbench::SiteAnalyzer);
    ASSERT_TRUE(site->SiteList());
    EXPECT_FALSE(frame.regionPane()->isVisible());
    EXPECT_TRUE(site->isVisible());
    EXPECT_EQ(site->Splitter()->FirstPaneSize(), CTsSplitterWnd::kDefaultHeight);
    site->Splitter()->setSizes({ 300, 200 });
    const QPointer<CMySitePopView> first = site->SiteList();

    frame.showWorkbench(CMainFrame::Workbench::Competition);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(frame.regionPane()->isVisible());
    EXPECT_EQ(Settings().GetInt(U("ThreeWaySplitter-Row"), U("Height"), 0), 300);

    frame.showWorkbench(CMainFrame::Workbench::SiteAnalyzer);
    ASSERT_TRUE(site->SiteList());
    EXPECT_EQ(site->Splitter()->FirstPaneSize(), 300);
    EXPECT_EQ(site->PageViews()->count(), 6);
}

// With the focus outside the views (the URL box, the ribbon), the list commands of the window
// (Print, Print Preview, the copy commands) go to the URL list of the site analyzer.
TEST_F(SiteAnalyzerFrame, ListCommandsReachTheUrlListWithoutTheFocus)
{
    CMainFrame &frame = *m_frame;
    CCommandRegistry &commands = frame.commands();
    auto enabled = [&](int id) {
        commands.update(id);
        return commands.action(id)->isEnabled();
    };
    frame.showWorkbench(CMainFrame::Workbench::SiteAnalyzer);
    frame.urlBox()->setFocus();
    EXPECT_TRUE(enabled(cmd::Print));
    EXPECT_TRUE(enabled(cmd::PrintPreview));
    EXPECT_FALSE(enabled(listcmd::CopyAllRows)); // the URL list is empty
    frame.urlBox()->setText(U("ex.com"));
    emit frame.urlBox()->returnPressed();
    frame.urlBox()->setFocus();
    EXPECT_TRUE(enabled(listcmd::CopyAllRows));
}
