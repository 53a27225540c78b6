// The main window: its commands, saved states and start-up switches, the exit guard and close
// sequence, the base keyword bar and list, the market region, the help pane, and a lookup from
// the keyword bar against a local engine server.

#include "../analysis/SyntheticPages.h"
#include "FrameTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "settings/SettingsTable.h"
#include "ui/app/CommandIds.h"
#include "ui/app/MainFrame.h"
#include "ui/competition/BaseKeywordList.h"
#include "ui/framework/SharedPrinter.h"
#include "ui/widgets/PaneHelpView.h"
#include "ui/widgets/PersistentComboBox.h"
#include "ui/widgets/RibbonBar.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <thread>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// The tests use makeFrame, m_store and m_prompts from the base fixture. m_store is where saved
// settings are read back. m_prompts records each question shown, and its otherwise field is set as
// the reply to the questions that follow.
class MainFrameTest : public zvtest::FrameTest
{
protected:
    // Adds keyword rows as lookups would.
    static void addKeywords(CMainFrame &frame, const QStringList &keywords)
    {
        // Rows go straight into the document's search results, bypassing LookupKeyword, so nothing
        // is queued. The panes are refreshed once, after all rows are in.
        for (const QString &keyword : keywords)
            frame.document().SearchResults().FindOrAddKeywordRow(keyword);
        frame.RefreshPanes(-1);
    }
    // Closes the window; true when it closed.
    static bool tryClose(CMainFrame &frame)
    {
        // The window is shown first so that a refused close leaves it visible. close() returns
        // false when the close was refused, as QWidget::close does.
        frame.show();
        return frame.close();
    }
};

// Each registered command is checked for its menu text, status tip and shortcut. An empty shortcut
// string means no key at all, because an empty QKeySequence prints as "". A doubled && in a label
// is Qt's escape for one literal ampersand.
TEST_F(MainFrameTest, CommandsCarryTheirNumbersTextsAndShortcuts)
{
    auto frame = makeFrame();
    struct Case
    {
        int id;
        const char *label;
        const char *tip;
        const char *shortcut;
    };
    const Case cases[] = {
        { cmd::New, "&New", "Create a new project", "Ctrl+N" },
        { cmd::Open, "&Open...", "Open an existing project", "Ctrl+O" },
        { cmd::Save, "&Save", "Save the project", "Ctrl+S" },
        { cmd::SaveAs, "Save As", "Save the project to a new location", "Ctrl+Shift+S" },
        { cmd::DataStorePath, "Set data store path", "Set data store path", "" },
        { cmd::Find, "Find", "Find a text in the active list", "Ctrl+F" },
        { cmd::FindAgain, "Find Again", "Find the text again", "F3" },
        { cmd::StopAllLookups, "Stop All", "Stop all lookups", "" },
        { cmd::DeleteAllKeywords, "Delete &All Base Keywords", "Delete All Base Keywords", "" },
        { cmd::KeywordListColors, "Setup Colors && Fonts...", "Setup Colors & Fonts...", "" },
        { cmd::ToggleHelp, "Quick Help", "View Quick Help", "F1" },
        { cmd::SystemTray, "System Tray", "Minimize the application to system tray", "" },
        { cmd::SerpStatistics, "SERP Statistics", "View SERP Statistics", "" },
        { cmd::ReportPdfSites, "Top Competing Sites (PDF)", "Write the top competing sites as PDF",
            "" },
    };
    for (const Case &c : cases) {
        // Failures inside the loop are labelled with the command id, since every case runs in the
        // same test.
        SCOPED_TRACE(c.id);
        QAction *action = frame->commands().action(c.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text().toStdString(), c.label);
        EXPECT_EQ(action->statusTip().toStdString(), c.tip);
        EXPECT_EQ(action->shortcut().toString().toStdString(), c.shortcut);
    }
    // Left out: the quick-access toolbar customisation.
    EXPECT_FALSE(frame->commands().contains(35001));
    // Neither id may be registered at all, so contains() is checked instead of the action.
    EXPECT_FALSE(frame->commands().contains(9607));
}

