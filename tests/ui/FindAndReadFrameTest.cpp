// What a new user looks for and reads in the main window: Find on every page (and its "not
// found"), the settings dialog's names and values, the recent files, the PDF report form, the
// list exports, the header captions and first sort, the page status of failed lookups, the
// narrow ribbon, the remembered selection and splitter, and the names a screen reader reads.

#include "FrameTestSupport.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "data/EngineNames.h"
#include "lists/ListCommands.h"
#include "reports/ReportCustomData.h"
#include "settings/SettingsTable.h"
#include "store/RecentFileList.h"
#include "ui/app/CommandIds.h"
#include "ui/app/MainFrame.h"
#include "ui/competition/BaseKeywordList.h"
#include "ui/competition/CompetitionListViews.h"
#include "ui/competition/KovitaView.h"
#include "ui/competition/SERankCmpView.h"
#include "ui/competition/SERankListCtrl.h"
#include "ui/dialogs/CustomPdfDlg.h"
#include "ui/dialogs/EntryDialogs.h"
#include "ui/dialogs/SettingsDlg.h"
#include "ui/lists/XTHeaderCtrlEx.h"
#include "ui/platform/Prompts.h"
#include "ui/site/SiteAnalyzerWorkbench.h"
#include "ui/site/SitePopView.h"
#include "ui/widgets/PersistentComboBox.h"
#include "ui/widgets/PropertyGrid.h"
#include "ui/widgets/RibbonBar.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class FindAndReadFrame : public zvtest::FrameTest
{
protected:
    static CKovitaView *view(CMainFrame &frame)
    {
        return qobject_cast<CKovitaView *>(frame.competitionView());
    }
    static int tabOf(CKovitaView *view, const char *title)
    {
        for (int i = 0; i < view->count(); ++i)
            if (view->tabText(i) == U(title))
                return i;
        return -1;
    }
    // Runs Find with `text` typed into its dialog.
    static void find(CMainFrame &frame, const QString &text)
    {
        QTimer::singleShot(0, [text] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<CSingleRowEntryDlg *>(w);
                    dialog && w->isVisible()) {
                    dialog->comboBox()->setEditText(text);
                    dialog->accept();
                }
            }
        });
        frame.commands().execute(cmd::Find);
    }
};

// Find searches the page shown; on Compare Ranks its three lists in turn. A text that no list
// holds is said in the status bar.
TEST_F(FindAndReadFrame, FindWorksOnEveryPageAndSaysNotFound)
{
    auto frame = makeFrame();
    frame->show();
    ASSERT_TRUE(frame->commands().execute(cmd::OpenSampleProject));
    CKovitaView *tabs = view(*frame);
    ASSERT_TRUE(tabs);

    const int compare = tabOf(tabs, "Compare Ranks");
    ASSERT_GE(compare, 0);
    tabs->setCurrentIndex(compare);
    auto *ranks = qobject_cast<CSERankCmpView *>(tabs->Page(compare));
    ASSERT_TRUE(ranks);
    find(*frame, U("gearlab"));
    int found = -1;
    for (int engine = 0; engine < 3; ++engine)
        if (ranks->List(engine)->GetSingleSelection() >= 0)
            found = engine;
    EXPECT_EQ(found, 0); // the first list that holds it
    EXPECT_FALSE(frame->statusPane()->text().contains(U("not found")));

    find(*frame, U("no such text anywhere"));
    EXPECT_EQ(frame->statusPane()->text(), U("\"no such text anywhere\" was not found."));

    tabs->setCurrentIndex(tabOf(tabs, "Competition"));
    find(*frame, U("summit"));
    auto *sites = qobject_cast<CListBase *>(tabs->currentWidget());
    ASSERT_TRUE(sites);
    QString site;
    ASSERT_TRUE(sites->GetSelectedCellText(U("Site"), &site));
    EXPECT_TRUE(site.contains(U("summit"))) << site.toStdString();
}

// The Find box shows the last text selected: typing replaces it, so a typed "gearlab" stays
// "gearlab" (the history completes it inline, never appends to it).
TEST_F(FindAndReadFrame, TypingIntoTheFindBoxReplacesTheLastText)
{
    {
        CSingleRowEntryDlg first(*m_store, U("Find Text"), U("prompt"));
        first.comboBox()->setEditText(U("gearlab"));
        first.accept();
    }
    CSingleRowEntryDlg dialog(*m_store, U("Find Text"), U("prompt"), U("gearlab"));
    dialog.show();
    QLineEdit *edit = dialog.comboBox()->lineEdit();
    edit->setFocus();
    QTest::keyClicks(edit, U("gearlab"));
    EXPECT_EQ(dialog.comboBox()->currentText(), U("gearlab"));
    edit->selectAll();
    QTest::keyClicks(edit, U("gear"));
    dialog.accept();
    EXPECT_EQ(dialog.text().left(4), U("gear"));
    EXPECT_NE(dialog.text(), U("geargearlab"));
}

