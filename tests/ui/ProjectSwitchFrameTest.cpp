// The main window as a new user meets it: the first steps, the sample project (opened as the
// user left it, rebuilt only when asked), a fresh keyword bar in the next project, a keyword
// picked while a lookup runs staying picked, and a tall page snapshot that never sizes the
// window.

#include "FrameTestSupport.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "settings/SettingsTable.h"
#include "ui/app/CommandIds.h"
#include "ui/app/MainFrame.h"
#include "ui/competition/BaseKeywordList.h"
#include "ui/competition/CompetitionListViews.h"
#include "ui/competition/KovitaView.h"
#include "ui/views/CompetitionMenus.h"
#include "ui/widgets/PaneHelpView.h"
#include "ui/widgets/PersistentComboBox.h"
#include "ui/widgets/SnapshotPane.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <thread>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class ProjectSwitchFrame : public zvtest::FrameTest
{
protected:
    static bool enabled(CMainFrame &frame, int id)
    {
        frame.commands().update(id);
        return frame.commands().action(id)->isEnabled();
    }
    static QStringList keywords(CMainFrame &frame)
    {
        QStringList list;
        const CSearchResultTableData &table = frame.document().SearchResults();
        for (int row = 0; row < table.GetRowCount(); ++row)
            list << table.GetText(row, CSearchResultTableData::KeywordColumn());
        return list;
    }
};

// Open Sample Project opens the sample as the user left it, whether another project or the
// sample itself is open; only the confirmed rebuild brings the shipped sample back, and the
// window then shows the rebuilt data.
TEST_F(ProjectSwitchFrame, SampleProjectIsOpenedAsLeftAndRebuiltOnlyWhenConfirmed)
{
    auto frame = makeFrame();
    EXPECT_FALSE(enabled(*frame, cmd::RebuildSampleProject)); // nothing to rebuild
    ASSERT_TRUE(frame->commands().execute(cmd::OpenSampleProject));
    const QString samplePath = frame->document().GetPathName();
    ASSERT_TRUE(QFileInfo(samplePath).isFile());
    ASSERT_EQ(keywords(*frame).size(), 3);

    frame->document().SearchResults().FindOrAddKeywordRow(U("my own keyword"));
    frame->document().SetModifiedFlag(true);
    ASSERT_TRUE(frame->commands().execute(cmd::Save));

    // With the sample open: nothing is written, the window keeps what it shows.
    const QDateTime written = QFileInfo(samplePath).lastModified();
    frame->document().SearchResults().FindOrAddKeywordRow(U("unsaved keyword"));
    frame->document().SetModifiedFlag(true);
    frame->commands().execute(cmd::OpenSampleProject);
    EXPECT_EQ(QFileInfo(samplePath).lastModified(), written);
    EXPECT_TRUE(keywords(*frame).contains(U("unsaved keyword")));
    EXPECT_EQ(frame->keywordList()->RowCount(), 5);

    // From another project: the saved sample, with the user's keyword.
    m_prompts.otherwise = QMessageBox::No; // drop the unsaved keyword
    ASSERT_TRUE(frame->document().NewProject(U("Other")));
    frame->commands().execute(cmd::OpenSampleProject);
    EXPECT_EQ(frame->document().GetPathName(), samplePath);
    EXPECT_EQ(keywords(*frame).size(), 4);
    EXPECT_TRUE(keywords(*frame).contains(U("my own keyword")));

    // Rebuild: No keeps everything; Yes replaces the files and the window shows the new data.
    ASSERT_TRUE(enabled(*frame, cmd::RebuildSampleProject));
    m_prompts.asked.clear();
    m_prompts.otherwise = QMessageBox::No;
    frame->commands().execute(cmd::RebuildSampleProject);
    ASSERT_EQ(m_prompts.Texts().size(), 1);
    EXPECT_TRUE(m_prompts.Texts().first().contains(U("Rebuild the sample project?")));
    EXPECT_EQ(keywords(*frame).size(), 4);
    m_prompts.otherwise = QMessageBox::Yes;
    frame->commands().execute(cmd::RebuildSampleProject);
    EXPECT_EQ(frame->document().GetPathName(), samplePath);
    EXPECT_EQ(keywords(*frame).size(), 3);
    EXPECT_FALSE(keywords(*frame).contains(U("my own keyword")));
    EXPECT_EQ(frame->keywordList()->RowCount(), 3);
    EXPECT_FALSE(frame->document().IsModified());
}

