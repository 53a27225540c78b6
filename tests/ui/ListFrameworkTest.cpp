/*
 * Tests the list framework: the table-bound list view, the unbound list control, their model and
 * header, commands, copying and CSV export, the progress window, saved state, printing, search and
 * find. BoundListView reads its cells from a CGenericTableData, while UnboundList overrides
 * GetCellText to supply texts without a table. Column specs, selection and look are read from and
 * written to a settings section. Several tests therefore build a list, change it, let it go out of
 * scope and build another to see what was kept. Clipboard texts, opened URLs, file prompts and the
 * progress hook are observed through the ListWidgetTest fixture.
 */
#include "ListTestSupport.h"

#include "lists/ListCommands.h"
#include "ui/dialogs/ProgressDlg.h"
#include "ui/lists/ListPrinter.h"
#include "ui/lists/XTHeaderCtrlEx.h"
#include "ui/lists/XTListCtrlEx.h"
#include "ui/lists/XTListViewEx.h"
#include "ui/models/GenericTableModel.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

using namespace zv;

namespace {

const QString kSection = QStringLiteral("Test List View");
// Every column here is both a default and an offered column; # and Strength have frozen widths.
const QString kSpec = QStringLiteral("#:w80f,Site:w250,Strength:w100f,Note:w120");

// A list view bound to a table, as a document view binds one.
class BoundListView : public CXTListViewEx
{
public:
    // Set up in the same order as a document view: section and specs first, then CreateList, then
    // OnInitialUpdate.
    explicit BoundListView(CGenericTableData *table, const QString &section = kSection)
        : m_table(table)
    {
        SetProfileSection(section);
        SetDefaultColumns(kSpec);
        SetAvailableColumns(kSpec);
        CreateList();
        OnInitialUpdate();
    }

protected:
    void OnCreateList() override { SetTable(m_table); }

private:
    CGenericTableData *m_table;
};

// A list without a table: its texts come from GetCellText.
class UnboundList : public CXTListCtrlEx
{
public:
    explicit UnboundList(QStringList urls)
        : m_urls(std::move(urls))
    {
        // Without a table, the column spec and the row count passed to RefreshItemCount are all
        // the model has to go on.
        ApplyColumnSpec(QStringLiteral("#:w40f,URL:w200,Note:w100"));
        RefreshItemCount(int(m_urls.size()));
    }

protected:
    // Column 1 gives the row's URL. Column 2 gives a text with a comma and quotes on row 0, to
    // test CSV quoting. Any other column, such as #, is left to the base class.
    QString GetCellText(int row, int column) const override
    {
        // at() asserts when the row is past the URL list.
        if (column == 1)
            return m_urls.at(row);
        if (column == 2)
            return row == 0 ? QStringLiteral("x,\"y\"") : QStringLiteral("plain");
        return CXTListCtrlEx::GetCellText(row, column);
    }

private:
    QStringList m_urls;
};

using ListFramework = ListWidgetTest;

TEST_F(ListFramework, ModelsPassTheItemModelTester)
{
    CGenericTableData table;
    FillSites(table, 5);
    BoundListView bound(&table);
    // With Fatal reporting, any inconsistent model signal during the sort, the deletion or the
    // refresh aborts the test.
    QAbstractItemModelTester boundTester(
        bound.ListModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    bound.SortColumn(1, false);
    // The table loses a row before the list is told; RefreshItemCount then brings the model back
    // in step with it.
    table.DeleteRow(0);
    bound.RefreshItemCount();

    UnboundList unbound({ QStringLiteral("a.example"), QStringLiteral("b.example") });
    QAbstractItemModelTester unboundTester(
        unbound.ListModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Dropping an unbound list to zero rows must also leave the model consistent.
    unbound.RefreshItemCount(0);

    CGenericTableModel empty;
    QAbstractItemModelTester emptyTester(
        &empty, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A model that starts with no table and no columns reports the 4 rows left after the deletion
    // above once it has both.
    empty.SetTable(&table);
    empty.SetColumns({ CListColumn { QStringLiteral("Site"), 100, false } });
    EXPECT_EQ(empty.rowCount(), 4);
}

TEST_F(ListFramework, CellTextsComeFromTheTableOnDemand)
{
    CGenericTableData table;
    FillSites(table, 3);
    table.SetText(2, QStringLiteral("Note"), QString(300, QLatin1Char('x')));
    BoundListView list(&table);
    CGenericTableModel *model = list.ListModel();
    EXPECT_EQ(model->columnCount(), 4);
    // Column 0 shows a row number counted from 1, so row 1 shows "2".
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), QStringLiteral("2"));
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QStringLiteral("site1.example"));
    // A 300-character note is cut to 255 characters.
    EXPECT_EQ(model->CellText(2, 3).size(), 255);
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Strength"));
    // The table changes: the list shows it as soon as it is painted.
    table.SetText(0, QStringLiteral("Site"), QStringLiteral("changed.example"));
    EXPECT_EQ(model->data(model->index(0, 1)).toString(), QStringLiteral("changed.example"));
    // Rows beyond the table (deleted under the list) give no text.
    table.DeleteRows({ 1, 2 });
    // After rows 1 and 2 are deleted, row 2 is past the table's end, so its text is empty.
    EXPECT_EQ(model->data(model->index(2, 1)).toString(), QString());
    // Widths and fixed columns of the column list; only the fixed ones cannot be resized.
    EXPECT_EQ(list.Header()->sectionSize(1), 250);
    EXPECT_TRUE(list.Header()->IsFixedColumn(0));
    EXPECT_FALSE(list.Header()->IsFixedColumn(1));
    // With widths the spec comes back exactly as given; without them only the names remain.
    EXPECT_EQ(list.GetColumnSpec(true), kSpec);
    EXPECT_EQ(list.GetColumnSpec(false), QStringLiteral("#,Site,Strength,Note"));
}

TEST_F(ListFramework, StoredColumnsWinAndAltavistaLinksIsNeverShown)
{
    // A stored spec beats the defaults; its Altavista Links entry is dropped and the other columns
    // keep their stored order.
    Settings().SetText(
        kSection, QStringLiteral("Columns"), QStringLiteral("Site:w90,Altavista Links:w50,Note"));
    CGenericTableData table;
    FillSites(table, 2);
    BoundListView list(&table);
    EXPECT_EQ(list.HeaderTexts(), (QStringList { QStringLiteral("Site"), QStringLiteral("Note") }));
    // Without any spec: one 100-pixel column per table heading.
    Settings().SetText(kSection, QStringLiteral("Columns"), QString());
    // A list with no default, offered or stored spec shows one column per table heading, each 100
    // pixels wide, and no # column.
    CXTListViewEx plain;
    plain.SetProfileSection(QStringLiteral("No Spec"));
    plain.SetTable(&table);
    EXPECT_EQ(plain.HeaderTexts(),
        (QStringList {
            QStringLiteral("Site"), QStringLiteral("Strength"), QStringLiteral("Note") }));
    EXPECT_EQ(plain.Header()->sectionSize(2), 100);
}

TEST_F(ListFramework, BoundCopyIsTabSeparatedAndExportIsCsv)
{
    CGenericTableData table;
    FillSites(table, 2);
    BoundListView list(&table);
    list.SelectRow(1);
    // Bound copies separate cells with tabs, leave the note's comma and quotes as they are, and
    // end each row with CR LF.
    ASSERT_TRUE(list.executeCommand(listcmd::CopySelectedRows));
    ASSERT_TRUE(list.executeCommand(listcmd::CopyAllRows));
    ASSERT_EQ(m_clipboard.size(), 2);
    EXPECT_EQ(m_clipboard.at(0), QStringLiteral("2\tsite1.example\t99\ta,\"b\"\r\n"));
    EXPECT_EQ(m_clipboard.at(1),
        QStringLiteral("1\tsite0.example\t100\tn0\r\n2\tsite1.example\t99\ta,\"b\"\r\n"));

    const QString target = m_dir.filePath(QStringLiteral("sites.csv"));
    m_prompts.fileNames = { target };
    // The file name comes from m_prompts. The export is comma-separated with a heading line and
    // quotes the note that holds a comma and quotes, doubling those quotes.
    ASSERT_TRUE(list.executeCommand(listcmd::ExportAllRows));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString expected = QStringLiteral("#,Site,Strength,Note\r\n1,site0.example,100,n0\r\n"
                                            "2,site1.example,99,\"a,\"\"b\"\"\"\r\n");
    // The expected file is the FF FE byte-order mark followed by the text's 16-bit units as they
    // are held in memory.
    QByteArray bytes("\xFF\xFE", 2);
    bytes += QByteArray(reinterpret_cast<const char *>(expected.utf16()), expected.size() * 2);
    EXPECT_EQ(file.readAll(), bytes);
    // The folder of the chosen file is remembered for the next CSV prompt.
    EXPECT_TRUE(Settings()
                    .GetText(QStringLiteral("File Path"), QStringLiteral("csv"), QString())
                    .startsWith(m_dir.path()));
}

TEST_F(ListFramework, ExportOfAnEmptyListAsksNothingAndWritesNothing)
{
    CGenericTableData table;
    BoundListView list(&table);
    m_prompts.fileNames = { m_dir.filePath(QStringLiteral("never.csv")) };
    // With no rows, the export asks nothing and creates no file, even though a file name is
    // queued.
    list.ExportRows(list.GetColumnSpec(false), true);
    EXPECT_TRUE(m_prompts.asked.isEmpty());
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("never.csv"))));
}