// The settings dialog: every name readable in its column, the width the user gives it kept,
// and each value cell read by a screen reader.
TEST_F(FindAndReadFrame, SettingsNamesAreReadableRememberedAndValuesExposed)
{
    int chosen = 0;
    {
        CSettingsDlg dialog(*m_store);
        dialog.show();
        QApplication::processEvents();
        CPropertyGrid *grid = dialog.grid();
        QTreeWidget *tree = grid->tree();
        const int names = static_cast<const QAbstractItemView *>(tree)->sizeHintForColumn(0);
        EXPECT_GE(tree->columnWidth(0), std::min(names, tree->viewport()->width() * 2 / 3));
        EXPECT_GT(tree->columnWidth(0), 150);

        // The value cells as the accessibility tree gives them.
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(tree);
        ASSERT_TRUE(table && table->tableInterface());
        QStringList values;
        for (int row = 0; row < table->tableInterface()->rowCount(); ++row) {
            QAccessibleInterface *name = table->tableInterface()->cellAt(row, 0);
            QAccessibleInterface *value = table->tableInterface()->cellAt(row, 1);
            if (name && value && name->text(QAccessible::Name) == U("Max Page Bytes"))
                values << value->text(QAccessible::Name);
            if (name && value && name->text(QAccessible::Name) == U("Watermark"))
                values << value->text(QAccessible::Name);
        }
        EXPECT_EQ(values, (QStringList { U("67108864"), U("SEO Report.") }));
        grid->setValue(grid->findItem(U("Max Page Bytes")), 2048);
        QTreeWidgetItem *bytes = grid->findItem(U("Max Page Bytes"));
        EXPECT_EQ(bytes->data(1, Qt::AccessibleTextRole).toString(), U("2048"));

        chosen = tree->columnWidth(0) + 37;
        tree->header()->resizeSection(0, chosen);
    }
    CSettingsDlg again(*m_store);
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.grid()->tree()->columnWidth(0), chosen);
}

// The File menu names the recent projects (the path as tooltip); a screen reader reads the
// names too.
TEST_F(FindAndReadFrame, RecentFilesShowTheirNames)
{
    auto frame = makeFrame();
    ASSERT_TRUE(frame->document().NewProject(U("Alpha Shop")));
    ASSERT_TRUE(frame->document().NewProject(U("Beta Shop")));
    const QStringList files = CRecentFileList(*m_store).Entries();
    ASSERT_EQ(files.size(), 2);
    QMenu *menu = frame->ribbon()->applicationButton()->menu();
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    QAction *first = frame->commands().action(cmd::RecentFile1);
    QAction *second = frame->commands().action(cmd::RecentFile1 + 1);
    EXPECT_EQ(first->text(), U("&1 Beta Shop"));
    EXPECT_EQ(second->text(), U("&2 Alpha Shop"));
    EXPECT_EQ(first->toolTip(), files.at(0));
    EXPECT_FALSE(frame->commands().action(cmd::RecentFile1 + 2)->isVisible());
    // The periodic refresh keeps the names.
    frame->commands().updateAll();
    EXPECT_EQ(first->text(), U("&1 Beta Shop"));
}

// Customize PDF Reports: one labelled field each, showing what the reports use, writing the same
// setting the reports read.
TEST_F(FindAndReadFrame, PdfReportFormShowsAndWritesTheFields)
{
    CCustomPdfDlg dialog(*m_store);
    EXPECT_EQ(dialog.headingField()->text(), CReportCustomData::DefaultHeading());
    EXPECT_EQ(dialog.footerTextField()->text(), CReportCustomData::DefaultFooterText());
    EXPECT_EQ(dialog.headingField()->accessibleName(), U("Report heading"));
    EXPECT_EQ(dialog.footerLinkField()->accessibleName(), U("Footer link"));
    dialog.headingField()->setText(U("Shoe Market 2026"));
    dialog.footerLinkField()->setText(U("x"));
    dialog.accept();
    const CReportCustomData read = CReportCustomData::FromSettings(*m_store);
    EXPECT_EQ(read.heading, U("Shoe Market 2026"));
    EXPECT_EQ(read.footerText, CReportCustomData::DefaultFooterText());
    EXPECT_FALSE(read.HasFooterLine());
    CCustomPdfDlg reopened(*m_store);
    EXPECT_EQ(reopened.headingField()->text(), U("Shoe Market 2026"));
}