TEST_F(MainFrameTest, EnablingFollowsDocumentSelectionAndQueue)
{
    auto frame = makeFrame();
    CCommandRegistry &commands = frame->commands();
    // The command's state is recomputed before it is read, so each check sees the current document
    // and queue rather than the state left from an earlier check.
    auto enabled = [&](int id) {
        commands.update(id);
        return commands.action(id)->isEnabled();
    };
    struct Case
    {
        int id;
        bool empty; // fresh window
        bool withKeyword; // a keyword selected and looked up (queued)
    };
    const Case cases[] = {
        { cmd::New, true, true },
        { cmd::Save, true, true },
        { cmd::StopAllLookups, false, true },
        { cmd::DeleteSelectedKeywords, false, true },
        { cmd::DeleteAllKeywords, true, true },
        { cmd::LookupKeywordAgain, false, true },
        { cmd::CopySelectedKeywords, false, true },
        { cmd::CopyAllKeywords, false, true },
        { cmd::SearchInGoogle, false, true },
        // The reports and statistics act on the open project, with or without a keyword.
        { cmd::ReportHtml, true, true },
        { cmd::ReportPdfUrls, true, true },
        { cmd::SerpStatistics, true, true },
        { cmd::ShowHelp, true, true },
        { cmd::HideHelp, false, false },
        { cmd::PrintSetup, true, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(enabled(c.id), c.empty) << "fresh window, command " << c.id;
    // After this call one keyword is selected and queued, which turns on the commands in the
    // second column. HideHelp stays off in both cases because the help pane was never shown.
    frame->lookups().LookupKeyword(U("red shoes"), U("all"), false, true);
    for (const Case &c : cases)
        EXPECT_EQ(enabled(c.id), c.withKeyword) << "with a keyword, command " << c.id;
    // The queue filled above is emptied before the frame goes away.
    frame->lookups().StopAllLookups();
}

// "Print Setup" edits the printer that the print commands print on; what it keeps holds for
// the next print.
TEST_F(MainFrameTest, PrintSetupEditsTheSharedPrinter)
{
    auto frame = makeFrame();
    QPrinter &printer = ZvSharedPrinter();
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrinter *edited = nullptr;
    QString title;
    // execute() blocks inside the modal dialog's own event loop, so the checks are queued to run
    // there. The timer finds the open dialog, records the printer and name it was given, and
    // accepts it so execute() can return.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QPageSetupDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        edited = dialog->printer();
        title = dialog->accessibleName();
        dialog->accept();
    });
    ASSERT_TRUE(frame->commands().execute(cmd::PrintSetup));
    EXPECT_EQ(edited, &printer);
    EXPECT_EQ(title, U("Print Setup"));
    // The shared printer is still the same object after the dialog, and the Landscape set
    // beforehand survived an accept with no edits. This shows the dialog worked on the printer
    // itself.
    EXPECT_EQ(&ZvSharedPrinter(), &printer);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(MainFrameTest, SavedStatesAreRestoredUnlessTheSwitchesSkipThem)
{
    {
        // The frame saves tab 1 and a visible help pane, then is destroyed at the end of this
        // scope. The checks below read what it wrote.
        auto frame = makeFrame();
        frame->show();
        frame->ribbon()->setCurrentTab(1);
        frame->commands().execute(cmd::ShowHelp);
        EXPECT_TRUE(frame->pane(cmd::PaneHelp)->isVisible());
        frame->saveLayout();
    }
    EXPECT_FALSE(m_store->GetBytes(U("CommandBars"), U("State")).isEmpty());
    EXPECT_FALSE(m_store->GetBytes(U("Pane Layout"), U("State")).isEmpty());
    EXPECT_FALSE(m_store->GetBytes(section::Settings, key::WindowPosition).isEmpty());

    struct Case
    {
        bool skipCommandBars; // "cbso"
        bool skipPanes; // "pso"
        int tab;
        bool helpShown;
    };
    // Skipping the command bars loses the saved tab, giving tab 0. Skipping the panes loses the
    // shown help pane. For example, {true, false} restores help but opens on tab 0.
    const Case cases[] = {
        { false, false, 1, true },
        { true, false, 0, true },
        { false, true, 1, false },
        { true, true, 0, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.skipCommandBars << c.skipPanes);
        auto frame = makeFrame();
        frame->restoreLayout(c.skipCommandBars, c.skipPanes);
        frame->show();
        EXPECT_EQ(frame->ribbon()->currentTab(), c.tab);
        // Tab 1 is the only tab tied to the SiteAnalyzer workbench, so the workbench follows the
        // restored tab.
        EXPECT_EQ(frame->workbench() == CMainFrame::Workbench::SiteAnalyzer, c.tab == 1);
        EXPECT_EQ(frame->pane(cmd::PaneHelp)->isVisible(), c.helpShown);
    }
}

TEST_F(MainFrameTest, ExitGuardRefusesWhileLookupsAreQueued)
{
    auto frame = makeFrame();
    frame->commands().execute(cmd::ShowHelp);
    frame->commands().execute(cmd::ShowPreview);
    // The lookup must report a positive result, showing something is queued, before the close is
    // tried.
    ASSERT_GT(frame->lookups().LookupKeyword(U("blue"), U("all"), false, true), 0);

    // Exactly one question is asked, the stop-lookups warning, and the window stays open.
    EXPECT_FALSE(tryClose(*frame));
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(m_prompts.Texts().first().startsWith(U("Please stop all lookups before exiting.")));
    EXPECT_TRUE(frame->isVisible());
    // Nothing was cancelled.
    EXPECT_FALSE(frame->lookups().LookupQueue().isEmpty());

    frame->commands().execute(cmd::StopAllLookups);
    // The recorded prompts are cleared so only the questions of the next close are counted. With
    // the queue empty, the guard goes on to the save question, and Cancel there still refuses the
    // close.
    m_prompts.asked.clear();
    m_prompts.otherwise = QMessageBox::Cancel; // to "Save changes to Untitled?"
    EXPECT_FALSE(tryClose(*frame));
    EXPECT_EQ(m_prompts.Texts(), QStringList { U("Save changes to Untitled?") });
    // The guard closed the help and snapshot panes; the layout was saved before the question.
    EXPECT_FALSE(frame->pane(cmd::PaneHelp)->isVisible());
    EXPECT_FALSE(frame->pane(cmd::PaneSnapshot)->isVisible());
    // The window position is already in the store although the close was cancelled, so the layout
    // is saved before the save question is asked.
    EXPECT_FALSE(m_store->GetBytes(section::Settings, key::WindowPosition).isEmpty());

    // No discards the unsaved changes, so this close goes through.
    m_prompts.otherwise = QMessageBox::No;
    EXPECT_TRUE(tryClose(*frame));
}

TEST_F(MainFrameTest, KeywordBarHistoryAndClear)
{
    auto frame = makeFrame();
    // The same keyword is entered twice in different case. The history keeps one entry, spelled as
    // the last one typed, and the list holds one row. After the two clicks the queue holds 3
    // items.
    frame->keywordBox()->setEditText(U("Red Shoes"));
    frame->keywordOkButton()->click();
    frame->keywordBox()->setEditText(U("red shoes"));
    frame->keywordOkButton()->click();
    EXPECT_EQ(frame->keywordBox()->entries(), QStringList { U("red shoes") });
    EXPECT_EQ(frame->keywordList()->RowCount(), 1);
    EXPECT_EQ(frame->lookups().LookupQueue().size(), 3);
    frame->lookups().StopAllLookups();

    // Saving the history writes a Count of 1. Typing <CLEAR> then empties the box, removes stored
    // entry "1" and leaves the queue empty.
    frame->keywordBox()->saveHistory();
    EXPECT_EQ(m_store->GetInt(section::BaseKeywordList, U("Count"), 0), 1);
    frame->keywordBox()->setEditText(U("<CLEAR>"));
    frame->keywordOkButton()->click();
    EXPECT_TRUE(frame->keywordBox()->entries().isEmpty());
    EXPECT_FALSE(m_store->HasValue(section::BaseKeywordList, U("1")));
    EXPECT_TRUE(frame->lookups().LookupQueue().isEmpty());
}

TEST_F(MainFrameTest, DeletingBaseKeywords)
{
    auto frame = makeFrame();
    addKeywords(*frame, { U("alpha"), U("beta"), U("gamma") });
    CKovitaDoc &doc = frame->document();
    // Row 1 of alpha, beta, gamma is beta, and selecting it makes beta the document's current key.
    frame->keywordList()->SelectRow(1);
    EXPECT_EQ(doc.SearchResults().GetCurrentKey(), U("beta"));

    // Each delete moves the current key to the row after it, or to the new last row when the last
    // row went. Deleting beta makes gamma current; deleting gamma makes alpha current; deleting
    // alpha leaves no key.
    frame->commands().execute(cmd::DeleteSelectedKeywords);
    EXPECT_EQ(frame->keywordList()->RowCount(), 2);
    EXPECT_EQ(doc.SearchResults().GetCurrentKey(), U("gamma")); // the row after it
    EXPECT_TRUE(doc.IsModified());
    frame->commands().execute(cmd::DeleteSelectedKeywords);
    EXPECT_EQ(doc.SearchResults().GetCurrentKey(), U("alpha")); // the last row
    frame->commands().execute(cmd::DeleteSelectedKeywords);
    EXPECT_EQ(frame->keywordList()->RowCount(), 0);
    EXPECT_TRUE(doc.SearchResults().GetCurrentKey().isEmpty());

    // Delete all: nothing asked on an empty list; No keeps the rows, Yes removes them.
    frame->commands().execute(cmd::DeleteAllKeywords);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    addKeywords(*frame, { U("one"), U("two") });
    m_prompts.otherwise = QMessageBox::No;
    frame->commands().execute(cmd::DeleteAllKeywords);
    EXPECT_EQ(m_prompts.Texts(),
        QStringList { U("Delete All Entries!\n\nYou can't undo this. Are you sure?") });
    EXPECT_EQ(frame->keywordList()->RowCount(), 2);
    m_prompts.otherwise = QMessageBox::Yes;
    frame->commands().execute(cmd::DeleteAllKeywords);
    // Only the Yes answer removes the rows; the No answer above left both in place.
    EXPECT_EQ(frame->keywordList()->RowCount(), 0);
}

TEST_F(MainFrameTest, WorkbenchTabsSwitchViewsRegionPaneAndHelpTopic)
{
    auto frame = makeFrame();
    frame->show();
    // A fresh document starts in the US region with an untitled project, and the region pane shows
    // the short code.
    EXPECT_EQ(frame->regionPane()->text(), U("US"));
    EXPECT_EQ(frame->windowTitle(), U("Untitled - ZENTRAVOX"));
    frame->commands().execute(cmd::ToggleHelp);
    EXPECT_TRUE(frame->pane(cmd::PaneHelp)->isVisible());
    EXPECT_TRUE(frame->helpView()->bodyHtml().contains(U("Competition Research")));

    // Switching to tab 1 selects the Site Analyzer workbench, hides the region pane and moves the
    // shown help to that workbench's topic.
    frame->ribbon()->setCurrentTab(1);
    EXPECT_EQ(frame->workbench(), CMainFrame::Workbench::SiteAnalyzer);
    EXPECT_FALSE(frame->regionPane()->isVisible());
    EXPECT_EQ(frame->currentHelpMarker(), U("[[Zede Rav]]"));
    EXPECT_TRUE(frame->helpView()->bodyHtml().contains(U("Site Analyzer")));

    frame->ribbon()->setCurrentTab(0);
    // Back on tab 0 the region pane returns. The second ToggleHelp hides the help pane it showed
    // before.
    EXPECT_TRUE(frame->regionPane()->isVisible());
    frame->commands().execute(cmd::ToggleHelp);
    EXPECT_FALSE(frame->pane(cmd::PaneHelp)->isVisible());
}

TEST_F(MainFrameTest, AccessibleNamesOfPanesAndBar)
{
    auto frame = makeFrame();
    EXPECT_EQ(frame->keywordBox()->accessibleName(), U("Base Keyword"));
    EXPECT_EQ(frame->keywordOkButton()->accessibleName(), U("OK"));
    EXPECT_EQ(frame->keywordList()->accessibleName(), U("Base Keyword List"));
    EXPECT_EQ(frame->statusPane()->accessibleName(), U("Status"));
    EXPECT_EQ(frame->busyPane()->accessibleName(), U("Busy"));
    EXPECT_EQ(frame->regionPane()->accessibleName(), U("Market Region"));
    // The region pane's accessible description carries the same short code as its text.
    EXPECT_EQ(frame->regionPane()->accessibleDescription(), U("US"));
    const std::pair<int, const char *> panes[]
        = { { cmd::PaneOptions, "Options" }, { cmd::PaneProperties, "Properties" },
              { cmd::PaneHelp, "Help" }, { cmd::PaneSnapshot, "Snapshot" } };
    // Each dock pane's accessible name equals its window title, and all four start hidden.
    for (const auto &[id, title] : panes) {
        EXPECT_EQ(frame->pane(id)->windowTitle(), U(title));
        EXPECT_EQ(frame->pane(id)->accessibleName(), U(title));
        EXPECT_TRUE(frame->pane(id)->isHidden());
    }
}

// What a screen reader does with the ribbon: "Toggle" on a check button runs its command, as a
// click does; "Press" on a button whose command opens a dialog returns before the dialog opens.
TEST_F(MainFrameTest, RibbonButtonsWorkThroughAssistiveTechnology)
{
    auto frame = makeFrame();
    frame->show();
    // Only a button visible within the frame counts. After the tab switch below, the search finds
    // the button on the tab now shown.
    auto button = [&](int id) -> QToolButton * {
        for (QToolButton *candidate : frame->ribbon()->findChildren<QToolButton *>()) {
            if (candidate->defaultAction() == frame->commands().action(id)
                && candidate->isVisibleTo(frame.get()))
                return candidate;
        }
        return nullptr;
    };
    // The widget's accessibility interface must offer the named action; on failure the names it
    // does offer are printed. The action is then run as a screen reader would run it.
    auto act = [](QWidget *widget, const QString &action) {
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
        ASSERT_TRUE(node && node->actionInterface());
        ASSERT_TRUE(node->actionInterface()->actionNames().contains(action))
            << node->actionInterface()->actionNames().join(U(",")).toStdString();
        node->actionInterface()->doAction(action);
    };
    QDockWidget *help = frame->pane(cmd::PaneHelp);
    ASSERT_TRUE(button(cmd::ToggleHelp));
    act(button(cmd::ToggleHelp), QAccessibleActionInterface::toggleAction());
    // The pane is waited for, up to 2000 ms, rather than checked at once; the button's checked
    // state must follow the pane either way.
    EXPECT_TRUE(zvtest::WaitUntil([&] { return help->isVisible(); }, 2000));
    EXPECT_TRUE(button(cmd::ToggleHelp)->isChecked());
    act(button(cmd::ToggleHelp), QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(zvtest::WaitUntil([&] { return !help->isVisible(); }, 2000));
    EXPECT_FALSE(button(cmd::ToggleHelp)->isChecked());

    frame->ribbon()->setCurrentTab(1);
    QDockWidget *snapshot = frame->pane(cmd::PaneSnapshot);
    ASSERT_TRUE(button(cmd::TogglePreview));
    act(button(cmd::TogglePreview), QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(zvtest::WaitUntil([&] { return snapshot->isVisible(); }, 2000));
    EXPECT_TRUE(button(cmd::TogglePreview)->isChecked());
    act(button(cmd::TogglePreview), QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(zvtest::WaitUntil([&] { return !snapshot->isVisible(); }, 2000));
    EXPECT_FALSE(button(cmd::TogglePreview)->isChecked());

    // Only questions asking for lines of entry are counted here. The Add URLs dialog is recorded
    // as one of these.
    const auto entries = [this] { return m_prompts.Asked(EPromptKind::Lines); };
    act(button(cmd::AddUrls), QAccessibleActionInterface::pressAction());
    // The press action returns before the dialog is asked for, so the list is still empty here. It
    // fills within 5000 ms once the event loop runs.
    EXPECT_TRUE(entries().isEmpty()); // not within the call
    EXPECT_TRUE(zvtest::WaitUntil([&] { return !entries().isEmpty(); }, 5000));
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries().first().title, U("Add URLs"));
}

TEST_F(MainFrameTest, KeywordLookedUpAgainstALocalServer)
{
    // The search engines are served from a local server, and the store is pointed at it before the
    // frame reads its settings.
    zvtest::LocalEngines engines;
    engines.aim(*m_store);
    auto frame = makeFrame();
    frame->show();
    const QString banner = frame->statusPane()->text();

    frame->keywordBox()->setEditText(U("red shoes"));
    frame->keywordOkButton()->click();
    EXPECT_EQ(frame->keywordList()->RowCount(), 1);
    EXPECT_EQ(frame->keywordList()->SelectedKeyword(), U("red shoes"));

    // A busy-pane maximum of 0 is QProgressBar's busy indicator, which shows the lookup started. A
    // maximum of 1 with no pending work marks the end, and then the description reads Idle.
    ASSERT_TRUE(zvtest::WaitUntil([&] { return frame->busyPane()->maximum() == 0; }, 10000));
    EXPECT_EQ(frame->busyPane()->accessibleDescription(), U("Busy"));
    ASSERT_TRUE(zvtest::WaitUntil(
        [&] { return !frame->lookups().HasPendingWork() && frame->busyPane()->maximum() == 1; },
        20000));
    // The status pane changed from its start-up text, and its accessible description mirrors
    // whatever it now shows.
    EXPECT_NE(frame->statusPane()->text(), banner);
    EXPECT_EQ(frame->statusPane()->accessibleDescription(), frame->statusPane()->text());
    EXPECT_EQ(frame->busyPane()->accessibleDescription(), U("Idle"));
    const CSearchResultTableData &results = frame->document().SearchResults();
    // Row 0 is the looked-up keyword, and both engines' data columns were filled from the local
    // server.
    EXPECT_FALSE(results.GetText(0, U("Google Data")).isEmpty());
    EXPECT_FALSE(results.GetText(0, U("Bing Data")).isEmpty());
    EXPECT_TRUE(frame->document().IsModified());

    m_prompts.otherwise = QMessageBox::No;
    EXPECT_TRUE(tryClose(*frame));
}

TEST_F(MainFrameTest, RegionChangeAsksOnlyWhenKeywordResultsExist)
{
    auto frame = makeFrame();
    // The region is chosen by triggering every action whose data equals the region string, as a
    // click in the gallery would.
    auto choose = [&](const char *region) {
        // The gallery's action for the region.
        for (QAction *action : frame->findChildren<QAction *>())
            if (action->data().toString() == U(region))
                action->trigger();
    };
    // With no keyword rows, changing the region asks nothing. The pane shows the code before the
    // colon in upper case, so uk:United Kingdom gives UK.
    choose("uk:United Kingdom");
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
    EXPECT_EQ(frame->document().GetMarketRegion(), U("uk:United Kingdom"));
    EXPECT_EQ(frame->regionPane()->text(), U("UK"));

    // Once a keyword row exists, a region change asks once; No leaves the region as it was and Yes
    // applies it.
    addKeywords(*frame, { U("shoes") });
    m_prompts.otherwise = QMessageBox::No;
    choose("fr:France");
    EXPECT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_EQ(frame->document().GetMarketRegion(), U("uk:United Kingdom"));
    m_prompts.otherwise = QMessageBox::Yes;
    choose("fr:France");
    EXPECT_EQ(frame->document().GetMarketRegion(), U("fr:France"));
    EXPECT_EQ(frame->regionPane()->text(), U("FR"));
    EXPECT_EQ(frame->regionPane()->accessibleDescription(), U("FR"));
}

} // namespace

// The ribbon and the menus follow what the user does without anything polling them: a click on
// a keyword row enables the commands on its keyword.
TEST_F(MainFrameTest, CommandsFollowAClick)
{
    // Two rows are added, then the selection and current key are cleared. updateAll() makes the
    // Google search command start disabled.
    auto frame = makeFrame();
    frame->show();
    addKeywords(*frame, { U("red shoes"), U("blue shoes") });
    QApplication::processEvents();
    QAction *search = frame->commands().action(cmd::SearchInGoogle);
    frame->keywordList()->clearSelection();
    frame->document().SearchResults().SetCurrentKey(QString());
    frame->commands().updateAll();
    ASSERT_FALSE(search->isEnabled());

    QWidget *rows = frame->keywordList()->viewport();
    const QRect second
        = frame->keywordList()->visualRect(frame->keywordList()->model()->index(1, 0));
    // The click lands on the centre of row 1. Only event processing runs after it, with no update
    // call, yet the command must now be enabled.
    QTest::mouseClick(rows, Qt::LeftButton, {}, second.center());
    QApplication::processEvents();
    EXPECT_TRUE(search->isEnabled());
}

// "About" shows the about box, which names the program's version.
TEST_F(MainFrameTest, AboutNamesTheVersion)
{
    auto frame = makeFrame();
    // The about box is recorded as one prompt. ZV_VERSION is joined to the literal by string
    // concatenation, so the text must name that exact version.
    ASSERT_TRUE(frame->commands().execute(cmd::About));
    ASSERT_EQ(m_prompts.asked.size(), 1);
    EXPECT_EQ(m_prompts.asked.first().title, U("About ZENTRAVOX"));
    EXPECT_TRUE(m_prompts.asked.first().text.contains(U("ZENTRAVOX " ZV_VERSION)))
        << m_prompts.asked.first().text.toStdString();
}