TEST_F(ListFramework, UnboundCopyUsesTheCellTextsWithCsvQuoting)
{
    UnboundList list({ QStringLiteral("a.example"), QStringLiteral("b.example") });
    // An unbound copy joins the named columns with commas and quotes the note in CSV style; with a
    // single column the text is copied unquoted.
    list.CopyAllRows(QStringLiteral("URL,Note"));
    list.CopyAllRows(QStringLiteral("Note"));
    ASSERT_EQ(m_clipboard.size(), 2);
    EXPECT_EQ(
        m_clipboard.at(0), QStringLiteral("a.example,\"x,\"\"y\"\"\"\r\nb.example,plain\r\n"));
    EXPECT_EQ(m_clipboard.at(1), QStringLiteral("x,\"y\"\r\nplain\r\n"));
}

TEST_F(ListFramework, ProgressWindowAbove100RowsAndCancelKeepsWhatWasGathered)
{
    int shown = 0;
    bool cancel = false;
    QString operation;
    // The hook runs once the progress window is visible; when cancel is set, it presses the
    // window's Cancel button.
    CListBase::OutsideHooks().progressShown = [&](CProgressDlg &dialog) {
        ++shown;
        operation = dialog.accessibleName();
        EXPECT_TRUE(dialog.isVisible());
        // The list's window waits while the progress window shows.
        EXPECT_FALSE(dialog.parentWidget()->window()->isEnabled());
        if (cancel)
            dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    };
    // 100 rows is the limit: only 101 rows show the progress window, and its accessible name is
    // the operation text passed to BuildRowsText.
    for (const int rows : { 100, 101 }) {
        CGenericTableData table;
        FillSites(table, rows);
        BoundListView list(&table);
        shown = 0;
        const QString text = list.BuildRowsText(QStringLiteral("Site"), true, QStringLiteral("t"));
        EXPECT_EQ(shown, rows > 100 ? 1 : 0) << rows;
        EXPECT_EQ(operation, rows > 100 ? QStringLiteral("t") : QString()) << rows;
        operation.clear();
        // Every row is gathered either way, and the list is enabled again afterwards.
        EXPECT_EQ(text.count(QStringLiteral("\r\n")), rows);
        EXPECT_TRUE(list.isEnabled());
    }
    CGenericTableData table;
    FillSites(table, 150);
    BoundListView list(&table);
    cancel = true;
    // A cancel returns the rows gathered so far: some, but not all, of the 150.
    const QString part = list.BuildRowsText(QStringLiteral("Site"), true, QStringLiteral("t"));
    EXPECT_GT(part.count(QStringLiteral("\r\n")), 0);
    EXPECT_LT(part.count(QStringLiteral("\r\n")), 150);
}