// Every competition list offers the CSV and Excel exports in its context menu; headers show
// their whole caption; the first click on a rank column puts rank 1 first.
TEST_F(FindAndReadFrame, CompetitionListsExportShowWholeCaptionsAndSortRanksFromOne)
{
    auto frame = makeFrame();
    frame->show();
    ASSERT_TRUE(frame->commands().execute(cmd::OpenSampleProject));
    CKovitaView *tabs = view(*frame);
    for (const char *title : { "Competition", "Top Titles", "Top URLs", "Keywords" }) {
        auto *list = qobject_cast<CListBase *>(tabs->Page(tabOf(tabs, title)));
        ASSERT_TRUE(list) << title;
        std::unique_ptr<QMenu> menu(list->BuildContextMenu(nullptr));
        QStringList items;
        for (QAction *action : menu->actions())
            if (action->menu())
                for (QAction *sub : action->menu()->actions())
                    items << sub->text();
        for (const char *item : { "All To CSV File...", "All To Excel File..." })
            EXPECT_TRUE(items.contains(U(item))) << title << ": " << item;
    }

    auto *sites = qobject_cast<CListBase *>(tabs->Page(tabOf(tabs, "Competition")));
    tabs->setCurrentWidget(sites);
    CXTHeaderCtrlEx *header = sites->Header();
    const int google = sites->FindColumn(U("Google #"));
    ASSERT_GE(google, 0);
    EXPECT_GE(header->sectionSize(google), header->CaptionWidth(google));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(google) + header->sectionSize(google) / 2,
            header->height() / 2));
    const CGenericTableData *table = sites->Table();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetValue(0, U("Google #")).ToInt64(), 1);
}

// A failed lookup is said where the results would be: the tab bar's corner names each
// engine's page, the reasons in its tooltip; it says nothing while every page gave results.
TEST_F(FindAndReadFrame, FailedLookupsAreShownWithTheirReason)
{
    auto frame = makeFrame();
    frame->show();
    CKovitaDoc &doc = frame->document();
    const QString keyword = U("blue shoes");
    doc.StoreKeywordResult(keyword, EngineName(kGoogle), U("Could not connect to server"), false);
    doc.StoreKeywordResult(keyword, EngineName(kYahoo), U("Could not connect to server"), false);
    doc.StoreKeywordResult(keyword, EngineName(kBing), U("Could not connect to server"), false);
    frame->RefreshPanes(-1);
    frame->keywordList()->SelectRow(0);
    QLabel *status = view(*frame)->PageStatusLabel();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(status->text().contains(U("Google: not fetched"))) << status->text().toStdString();
    EXPECT_TRUE(status->toolTip().contains(U("Could not connect to server")));
    EXPECT_EQ(status->accessibleName(), U("Page Status"));

    ASSERT_TRUE(frame->commands().execute(cmd::OpenSampleProject));
    EXPECT_FALSE(status->isVisible());
}

// The ribbon at 800 pixels: every group of both workbenches' tabs in view without scrolling, and
// no scroll bar over the captions.
TEST_F(FindAndReadFrame, NarrowWindowKeepsEveryRibbonGroupInView)
{
    auto frame = makeFrame();
    frame->resize(800, 600);
    frame->show();
    QApplication::processEvents();
    CRibbonBar *ribbon = frame->ribbon();
    QList<CRibbonGroup *> groups;
    for (const char *tab : { "Brainstorm", "Site Analyzer" }) {
        for (int i = 0; i < 2; ++i)
            if (ribbon->currentTabName() != U(tab))
                ribbon->setCurrentTab(1 - ribbon->currentTab());
        ASSERT_EQ(ribbon->currentTabName(), U(tab));
        QApplication::processEvents();
        QScrollArea *scroll = nullptr;
        for (QScrollArea *candidate : ribbon->findChildren<QScrollArea *>())
            if (candidate->widget() && candidate->widget()->accessibleName() == U(tab))
                scroll = candidate;
        ASSERT_TRUE(scroll) << tab;
        EXPECT_TRUE(scroll->isVisible()) << tab;
        const QList<CRibbonGroup *> tabGroups = scroll->widget()->findChildren<CRibbonGroup *>();
        ASSERT_FALSE(tabGroups.isEmpty()) << tab;
        for (CRibbonGroup *group : tabGroups) {
            const QRect inView
                = QRect(group->mapTo(scroll->viewport(), QPoint(0, 0)), group->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(inView))
                << tab << ": " << group->accessibleName().toStdString() << " at " << inView.x()
                << "+" << inView.width() << " y " << inView.y() << "+" << inView.height() << " in "
                << scroll->viewport()->width() << "x" << scroll->viewport()->height();
        }
        groups += tabGroups;
    }
    // Wide again: the labels come back (the Brainstorm tab needs about 1640 pixels for all).
    frame->resize(1700, 800);
    QApplication::processEvents();
    for (CRibbonGroup *group : groups)
        EXPECT_FALSE(group->isCompact()) << group->accessibleName().toStdString();
}

