/*
 * Tests the column-setup and colors-and-fonts dialogs of the list widgets, both on their own and
 * through the list commands that open them. Tests that use a dialog directly fill it with SetSpecs
 * or a section, change its controls and call accept. They then check the resulting spec string or
 * the keys written under the section. Tests that go through a command queue the dialog work with
 * OnNextDialog before calling executeCommand, because the command runs the dialog modally and only
 * a queued callback can act while it is open.
 */
#include "ListTestSupport.h"

#include "lists/ListCommands.h"
#include "ui/lists/ListColSetupDlg.h"
#include "ui/lists/ListCtrlVisualSetupDlg.h"
#include "ui/lists/XTHeaderCtrlEx.h"
#include "ui/lists/XTListViewEx.h"
#include "ui/models/GenericTableModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

using namespace zv;

namespace {

// Profile section shared by the dialogs and TitlesList; it appears in the dialog titles and holds
// the keys that are read and written.
const QString kSection = QStringLiteral("Dialog Test View");
// Columns a list may offer: each entry is a name, a width after "w" and a trailing "f" when the
// width is frozen, as the FreezeWidth check on Strength shows.
const QString kAvailable = QStringLiteral("#:w80f,Title:w300,Strength:w100f,Google #:w50f");

// List view over a caller's table that shows two columns and offers four, so a dialog opened from
// it has columns to turn on.
class TitlesList : public CXTListViewEx
{
public:
    explicit TitlesList(CGenericTableData *table)
        : m_table(table)
    {
        SetProfileSection(kSection);
        SetDefaultColumns(QStringLiteral("#:w80f,Title:w300"));
        SetAvailableColumns(kAvailable);
        CreateList();
    }

protected:
    // The table pointer is not deleted here, so the caller must keep the table alive for as long
    // as the list exists.
    void OnCreateList() override { SetTable(m_table); }

private:
    CGenericTableData *m_table;
};

// Runs `work` on the next modal dialog that opens.
template<typename Dialog> void OnNextDialog(std::function<void(Dialog &)> work)
{
    // A zero-delay timer fires only once an event loop runs, and that loop is the dialog's own
    // modal loop, so this must be called before the command that opens the dialog.
    QTimer::singleShot(0, [work] {
        // qobject_cast gives null when no modal widget is open or it has another type; the assert
        // then ends the callback.
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        work(*dialog);
    });
}

using ListDialogs = ListWidgetTest;

TEST_F(ListDialogs, SetupColumnsShowsWidthsAndWritesTheSpec)
{
    CListColSetupDlg dialog;
    // The current spec holds Old, which is not offered, and Title with zero width. The list shows
    // the 3 current columns in order, then the 2 offered columns not in use, 5 items in all.
    dialog.SetSpecs(kSection, QStringLiteral("#:w80f,Title:w0,Old:w60"), kAvailable);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Setup Columns [Dialog Test View]"));
    QListWidget *list = dialog.ColumnList();
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Old"));
    EXPECT_FALSE(list->item(2)->flags() & Qt::ItemIsEnabled); // not offered: disabled
    EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(3)->checkState(), Qt::Unchecked);

    // Selecting a row loads that column's width into WidthField; a zero width shows as 50.
    list->setCurrentRow(1); // "Title:w0" shows 50
    EXPECT_EQ(dialog.WidthField()->value(), 50);
    // A width left at 0 is written as w100 when the dialog is accepted, as the expected result
    // shows.
    dialog.WidthField()->setValue(0); // left without a width: written as 100
    // Strength is not in the current spec, so its width of 100 and its frozen flag come from
    // kAvailable.
    list->setCurrentRow(3); // Strength, from the available spec
    EXPECT_EQ(dialog.WidthField()->value(), 100);
    EXPECT_TRUE(dialog.FreezeWidth()->isChecked());
    list->item(3)->setCheckState(Qt::Checked);
    dialog.WidthField()->setValue(120);
    dialog.accept();
    // The result keeps the current order, keeps Old even though it is not offered, and appends the
    // newly checked Strength with width 120 and its f flag. The unchecked offered column is left
    // out.
    EXPECT_EQ(dialog.Result(), QStringLiteral("#:w80f,Title:w100,Old:w60,Strength:w120f"));
}

TEST_F(ListDialogs, CopyModeHidesTheWidthControls)
{
    CListColSetupDlg dialog;
    // Copy mode replaces the title text and hides the width controls.
    dialog.SetCopyMode(QStringLiteral("Select Columns To Copy"),
        QStringLiteral("Please select the columns you want to copy."));
    dialog.SetSpecs(kSection, QStringLiteral("#:w80f,Title:w300"), kAvailable);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Columns To Copy [Dialog Test View]"));
    EXPECT_TRUE(dialog.WidthField()->isHidden());
    EXPECT_TRUE(dialog.FreezeWidth()->isHidden());
}

TEST_F(ListDialogs, SetupColumnsCommandRebuildsAndStoresTheColumns)
{
    CGenericTableData table;
    table.SetText(0, QStringLiteral("Title"), QStringLiteral("t"));
    TitlesList list(&table);
    // Items 0 and 1 are the current # and Title, so item 2 is the first offered column, Strength.
    OnNextDialog<CListColSetupDlg>([](CListColSetupDlg &dialog) {
        dialog.ColumnList()->item(2)->setCheckState(Qt::Checked); // Strength
        dialog.accept();
    });
    list.executeCommand(listcmd::SetupColumns);
    EXPECT_EQ(list.HeaderTexts(),
        (QStringList { QStringLiteral("#"), QStringLiteral("Title"), QStringLiteral("Strength") }));
    // The section's Columns key now holds a three-column spec, so the choice outlives this list.
    EXPECT_EQ(
        ParseListColumnSpec(Settings().GetText(kSection, QStringLiteral("Columns"), QString()))
            .size(),
        3);
}