TEST_F(ListFramework, AListThatChangesDuringALongCopyCopiesNothing)
{
    CGenericTableData table;
    FillSites(table, 150);
    BoundListView list(&table);
    // While the window is up, the table is refilled with 3 rows and the list refreshed under the
    // running copy.
    CListBase::OutsideHooks().progressShown = [&](CProgressDlg &) {
        // A finished lookup rebuilds the table while the window lets events run.
        table.Clear(false);
        FillSites(table, 3);
        list.RefreshItemCount();
    };
    // The copy notices the change, returns nothing and shows a single message through the prompts.
    EXPECT_EQ(list.BuildRowsText(QStringLiteral("Site"), true, QStringLiteral("t")), QString());
    EXPECT_EQ(m_prompts.Texts().size(), 1);
}

TEST_F(ListFramework, SortingAndTheLastSingleSelectionSurviveARestart)
{
    CGenericTableData table;
    FillSites(table, 6);
    {
        BoundListView list(&table);
        list.Header()->resizeSection(1, 180);
        // Sorting reorders the table rows themselves, so row 0 now holds site5.
        list.SortColumn(1, false); // sites Z to A
        EXPECT_EQ(table.GetText(0, QStringLiteral("Site")), QStringLiteral("site5.example"));
        EXPECT_EQ(list.Header()->SortColumn(), 1);
        // Selecting a single row stores its index under Last Single Selection.
        list.SelectRow(3);
        EXPECT_EQ(Settings().GetInt(kSection, QStringLiteral("Last Single Selection"), -1), 3);
        list.SelectAll(); // more than one row: nothing stored
        EXPECT_EQ(Settings().GetInt(kSection, QStringLiteral("Last Single Selection"), -1), 3);
    }
    // The table keeps its order (it is saved with the project); the new list selects row 3
    // again and has the width the user gave.
    const QByteArray saved = table.SaveToBytes();
    CGenericTableData reloaded;
    ASSERT_TRUE(reloaded.LoadFromBytes(saved));
    BoundListView list(&reloaded);
    EXPECT_EQ(reloaded.GetText(0, QStringLiteral("Site")), QStringLiteral("site5.example"));
    EXPECT_EQ(list.GetSingleSelection(), 3);
    EXPECT_EQ(list.Header()->sectionSize(1), 180);
    // A stored index beyond the rows selects nothing.
    Settings().SetInt(kSection, QStringLiteral("Last Single Selection"), 50);
    BoundListView beyond(&reloaded);
    EXPECT_EQ(beyond.SelectedCount(), 0);
}