// The last single selection of a list comes back when a project opens, as at the next start;
// the task panel's width is kept under the splitter's section, read once from the old one.
TEST_F(FindAndReadFrame, LastSelectionAndPanelWidthAreRestored)
{
    m_store->SetInt(U("Top Sites View"), U("Last Single Selection"), 2);
    m_store->SetInt(U("Task Panel"), key::Width, 301);
    auto frame = makeFrame();
    ASSERT_TRUE(frame->commands().execute(cmd::OpenSampleProject));
    CKovitaView *tabs = view(*frame);
    auto *sites = qobject_cast<CListBase *>(tabs->Page(tabOf(tabs, "Competition")));
    ASSERT_TRUE(sites);
    EXPECT_EQ(sites->GetSingleSelection(), 2);

    EXPECT_EQ(m_store->GetInt(U("Splitter-Column"), key::Width, 0), 301);
    EXPECT_FALSE(m_store->HasValue(U("Task Panel"), key::Width));
    frame->saveLayout();
    EXPECT_FALSE(m_store->HasValue(U("Task Panel"), key::Width));
    EXPECT_TRUE(m_store->HasValue(U("Splitter-Column"), key::Width));
}

// What a screen reader reads: the keyword field by its label, the splitter handles by name, the
// keyword list's column header through the table interface.
TEST_F(FindAndReadFrame, ScreenReaderNamesOfFieldsDividersAndHeaders)
{
    auto frame = makeFrame();
    frame->show();
    frame->keywordBox()->setEditText(U("green shoes"));
    EXPECT_EQ(frame->keywordBox()->lineEdit()->accessibleName(), U("Base Keyword"));
    QAccessibleInterface *field
        = QAccessible::queryAccessibleInterface(frame->keywordBox()->lineEdit());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(QAccessible::Name), U("Base Keyword"));

    for (QSplitter *splitter : frame->findChildren<QSplitter *>()) {
        for (int i = 1; i < splitter->count(); ++i)
            EXPECT_FALSE(splitter->handle(i)->accessibleName().isEmpty())
                << splitter->objectName().toStdString();
    }

    frame->document().SearchResults().FindOrAddKeywordRow(U("green shoes"));
    frame->RefreshPanes(-1);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(frame->keywordList());
    ASSERT_TRUE(list && list->tableInterface());
    QAccessibleInterface *cell = list->tableInterface()->cellAt(0, 0);
    ASSERT_TRUE(cell && cell->tableCellInterface());
    const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->columnHeaderCells();
    // Qt makes the header cells for the caller, who hands them to the cache to delete them.
    const auto deleteHeaders = qScopeGuard([&headers] {
        for (QAccessibleInterface *header : headers)
            QAccessible::deleteAccessibleInterface(
                QAccessible::registerAccessibleInterface(header));
    });
    ASSERT_FALSE(headers.isEmpty());
    EXPECT_EQ(headers.first()->text(QAccessible::Name), U("Keyword"));
}

// "Add URLs" from the URL list (the keyboard route) opens the same labelled multi-row dialog
// as the ribbon's button.
TEST_F(FindAndReadFrame, AddUrlsFromTheUrlListOpensTheMultiRowDialog)
{
    CPrompts::SetScript(nullptr); // the dialog itself shows
    auto frame = makeFrame();
    frame->show();
    frame->showWorkbench(CMainFrame::Workbench::SiteAnalyzer);
    CMySitePopView *list = frame->siteWorkbench()->SiteList();
    ASSERT_TRUE(list);
    list->setFocus();
    QString title;
    QString name;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<CMultiRowEntryDlg *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        title = dialog->windowTitle();
        name = dialog->editBox()->accessibleName();
        dialog->editBox()->setPlainText(U("shop.example\nblog.example"));
        dialog->accept();
    });
    ASSERT_TRUE(frame->commands().execute(cmd::AddUrls));
    CPrompts::SetScript(&m_prompts);
    EXPECT_EQ(title, U("Add URLs"));
    EXPECT_EQ(name, U("Please type in the URLs (one entry per line)"));
    EXPECT_EQ(frame->document().SiteTable().GetRowCount(), 2);
    frame->lookups().StopAllLookups();
}

// The printout says what it prints: the list and the keyword under the project's title.
TEST_F(FindAndReadFrame, PrintoutNamesTheListAndTheKeyword)
{
    auto frame = makeFrame();
    ASSERT_TRUE(frame->commands().execute(cmd::OpenSampleProject));
    CKovitaView *tabs = view(*frame);
    auto *titles = qobject_cast<CListBase *>(tabs->Page(tabOf(tabs, "Top Titles")));
    ASSERT_TRUE(titles);
    EXPECT_EQ(titles->PrintSubtitle(),
        U("Top Titles \u2013 \u201C") + frame->document().SearchResults().GetCurrentKey()
            + U("\u201D"));
}

} // namespace