// The keyword typed and the status text of one project are gone when the next one opens, so
// OK cannot look the old keyword up in the new project.
TEST_F(ProjectSwitchFrame, KeywordBarAndStatusStartEmptyInTheNextProject)
{
    auto frame = makeFrame();
    const QString banner = frame->statusPane()->text();
    ASSERT_TRUE(frame->document().NewProject(U("First")));
    const QString first = frame->document().GetPathName();
    ASSERT_TRUE(frame->document().NewProject(U("Second")));
    frame->keywordBox()->setEditText(U("green shoes"));
    frame->keywordOkButton()->click();
    frame->lookups().StopAllLookups();
    frame->keywordBox()->setEditText(U("typed but not sent"));
    frame->statusPane()->setText(U("google: failed"));
    m_prompts.otherwise = QMessageBox::No;

    ASSERT_TRUE(frame->openProjectFile(first));
    EXPECT_TRUE(frame->keywordBox()->currentText().isEmpty());
    EXPECT_EQ(frame->statusPane()->text(), banner);
    frame->keywordOkButton()->click();
    EXPECT_EQ(frame->document().SearchResults().GetRowCount(), 0);
    EXPECT_TRUE(frame->lookups().LookupQueue().isEmpty());
    // The history of the bar stays.
    EXPECT_TRUE(frame->keywordBox()->entries().contains(U("green shoes")));
}

// "<CLEAR>" typed into the keyword bar empties its history for good: after a normal close the
// settings hold no entry and no count.
TEST_F(ProjectSwitchFrame, ClearedKeywordHistoryStaysClearedAfterClose)
{
    {
        auto frame = makeFrame();
        frame->show();
        QLineEdit *edit = frame->keywordBox()->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, U("green shoes"));
        QTest::keyClick(edit, Qt::Key_Return);
        frame->lookups().StopAllLookups();
        edit->selectAll();
        QTest::keyClicks(edit, U("<CLEAR>"));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(frame->keywordBox()->entries().isEmpty());
        m_prompts.otherwise = QMessageBox::No;
        ASSERT_TRUE(frame->close());
    }
    EXPECT_EQ(m_store->GetInt(section::BaseKeywordList, U("Count"), 0), 0);
    EXPECT_FALSE(m_store->HasValue(section::BaseKeywordList, U("1")));
    EXPECT_TRUE(m_store->GetText(section::BaseKeywordList, U("Selection"), {}).isEmpty());
}