// The header's right-click menu speaks of the column under the mouse: the direction of the
// sorted column and the column's alignment are checked, and the chosen item sorts or aligns that
// column. "Columns..." is there only when the list offers a column choice.
TEST_F(ListFramework, HeaderMenuActsOnTheColumnUnderTheMouse)
{
    CGenericTableData table;
    FillSites(table, 3);
    BoundListView list(&table);
    CXTHeaderCtrlEx *header = list.Header();
    // Builds a new menu each time; SetMenuColumn gives the column under the mouse, and -1 means no
    // column.
    const auto menuOf = [header](int column) {
        header->SetMenuColumn(column);
        auto menu = std::make_unique<QMenu>();
        FillCommandMenu(menu.get(), header->ContextMenu(), *header);
        return menu;
    };
    // Searches the top-level actions and one level of submenus.
    const auto find = [](QMenu *menu, const QString &text) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
            if (action->menu())
                for (QAction *inner : action->menu()->actions())
                    if (inner->text() == text)
                        return inner;
        }
        return nullptr;
    };

    auto menu = menuOf(2);
    QAction *descending = find(menu.get(), QStringLiteral("Sort Descending"));
    ASSERT_NE(descending, nullptr);
    EXPECT_FALSE(descending->isChecked());
    EXPECT_TRUE(find(menu.get(), QStringLiteral("Align Left"))->isChecked());
    ASSERT_NE(find(menu.get(), QStringLiteral("Columns...")), nullptr);
    // The action works on column 2, making it the sort column in descending order.
    descending->trigger();
    EXPECT_EQ(header->SortColumn(), 2);
    EXPECT_FALSE(header->SortAscending());
    // The right alignment chosen here shows as checked in the next menu built for column 2.
    find(menu.get(), QStringLiteral("Align Right"))->trigger();

    menu = menuOf(2);
    EXPECT_TRUE(find(menu.get(), QStringLiteral("Sort Descending"))->isChecked());
    EXPECT_FALSE(find(menu.get(), QStringLiteral("Sort Ascending"))->isChecked());
    EXPECT_TRUE(find(menu.get(), QStringLiteral("Align Right"))->isChecked());
    EXPECT_FALSE(find(menu.get(), QStringLiteral("Align Left"))->isChecked());
    menu = menuOf(1); // another column: nothing of column 2 is checked
    EXPECT_FALSE(find(menu.get(), QStringLiteral("Sort Descending"))->isChecked());
    menu = menuOf(-1); // beside the columns: nothing to act on
    EXPECT_FALSE(find(menu.get(), QStringLiteral("Sort Ascending"))->isEnabled());
    EXPECT_FALSE(find(menu.get(), QStringLiteral("Align Center"))->isEnabled());

    // Once the header is told the list has no column choice of its own, Columns... is left out of
    // the menu.
    header->SetOwnColumnsMenu(false);
    menu = menuOf(1);
    EXPECT_EQ(find(menu.get(), QStringLiteral("Columns...")), nullptr);
}

