// The main window's small widgets and dialogs: the combo box history, the project name
// dialog, the settings dialog, the entry dialogs, the progress window and the picture fit.

#include "support/TempSettingsTest.h"

#include "settings/SettingsTable.h"
#include "ui/dialogs/EntryDialogs.h"
#include "ui/dialogs/ProgressDlg.h"
#include "ui/dialogs/ProjectSaveAsDlg.h"
#include "ui/dialogs/SettingsDlg.h"
#include "ui/platform/Prompts.h"
#include "ui/widgets/PersistentComboBox.h"
#include "ui/widgets/PictureCtrl.h"
#include "ui/widgets/PropertyGrid.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

using namespace zv;

namespace {

const QString kSection = QStringLiteral("Base Keyword List");

class PersistentComboTest : public zvtest::TempSettingsTest
{
protected:
    QStringList stored() const
    {
        QStringList list;
        const int count = m_store->GetInt(kSection, QStringLiteral("Count"), 0);
        for (int i = 1; i <= count; ++i)
            list << m_store->GetText(kSection, QString::number(i), {});
        return list;
    }
};

TEST_F(PersistentComboTest, HistoryRulesAndStoredKeys)
{
    {
        // The box lives in an inner scope so that its destructor has run before the stored keys
        // are checked below.
        CPersistentComboBox box;
        // The history limit is 2, and the same store and section are used again by the second box
        // further down.
        box.setUp(*m_store, kSection, 2, true);
        EXPECT_TRUE(box.commitText(QStringLiteral("  red shoes ")));
        EXPECT_TRUE(box.commitText(QStringLiteral("blue")));
        EXPECT_TRUE(box.commitText(QStringLiteral("green")));
        // At its limit of 2 the list grows to 3 and stays there.
        EXPECT_TRUE(box.commitText(QStringLiteral("yellow")));
        // After four commits with a limit of 2, three entries are kept, newest first, so "red
        // shoes", the oldest, has been dropped.
        EXPECT_EQ(box.entries(),
            (QStringList {
                QStringLiteral("yellow"), QStringLiteral("green"), QStringLiteral("blue") }));
        // The same text in other letter case moves to the top, spelled as typed.
        EXPECT_TRUE(box.commitText(QStringLiteral("BLUE")));
        // "BLUE" replaces "blue" instead of adding a fourth entry, so the oldest entry kept is now
        // "green".
        EXPECT_EQ(box.entries(),
            (QStringList {
                QStringLiteral("BLUE"), QStringLiteral("yellow"), QStringLiteral("green") }));
        EXPECT_EQ(box.count(), 3);
        EXPECT_EQ(box.currentText(), QStringLiteral("BLUE"));
        // A text of blanks only is refused with false, and the list keeps its three entries.
        EXPECT_FALSE(box.commitText(QStringLiteral("   ")));
        EXPECT_EQ(box.entries().size(), 3);
    }
    // Saved when the box goes away; loaded by the next one.
    EXPECT_EQ(stored(),
        (QStringList {
            QStringLiteral("BLUE"), QStringLiteral("yellow"), QStringLiteral("green") }));
    // Besides the numbered entries, the section keeps the current text under "Selection".
    EXPECT_EQ(m_store->GetText(kSection, QStringLiteral("Selection"), {}), QStringLiteral("BLUE"));
    // A new box set up on the same section loads the three entries and restores "BLUE" as its
    // current text.
    CPersistentComboBox again;
    again.setUp(*m_store, kSection, 2, true);
    EXPECT_EQ(again.count(), 3);
    EXPECT_EQ(again.currentText(), QStringLiteral("BLUE"));

    // "<clear>" in any case empties the history and deletes the numbered keys.
    EXPECT_FALSE(again.commitText(QStringLiteral("<CLEAR>")));
    EXPECT_EQ(again.count(), 0);
    // The default of -1 tells a missing key apart from a stored count of 0.
    EXPECT_EQ(m_store->GetInt(kSection, QStringLiteral("Count"), -1), 0);
    EXPECT_FALSE(m_store->HasValue(kSection, QStringLiteral("1")));
}

class SaveAsDialogTest : public zvtest::TempSettingsTest
{
};

TEST_F(SaveAsDialogTest, NameRulesAndOverwriteQuestion)
{
    // Each case gives a typed name, the scripted answer, and the expected outcome; `asked` is
    // every question text joined with '|'.
    struct Case
    {
        const char *typed;
        QMessageBox::StandardButton answer; // to the overwrite question
        bool accepted;
        const char *name;
        const char *asked; // "" when nothing is asked
    };
    // Dots and colons do not survive in a name, so a name of only punctuation is empty and
    // refused. "existing ONE" still matches "Existing One", which shows that the overwrite check
    // ignores letter case. Only Yes accepts; No and Cancel both keep the dialog open. "<clear>" is
    // saved as "clear".
    const Case cases[] = {
        { "My.Project: 2013", QMessageBox::NoButton, true, "My Project 2013", "" },
        { "  ..:;  ", QMessageBox::NoButton, false, "", "Invalid or empty project name" },
        { "", QMessageBox::NoButton, false, "", "Invalid or empty project name" },
        { "existing ONE", QMessageBox::Yes, true, "existing ONE", "Overwrite \"existing ONE\"?" },
        { "Existing One", QMessageBox::No, false, "", "Overwrite \"Existing One\"?" },
        { "Existing One", QMessageBox::Cancel, false, "", "Overwrite \"Existing One\"?" },
        { "<clear>", QMessageBox::NoButton, true, "clear", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh dialog and fresh prompts for each case keep one case's question texts out of the
        // next case's check.
        CProjectSaveAsDlg dialog(*m_store, { QStringLiteral("Existing One") });
        CScriptedPrompts prompts;
        prompts.otherwise = c.answer;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Project As"));
        dialog.nameBox()->setEditText(QString::fromUtf8(c.typed));
        // Calling accept() without exec() runs the dialog's checks directly, and result() then
        // shows whether it closed as accepted.
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted)
            EXPECT_EQ(dialog.projectName().toStdString(), c.name);
        EXPECT_EQ(prompts.Texts().join(QLatin1Char('|')).toStdString(), c.asked);
    }
    // The last name typed, "<clear>", emptied the history "Project Names".
    EXPECT_EQ(m_store->GetInt(section::ProjectNames, QStringLiteral("Count"), -1), 0);
}

TEST_F(SaveAsDialogTest, ListDisabledWithoutProjectsAndCopiesTheChosenName)
{
    // With no projects to choose from, the list is disabled.
    CProjectSaveAsDlg empty(*m_store, {});
    EXPECT_FALSE(empty.projectList()->isEnabled());
    CProjectSaveAsDlg dialog(*m_store, { QStringLiteral("Alpha"), QStringLiteral("Beta") });
    EXPECT_TRUE(dialog.projectList()->isEnabled());
    // Choosing row 1 copies "Beta" into the name box.
    dialog.projectList()->setCurrentRow(1);
    EXPECT_EQ(dialog.nameBox()->currentText(), QStringLiteral("Beta"));
}

class EntryDialogTest : public zvtest::TempSettingsTest
{
};

TEST_F(EntryDialogTest, SingleRowClosesOnlyForATextTheHistoryTakes)
{
    // An empty title and prompt fall back to the default title.
    CSingleRowEntryDlg untitled(*m_store, QString(), QString());
    EXPECT_EQ(untitled.windowTitle(), QStringLiteral("Enter the name"));

    CSingleRowEntryDlg dialog(*m_store, QStringLiteral("Find Text"), QStringLiteral("prompt"));
    // None of these texts closes the dialog: the empty and blank ones are refused, and "<clear>",
    // like commitText above, is not taken as an entry.
    for (const char *text : { "", "   ", "<clear>" }) {
        dialog.comboBox()->setEditText(QString::fromUtf8(text));
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << text;
    }
    // The surrounding blanks are trimmed, so text() returns "shoes".
    dialog.comboBox()->setEditText(QStringLiteral(" shoes "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.text(), QStringLiteral("shoes"));
    // The history is saved explicitly here, under the section named by the dialog's title, with
    // the newest entry at key "1".
    dialog.comboBox()->saveHistory();
    EXPECT_EQ(m_store->GetText(QStringLiteral("Find Text"), QStringLiteral("1"), {}),
        QStringLiteral("shoes"));
}

TEST_F(EntryDialogTest, MultiRowPositionModes)
{
    // `mode` goes into m_nPositionMode and `stored` into the WordPosition setting. `count` is the
    // expected number of list rows, `selected` the expected position, and `locked` whether the
    // list is disabled.
    struct Case
    {
        int mode;
        int stored;
        int count;
        int selected;
        bool locked;
    };
    // Mode -1 offers 5 rows and keeps the stored 3. Mode 2 forces row 2 and locks the list. Modes
    // -2 and -3 offer 2 rows and lock at 0 and 1 whatever was stored. Mode -4 keeps a stored 1 but
    // turns a stored 3, outside its two rows, into 0.
    const Case cases[] = {
        { -1, 3, 5, 3, false },
        { 2, 0, 5, 2, true },
        { -2, 4, 2, 0, true },
        { -3, 0, 2, 1, true },
        { -4, 3, 2, 0, false },
        { -4, 1, 2, 1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        m_store->SetInt(section::Settings, key::WordPosition, c.stored);
        CMultiRowEntryDlg dialog(*m_store);
        dialog.m_nPositionMode = c.mode;
        dialog.m_strText = QStringLiteral("a\nb");
        // The accept is queued so that it runs inside the event loop that exec() starts, which
        // closes the modal dialog without user input.
        QMetaObject::invokeMethod(
            &dialog, [&dialog] { dialog.accept(); }, Qt::QueuedConnection);
        dialog.exec();
        EXPECT_EQ(dialog.positionList()->count(), c.count);
        EXPECT_EQ(dialog.m_nWordPosition, c.selected);
        EXPECT_EQ(dialog.positionList()->isEnabled(), !c.locked);
        EXPECT_EQ(dialog.m_strText, QStringLiteral("a\nb"));
        // The chosen position is written back to the setting; the -1 default would show if nothing
        // were written.
        EXPECT_EQ(m_store->GetInt(section::Settings, key::WordPosition, -1), c.selected);
    }
}

class SettingsDialogTest : public zvtest::TempSettingsTest
{
};

TEST_F(SettingsDialogTest, RowsShowStoredValuesAndChangesAreWrittenAtOnce)
{
    // A stored 60 must appear in the grid in place of the row's default.
    m_store->SetInt(section::Settings, key::WebVisibilityRefresh, 60);
    CSettingsDlg dialog(*m_store);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Generic Application Settings"));
    CPropertyGrid *grid = dialog.grid();
    EXPECT_EQ(
        grid->value(grid->findItem(QStringLiteral("Web Visibility Refresh (Minutes)"))).toInt(),
        60);
    // Rows with nothing stored show their defaults.
    EXPECT_EQ(grid->value(grid->findItem(QStringLiteral("Show Web Screen Snaps"))).toBool(), true);
    EXPECT_EQ(
        grid->value(grid->findItem(QStringLiteral("Enable Web Page Preview"))).toBool(), false);
    EXPECT_EQ(grid->value(grid->findItem(QStringLiteral("Watermark"))).toString(),
        QStringLiteral("SEO Report."));
    // The limits and the browser fetching, with their defaults.
    EXPECT_EQ(grid->value(grid->findItem(QStringLiteral("Max Page Bytes"))).toInt(), 67108864);
    EXPECT_EQ(
        grid->value(grid->findItem(QStringLiteral("Fetch Google Through Browser"))).toBool(), true);
    EXPECT_EQ(
        grid->value(grid->findItem(QStringLiteral("Fetch Yahoo Through Browser"))).toBool(), false);
    EXPECT_EQ(
        grid->value(grid->findItem(QStringLiteral("Fetch Bing Through Browser"))).toBool(), false);
    EXPECT_EQ(grid->value(grid->findItem(QStringLiteral("Result Depth"))).toInt(), 100);
    // 3 categories with 8, 7 and 1 rows.
    EXPECT_EQ(grid->tree()->topLevelItemCount(), 3);
    EXPECT_EQ(grid->tree()->topLevelItem(0)->childCount(), 8);
    EXPECT_EQ(grid->tree()->topLevelItem(1)->childCount(), 7);

    // Each setValue writes straight to the store, with no OK step.
    grid->setValue(grid->findItem(QStringLiteral("Show Web Screen Snaps")), false);
    grid->setValue(grid->findItem(QStringLiteral("Web Visibility Refresh (Minutes)")), 15);
    grid->setValue(grid->findItem(QStringLiteral("Watermark")), QStringLiteral("Draft"));
    grid->setValue(grid->findItem(QStringLiteral("Max Page Bytes")), 1048576);
    grid->setValue(grid->findItem(QStringLiteral("Fetch Google Through Browser")), false);
    grid->setValue(grid->findItem(QStringLiteral("Fetch Bing Through Browser")), true);
    // Written before the dialog is closed.
    EXPECT_EQ(m_store->GetInt(section::Settings, key::ShowWebScreenSnaps, 9), 0);
    EXPECT_EQ(m_store->GetInt(section::Settings, key::WebVisibilityRefresh, 9), 15);
    // The watermark is stored in the PdfCustomText section, not in Settings.
    EXPECT_EQ(
        m_store->GetText(section::PdfCustomText, key::Watermark, {}), QStringLiteral("Draft"));
    // A default of 9 makes an unwritten key fail these checks, since the written values here are
    // 0, 1 or a number.
    EXPECT_EQ(m_store->GetInt(section::Settings, key::MaxPageBytes, 9), 1048576);
    // Boolean rows are stored as the integers 0 and 1.
    EXPECT_EQ(m_store->GetInt(section::Settings, key::FetchGoogleThroughBrowser, 9), 0);
    EXPECT_EQ(m_store->GetInt(section::Settings, key::FetchBingThroughBrowser, 9), 1);
}

TEST(ProgressWindow, PercentText)
{
    struct Case
    {
        int value, lower, upper;
        const char *text;
    };
    // The percent is taken within lower..upper: 150 in 100..200 gives 50/100 = 50%, and 1 in 0..3
    // gives 33%. An empty range 5..5 gives 0%.
    const Case cases[] = {
        { 0, 0, 100, "0%" },
        { 42, 0, 100, "42%" },
        { 100, 0, 100, "100%" },
        { 150, 100, 200, "50%" },
        { 1, 0, 3, "33%" },
        { 5, 5, 5, "0%" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CProgressDlg::PercentText(c.value, c.lower, c.upper).toStdString(), c.text)
            << c.value << " in " << c.lower << ".." << c.upper;
}

TEST(ProgressWindow, DisablesItsOwnerUntilClosed)
{
    QWidget owner;
    owner.show();
    CProgressDlg progress;
    // While the progress window is open its owner is disabled, and CloseProgress enables the owner
    // again.
    ASSERT_TRUE(progress.OpenProgress(&owner));
    EXPECT_FALSE(owner.isEnabled());
    progress.SetProgress(42);
    EXPECT_EQ(progress.percentShown(), QStringLiteral("42%"));
    EXPECT_FALSE(progress.IsCancelled());
    progress.CloseProgress();
    EXPECT_TRUE(owner.isEnabled());
}

TEST(PictureFit, ShrinksKeepingProportionsAndNeverEnlarges)
{
    struct Case
    {
        QSize picture;
        QSize client;
        QRect drawn;
    };
    // A 200x100 picture in a 100-wide client shrinks by half to 100x50. A 100x400 picture in a
    // 200-high client shrinks by half to 50x200. A 50x40 picture that already fits keeps its size
    // at the origin, and a picture with zero width gives an empty rect.
    const Case cases[] = {
        { { 200, 100 }, { 100, 300 }, { 0, 25, 100, 50 } },
        { { 100, 400 }, { 300, 200 }, { 25, 0, 50, 200 } },
        { { 50, 40 }, { 300, 200 }, { 0, 0, 50, 40 } },
        { { 0, 40 }, { 300, 200 }, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CPictureCtrl::FitRect(c.picture, QRect(QPoint(0, 0), c.client)), c.drawn);
    // With 0 and 2 the 50x40 box lands at x = (300-50)/2 = 125 and y = 200-40 = 160; with 1 and 1
    // it lands at the client's corner.
    EXPECT_EQ(
        CPictureCtrl::AlignedRect({ 50, 40 }, { 0, 0, 300, 200 }, 0, 2), QRect(125, 160, 50, 40));
    EXPECT_EQ(CPictureCtrl::AlignedRect({ 50, 40 }, { 0, 0, 300, 200 }, 1, 1), QRect(0, 0, 50, 40));
}

} // namespace