// The first start shows the help pane's first steps; its "Open Sample Project" link opens the
// sample. A topic reached by a link offers a way back.
TEST_F(ProjectSwitchFrame, FirstStepsLeadToTheSampleAndHelpPagesLeadBack)
{
    auto frame = makeFrame();
    frame->show();
    EXPECT_FALSE(frame->pane(cmd::PaneHelp)->isVisible());
    frame->showFirstSteps();
    ASSERT_TRUE(frame->pane(cmd::PaneHelp)->isVisible());
    CPaneHelpView *help = frame->helpView();
    EXPECT_TRUE(help->bodyHtml().contains(U("href=\"command:2299\"")));
    EXPECT_TRUE(help->toPlainText().contains(U("Open Sample Project")));
    emit help->anchorClicked(QUrl(U("command:2299")));
    EXPECT_EQ(keywords(*frame).size(), 3);

    // The views the help names are the tabs there are.
    auto *view = qobject_cast<CKovitaView *>(frame->competitionView());
    ASSERT_TRUE(view);
    const QString text = help->toPlainText();
    for (int i = 0; i < view->count(); ++i)
        EXPECT_TRUE(text.contains(view->tabText(i))) << view->tabText(i).toStdString();
    for (const char *missing : { "Top Sites", "Suggestions" })
        EXPECT_FALSE(text.contains(U(missing))) << missing;

    EXPECT_FALSE(help->canGoBack());
    emit help->anchorClicked(QUrl(U("#Projects")));
    EXPECT_EQ(help->shownTopic(), U("[[Projects]]"));
    EXPECT_TRUE(help->toPlainText().contains(U("Back")));
    help->setFocus();
    QTest::keyClick(help, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(help->shownTopic(), U("[[Competition Research]]"));
    emit help->anchorClicked(QUrl(U("#Zede Rav")));
    emit help->anchorClicked(QUrl(U("back:")));
    EXPECT_EQ(help->shownTopic(), U("[[Competition Research]]"));
    EXPECT_FALSE(help->toPlainText().contains(U("Back")));
}

// A page snapshot far taller than the screen is fitted into the thumbnail pane: neither the
// pane nor the window grows, the status bar stays in the window, also after hiding the pane.
TEST_F(ProjectSwitchFrame, TallSnapshotIsFittedAndNeverSizesTheWindow)
{
    const QString thumbnail = m_dir.filePath(U("tall.png"));
    QImage image(180, 1426, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(thumbnail));

    auto frame = makeFrame();
    frame->resize(1024, 700);
    frame->show();
    const QSize before = frame->size();
    CKovitaDoc &doc = frame->document();
    doc.SiteTable().FindOrAddUrlRow(U("http://tall.example"));
    doc.SiteTable().SetText(0, U("Thumbnail"), thumbnail);
    doc.SiteTable().SetCurrentKey(U("http://tall.example"));
    ASSERT_TRUE(frame->commands().execute(cmd::ShowPreview));
    QApplication::processEvents();

    auto *pane = qobject_cast<CSnapshotPane *>(frame->pane(cmd::PaneSnapshot)->widget());
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->ShownFile(), thumbnail);
    EXPECT_EQ(pane->pictureSize(), QSize(180, 1426));
    EXPECT_EQ(frame->size(), before);
    EXPECT_LE(pane->height(), frame->height());
    const QRect drawn = pane->drawnRect();
    EXPECT_TRUE(pane->rect().contains(drawn)) << drawn.height() << " in " << pane->height();
    EXPECT_LT(drawn.height(), 1426);
    const QRect status = frame->statusBar()->geometry();
    EXPECT_LE(status.bottom(), frame->rect().bottom());

    frame->commands().execute(cmd::ClosePreview);
    QApplication::processEvents();
    EXPECT_EQ(frame->size(), before);
}

// A suggestion looked up (and selected) and then another keyword clicked while its lookup runs:
// when the lookup finishes, the clicked keyword is still the current one, in the list and in the
// views, so that commands on a row act on it.
TEST_F(ProjectSwitchFrame, KeywordPickedWhileALookupRunsStaysCurrent)
{
    zvtest::LocalEngines engines(300);
    engines.aim(*m_store);
    auto frame = makeFrame();
    frame->show();
    ASSERT_TRUE(frame->commands().execute(cmd::OpenSampleProject));
    CSearchResultTableData &results = frame->document().SearchResults();
    auto *view = qobject_cast<CKovitaView *>(frame->competitionView());
    ASSERT_TRUE(view);
    CKwSuggestionView *suggestions = nullptr;
    for (int i = 0; i < view->count(); ++i)
        if (auto *page = qobject_cast<CKwSuggestionView *>(view->Page(i)))
            suggestions = page, view->setCurrentIndex(i);
    ASSERT_TRUE(suggestions);
    ASSERT_GT(suggestions->RowCount(), 0);
    suggestions->SelectRow(0);
    QString suggestion;
    ASSERT_TRUE(suggestions->GetSelectedCellText(U("Keyword"), &suggestion));
    ASSERT_TRUE(suggestions->executeCommand(viewcmd::LookupSelected));
    ASSERT_EQ(results.GetCurrentKey(), suggestion);
    ASSERT_TRUE(frame->lookups().IsBusy());

    // The user clicks another keyword of the list.
    CBaseKeywordList *list = frame->keywordList();
    const int row = results.FindRowNoCase(
        CSearchResultTableData::KeywordColumn(), U("waterproof rain jacket"));
    ASSERT_GE(row, 0);
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(results.GetCurrentKey(), U("waterproof rain jacket"));

    ASSERT_TRUE(zvtest::WaitUntil([&] { return !frame->lookups().HasPendingWork(); }, 30000));
    QApplication::processEvents();
    EXPECT_FALSE(results.GetText(results.FindKeywordRow(suggestion), U("Google Data")).isEmpty());
    EXPECT_EQ(results.GetCurrentKey(), U("waterproof rain jacket"));
    EXPECT_EQ(list->SelectedKeyword(), U("waterproof rain jacket"));
    frame->lookups().StopAllLookups();
    m_prompts.otherwise = QMessageBox::No;
}

} // namespace
