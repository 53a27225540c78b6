// The window driven as a user drives it: real key presses and mouse clicks through Qt's event
// delivery (shortcuts, double clicks, context menus), not calls of the command functions.

#include "FrameTestSupport.h"

#include "app/LookupControl.h"
#include "ui/app/CommandIds.h"
#include "ui/app/MainFrame.h"
#include "ui/competition/BaseKeywordList.h"
#include "ui/competition/KovitaView.h"
#include "ui/dialogs/EntryDialogs.h"
#include "ui/lists/ListBase.h"
#include "ui/widgets/PersistentComboBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class RealInput : public zvtest::FrameTest
{
protected:
    void SetUp() override
    {
        zvtest::FrameTest::SetUp();
        m_frame = makeFrame();
        m_frame->lookups().StopTimer(); // lookups are queued, never sent
        m_frame->resize(1280, 800);
        m_frame->show();
        QApplication::setActiveWindow(m_frame.get());
        QApplication::processEvents();
        ASSERT_TRUE(m_frame->commands().execute(cmd::OpenSampleProject));
        QApplication::processEvents();
    }

    CKovitaView *tabs() const { return qobject_cast<CKovitaView *>(m_frame->competitionView()); }
    CListBase *showTab(const char *title)
    {
        CKovitaView *view = tabs();
        for (int i = 0; i < view->count(); ++i)
            if (view->tabText(i) == U(title))
                view->setCurrentIndex(i);
        QApplication::processEvents();
        return qobject_cast<CListBase *>(view->ActivePage());
    }
    static QPoint rowCenter(CListBase *list, int row)
    {
        return list->visualRect(list->model()->index(row, 1)).center();
    }
    // Types `text` into the Find dialog as soon as it shows and presses Enter.
    static void answerFind(const QString &text)
    {
        QTimer::singleShot(0, [text] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<CSingleRowEntryDlg *>(w);
                if (dialog && w->isVisible()) {
                    dialog->comboBox()->setEditText(text);
                    QTest::keyClick(dialog->comboBox(), Qt::Key_Return);
                }
            }
        });
    }

    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace

// Ctrl+F asks for a text and selects the first row holding it; F3 goes on to the next one.
TEST_F(RealInput, CtrlFFindsAndF3FindsAgain)
{
    CListBase *sites = showTab("Competition");
    ASSERT_TRUE(sites);
    sites->setFocus();
    QApplication::processEvents();
    answerFind(U(".example"));
    QTest::keyClick(sites, Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    const int first = sites->GetSingleSelection();
    ASSERT_GE(first, 0);
    EXPECT_TRUE(sites->model()->index(first, 1).data().toString().contains(U(".example")));

    // The offscreen platform does not give the window back its activation after the dialog.
    QApplication::setActiveWindow(m_frame.get());
    sites->setFocus();
    QTest::keyClick(sites, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_NE(sites->GetSingleSelection(), first);
}

// F1 shows the quick help and hides it again.
TEST_F(RealInput, F1TogglesTheQuickHelp)
{
    QDockWidget *help = m_frame->pane(cmd::PaneHelp);
    ASSERT_TRUE(help);
    const bool before = help->isVisible();
    QTest::keyClick(m_frame.get(), Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_NE(help->isVisible(), before);
    QTest::keyClick(m_frame.get(), Qt::Key_F1);
    QApplication::processEvents();
    EXPECT_EQ(help->isVisible(), before);
}

// A double click on a keyword suggestion queues its lookup on the three engines.
TEST_F(RealInput, DoubleClickOnASuggestionQueuesItsLookup)
{
    CListBase *suggestions = showTab("Keywords");
    ASSERT_TRUE(suggestions);
    ASSERT_GT(suggestions->RowCount(), 0);
    ASSERT_TRUE(m_frame->lookups().LookupQueue().isEmpty());
    const QPoint at = rowCenter(suggestions, 0);
    QTest::mouseClick(suggestions->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(suggestions->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(m_frame->lookups().LookupQueue().size(), 3);
}

// A right click on a row opens the list's menu there, with the row selected.
TEST_F(RealInput, RightClickOnARowOpensItsMenu)
{
    CListBase *urls = showTab("Top URLs");
    ASSERT_TRUE(urls);
    ASSERT_GT(urls->RowCount(), 1);
    QStringList items;
    QTimer::singleShot(0, [&items] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    items << action->text();
            menu->close();
        }
    });
    const QPoint at = rowCenter(urls, 1);
    QTest::mouseClick(urls->viewport(), Qt::LeftButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, urls->viewport()->mapToGlobal(at));
    QApplication::sendEvent(urls->viewport(), &event);
    QApplication::processEvents();
    EXPECT_EQ(urls->GetSingleSelection(), 1);
    EXPECT_FALSE(items.isEmpty());
    EXPECT_TRUE(items.contains(U("Open in Browser"))) << items.join(U(" | ")).toStdString();
}