TEST_F(ListFramework, AlignmentChosenInTheHeaderMenuIsKeptWithTheColumns)
{
    CGenericTableData table;
    FillSites(table, 3);
    // Takes only the horizontal part of the alignment the model reports for row 0.
    const auto alignmentOf = [](const CListBase &list, int column) {
        return list.ListModel()
                   ->data(list.ListModel()->index(0, column), Qt::TextAlignmentRole)
                   .value<Qt::Alignment>()
            & Qt::AlignHorizontal_Mask;
    };
    {
        BoundListView list(&table);
        // Each request writes the spec at once: c for centered, r for right, no letter for left,
        // with the f flag after the alignment letter.
        emit list.Header()->alignmentRequested(1, Qt::AlignHCenter);
        emit list.Header()->alignmentRequested(2, Qt::AlignRight);
        EXPECT_EQ(alignmentOf(list, 2), Qt::AlignRight);
        EXPECT_EQ(Settings().GetText(kSection, QStringLiteral("Columns")),
            QStringLiteral("#:w80f,Site:w250c,Strength:w100rf,Note:w120"));
        // Rebinding builds the columns from the section again.
        list.SetTable(&table);
        EXPECT_EQ(alignmentOf(list, 1), Qt::AlignHCenter);
        EXPECT_EQ(alignmentOf(list, 2), Qt::AlignRight);
        EXPECT_EQ(alignmentOf(list, 3), Qt::AlignLeft);
        // Setting Site back to left is stored before this list is destroyed, so the next list
        // reads it with no letter.
        emit list.Header()->alignmentRequested(1, Qt::AlignLeft);
    }
    BoundListView list(&table);
    EXPECT_EQ(alignmentOf(list, 1), Qt::AlignLeft);
    EXPECT_EQ(alignmentOf(list, 2), Qt::AlignRight);
    EXPECT_EQ(
        list.GetColumnSpec(true), QStringLiteral("#:w80f,Site:w250,Strength:w100rf,Note:w120"));
}

// The full-width rules of a printed page: pixel lines dark over nine tenths of the width.
int CountRules(const QImage &page)
{
    int rules = 0;
    bool inRule = false;
    for (int y = 0; y < page.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < page.width(); ++x)
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        // A line counts as a rule when more than 9/10 of 9/10 of the width is dark, with integer
        // division; for an 800-pixel page that is more than 648 dark pixels.
        const bool rule = dark > page.width() * 9 / 10 * 9 / 10;
        // Adjacent dark lines form one rule, counted only on its first line.
        rules += rule && !inRule ? 1 : 0;
        inRule = rule;
    }
    return rules;
}