TEST_F(ListDialogs, ChooseColumnsToCopyGivesTheNames)
{
    CGenericTableData table;
    table.SetText(0, QStringLiteral("Title"), QStringLiteral("first"));
    table.SetShort(0, QStringLiteral("Strength"), 40);
    TitlesList list(&table);
    // The copy command opens the same dialog in copy mode, as the hidden width field shows.
    OnNextDialog<CListColSetupDlg>([](CListColSetupDlg &dialog) {
        EXPECT_TRUE(dialog.WidthField()->isHidden());
        dialog.ColumnList()->item(0)->setCheckState(Qt::Unchecked); // #
        dialog.ColumnList()->item(2)->setCheckState(Qt::Checked); // Strength
        dialog.accept();
    });
    list.executeCommand(listcmd::CopyColumnsAllRows);
    // Only Title and Strength are copied, separated by a tab, and the row ends in CR LF.
    EXPECT_EQ(m_clipboard, QStringList { QStringLiteral("first\t40\r\n") });
}

TEST_F(ListDialogs, ColorsAndFontWriteTheProfileKeys)
{
    // The false argument leaves the special-rows group disabled and gives a 40-row preview with no
    // special rows.
    CListCtrlVisualSetupDlg dialog(kSection, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Colors & Fonts (Dialog Test View)"));
    EXPECT_FALSE(dialog.SpecialGroup()->isEnabled());
    // The preview: 40 rows, no special rows.
    CGenericTableModel *preview = dialog.Preview()->ListModel();
    ASSERT_EQ(preview->rowCount(), 40);
    EXPECT_EQ(preview->CellText(0, 1), QStringLiteral("Odd Row"));
    EXPECT_EQ(preview->CellText(8, 1), QStringLiteral("Odd Row"));
    EXPECT_EQ(preview->CellText(9, 1), QStringLiteral("Even Row"));

    // Look returns a value copy, so the changes reach the dialog only through SetLook.
    CListLook look = dialog.Look();
    look.even.back = ColorRef(10, 20, 30);
    look.odd.text = ColorRef(200, 0, 0);
    look.font.height = -18;
    look.font.faceName = QStringLiteral("DejaVu Sans");
    dialog.SetLook(look);
    // Accepting writes the look to the section: the odd text color is stored both as Row Text Odd
    // and as Font Color, as the two equal expected values show.
    dialog.accept();
    EXPECT_EQ(
        Settings().GetInt(kSection, QStringLiteral("Row Back Even"), 0), int(ColorRef(10, 20, 30)));
    EXPECT_EQ(Settings().GetInt(kSection, QStringLiteral("Row Text Odd"), 0), 200);
    EXPECT_EQ(Settings().GetInt(kSection, QStringLiteral("Font Color"), 0), 200);
    EXPECT_EQ(Settings().GetInt(kSection, QStringLiteral("Font lfHeight"), 0), -18);
    EXPECT_EQ(Settings().GetText(kSection, QStringLiteral("Font lfFaceName"), QString()),
        QStringLiteral("DejaVu Sans"));
}

TEST_F(ListDialogs, SpecialRowsInThePreview)
{
    // With special rows on, preview rows 7 to 10 read Special Row between the odd and even rows
    // and use the special background color.
    CListCtrlVisualSetupDlg dialog(kSection, true);
    EXPECT_TRUE(dialog.SpecialGroup()->isEnabled());
    CGenericTableModel *preview = dialog.Preview()->ListModel();
    EXPECT_EQ(preview->CellText(6, 1), QStringLiteral("Odd Row"));
    EXPECT_EQ(preview->CellText(7, 1), QStringLiteral("Special Row"));
    EXPECT_EQ(preview->CellText(10, 1), QStringLiteral("Special Row"));
    EXPECT_EQ(preview->CellText(11, 1), QStringLiteral("Even Row"));
    EXPECT_EQ(preview->data(preview->index(8, 1), Qt::BackgroundRole).value<QColor>(),
        ColorFromRef(dialog.Look().special.back));
}

TEST_F(ListDialogs, ColorsAndFontCommandAppliesTheNewLook)
{
    CGenericTableData table;
    table.SetText(0, QStringLiteral("Title"), QStringLiteral("t"));
    TitlesList list(&table);
    OnNextDialog<CListCtrlVisualSetupDlg>([](CListCtrlVisualSetupDlg &dialog) {
        CListLook look = dialog.Look();
        look.odd.back = ColorRef(1, 2, 3);
        dialog.SetLook(look);
        dialog.accept();
    });
    list.executeCommand(listcmd::SetupColorsAndFont);
    // Row 0 takes the odd background, so the color set in the dialog shows in the list's model as
    // soon as the command returns.
    EXPECT_EQ(
        list.ListModel()->data(list.ListModel()->index(0, 1), Qt::BackgroundRole).value<QColor>(),
        QColor(1, 2, 3));
}

} // namespace