// Whether any pixel of the rectangle is dark.
bool HasInk(const QImage &page, const QRect &area)
{
    // Both edges are included, matching QRect's right() and bottom().
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

TEST_F(ListFramework, PrintedPagesHoldTheTitleTheColumnLineTheRowsAndTheFooter)
{
    CGenericTableData table;
    FillSites(table, 130);
    BoundListView list(&table);
    list.resize(700, 300);
    CListPrinter printer(list);
    const QSizeF pageSize(800, 1100);
    const int pages = printer.PageCount(pageSize);
    ASSERT_GE(pages, 2);
    int rowsPrinted = 0;
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        QImage image(pageSize.toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        printer.PaintPage(painter, pageSize, pageIndex);
        painter.end();
        // A rule under the column line and under each row, and the footer's rule.
        const int rows = CountRules(image) - 2;
        EXPECT_GT(rows, 0) << pageIndex;
        rowsPrinted += rows;
        // The title stands on the right; the left of its line stays empty.
        EXPECT_TRUE(HasInk(image, QRect(400, 0, 400, 20))) << pageIndex;
        EXPECT_FALSE(HasInk(image, QRect(0, 0, 400, 20))) << pageIndex;
    }
    EXPECT_EQ(rowsPrinted, 130);

    // On a printer: as many pages as its printable area takes.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(m_dir.filePath(QStringLiteral("list.pdf")));
    // paintRectPixels at the printer's resolution gives the printable size in device pixels, so
    // PageCount on that size must match the number of pages Render prints.
    const QSizeF printable = pdf.pageLayout().paintRectPixels(pdf.resolution()).size();
    EXPECT_EQ(printer.Render(pdf), printer.PageCount(printable));
    EXPECT_GT(QFileInfo(m_dir.filePath(QStringLiteral("list.pdf"))).size(), 0);
}

TEST_F(ListFramework, SelectionCommandsAndTheirEnabling)
{
    CGenericTableData table;
    FillSites(table, 5);
    BoundListView list(&table);
    list.UnselectAll();
    const auto enabled = [&](int id) {
        CCommandState state;
        // updateCommand returns true for commands the list handles and fills state for them.
        EXPECT_TRUE(list.updateCommand(id, state)) << id;
        return state.enabled;
    };
    EXPECT_TRUE(enabled(listcmd::SelectAll));
    EXPECT_FALSE(enabled(listcmd::CopySelectedRows));
    EXPECT_FALSE(enabled(listcmd::OpenInBrowser));
    list.executeCommand(listcmd::SelectAll);
    EXPECT_EQ(list.SelectedCount(), 5);
    list.SelectRow(1);
    list.executeCommand(listcmd::InvertSelection);
    // Selecting only row 1 and inverting leaves rows 0, 2, 3 and 4 selected.
    EXPECT_EQ(list.SelectedRows(), (QList<int> { 0, 2, 3, 4 }));
    EXPECT_TRUE(enabled(listcmd::DeleteSelected));
    list.executeCommand(listcmd::DeleteSelected);
    // Deleting the selected rows removes them from the table as well, leaving site1 as the only
    // row.
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(list.RowCount(), 1);
    list.SelectRow(0);
    EXPECT_TRUE(enabled(listcmd::OpenInBrowser)); // the row's "Site" is its URL
    list.executeCommand(listcmd::OpenInBrowser);
    EXPECT_EQ(m_opened, QStringList { QStringLiteral("http://site1.example") });
    EXPECT_FALSE(enabled(listcmd::SearchGoogle)); // no keyword column
    // An id the list does not handle gives false.
    EXPECT_FALSE(list.updateCommand(2239, *std::make_unique<CCommandState>()));
}

TEST_F(ListFramework, OpenAndSearchOnAnUnboundList)
{
    UnboundList list({ QStringLiteral("abc"), QStringLiteral("b.example"),
        QStringLiteral("https://c.example") });
    const struct
    {
        int row;
        const char *url;
    } cases[] = { // the browser gets "http://" in front of a text without a scheme
        { 0, "http://abc" }, { 1, "http://b.example" }, { 2, "https://c.example" }
    };
    for (const auto &c : cases) {
        list.SelectRow(c.row);
        list.executeCommand(listcmd::OpenInBrowser);
        EXPECT_EQ(m_opened.last(), QString::fromUtf8(c.url));
    }
}

// "Search in ..." on a list opens the engine's result page for the row's keyword, without the
// project's region, and Bing's page rather than its feed.
TEST_F(ListFramework, SearchOpensTheResultPageOfTheRowsKeyword)
{
    CGenericTableData table;
    table.SetText(0, QStringLiteral("Keyword"), QStringLiteral("red shoes"));
    CXTListCtrlEx list;
    list.ApplyColumnSpec(QStringLiteral("#:w40f,Keyword:w200"));
    list.SetTable(&table);
    list.RefreshItemCount(1);
    list.SelectRow(0);
    const struct
    {
        int command;
        const char *url;
    } cases[] = {
        { listcmd::SearchGoogle, "http://www.google.com/search?q=red+shoes&num=100&gl=us&hl=en" },
        { listcmd::SearchYahoo, "http://search.yahoo.com/search?p=red+shoes&n=100" },
        { listcmd::SearchBing,
            "http://www.bing.com/search?q=red+shoes&count=50&setlang=en-US&showResults=1" },
    };
    for (const auto &c : cases) {
        // Each engine's URL is built from the selected row's Keyword text, with the space encoded
        // as +.
        list.executeCommand(c.command);
        ASSERT_FALSE(m_opened.isEmpty());
        EXPECT_EQ(m_opened.last(), QString::fromUtf8(c.url));
    }
}

TEST_F(ListFramework, FindSelectsExactThenContainingRows)
{
    CGenericTableData table;
    FillSites(table, 12);
    BoundListView list(&table);
    // Find looks only in the Site column.
    list.SetFindColumn(QStringLiteral("Site"));
    // An exact match wins regardless of case, so SITE3.example selects row 3.
    EXPECT_TRUE(list.FindText(QStringLiteral("SITE3.example")));
    EXPECT_EQ(list.GetSingleSelection(), 3);
    EXPECT_TRUE(list.FindText(QStringLiteral("site1"))); // contains, after row 3: site10
    EXPECT_EQ(list.GetSingleSelection(), 10);
    // After site11 the next search wraps to the top and finds site1 in row 1.
    EXPECT_TRUE(list.FindText(QStringLiteral("site1"))); // site11, then wraps
    EXPECT_TRUE(list.FindText(QStringLiteral("site1")));
    EXPECT_EQ(list.GetSingleSelection(), 1);
    // A failed search leaves the current selection as it was.
    EXPECT_FALSE(list.FindText(QStringLiteral("nowhere")));
    EXPECT_EQ(list.GetSingleSelection(), 1);
}

TEST_F(ListFramework, ContextMenuEndsWithTheSetupItems)
{
    CGenericTableData table;
    FillSites(table, 2);
    BoundListView list(&table);
    list.SetContextMenu({ CCommandMenuItem::Command(listcmd::CopyAllRows, "All Rows") });
    // The list's own items come first, then a separator and the two setup items; the && is a menu
    // text's escaped &.
    std::unique_ptr<QMenu> menu(list.BuildContextMenu(nullptr));
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("All Rows"), QStringLiteral("-"),
            QStringLiteral("Colors && Fonts..."), QStringLiteral("Setup Columns...") }));
    // A child list without a menu shows none.
    UnboundList child({ QStringLiteral("a") });
    std::unique_ptr<QMenu> none(child.BuildContextMenu(nullptr));
    EXPECT_TRUE(none->isEmpty());
}

TEST_F(ListFramework, ColorsAndFontComeFromTheSection)
{
    Settings().SetInt(kSection, QStringLiteral("Row Back Odd"), int(ColorRef(1, 2, 3)));
    Settings().SetInt(kSection, QStringLiteral("Row Back Even"), int(ColorRef(4, 5, 6)));
    // A negative height gives a 20-pixel font, and weight 400 gives normal weight.
    Settings().SetInt(kSection, QStringLiteral("Font lfHeight"), -20);
    Settings().SetInt(kSection, QStringLiteral("Font lfWeight"), 400);
    CGenericTableData table;
    FillSites(table, 2);
    BoundListView list(&table);
    CGenericTableModel *model = list.ListModel();
    EXPECT_EQ(model->data(model->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(1, 2, 3));
    EXPECT_EQ(model->data(model->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(4, 5, 6));
    EXPECT_EQ(list.font().pixelSize(), 20);
    EXPECT_EQ(list.font().weight(), QFont::Normal);
    // The section name also becomes the list's accessible name.
    EXPECT_EQ(list.accessibleName(), kSection);
}

} // namespace
