/*
 * Tests the report grid. A column spec string sets the headers, widths and flags, records of typed
 * cells fill the model, and the view copies, exports and sorts those rows. TestGrid builds one
 * fixed two-row grid: row one has a markup title, an icon and a rank shown as "-", row two has
 * plain cells. The tests cover the header and cell roles, sorting numbers by value, the markup
 * delegate, copying rows to the clipboard as comma-separated text, export through the scripted
 * save prompt, and a run of Qt's item model tester over filling, sorting and emptying.
 */
#include "settings/SettingsStore.h"
#include "ui/delegates/MarkupItemDelegate.h"
#include "ui/lists/XTPReportViewEx.h"
#include "ui/models/ReportGridModel.h"

#include "support/TestSupport.h"
#include "ui/platform/Prompts.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// A grid with fixed rows, as a derived grid fills it.
class TestGrid : public CXTPReportViewEx
{
public:
    // Each record has five cells, one per column of the spec and in the same order.
    TestGrid()
    {
        // Per the tests below, Status has no caption but keeps its name for screen readers and
        // "Hot or Not!" as its tooltip. Columns with "f" get a fixed width, and Title gets a width
        // of 250.
        ApplyColumnSpec(U("#:w30f,Status:w20fh:Hot or Not!:5,Title and Text:w250,"
                          "Google Rank:w20fh:Google Rank:0,Landing URL:w300"));
        QList<CReportRecord> records;
        // The rank 255 is shown as "-", but sorting uses the number, so it goes after rank 3.
        records.append({ CReportCell::Number(1, U("1")), CReportCell::Image(8, U("hot")),
            CReportCell::Text(U("<TextBlock><Bold>Tom &amp; Jerry</Bold><LineBreak/>Cat, mouse"
                                "</TextBlock>"),
                U("Tom & Jerry\nCat, mouse")),
            CReportCell::Number(255, U("-"), U("Google Rank")),
            CReportCell::Text(U("http://a.example/"), U("http://a.example/")) });
        // Index -1 with no text gives no icon, and a Text cell given only one string has no
        // markup.
        records.append({ CReportCell::Number(2, U("2")), CReportCell::Image(-1, QString()),
            CReportCell::Text(U("Plain")), CReportCell::Number(3, U("3"), U("Google Rank")),
            CReportCell::Text(U("http://b.example/")) });
        Model().SetRecords(records);
    }
};

} // namespace

TEST(ReportGridModel, HeadersFromTheReportDialect)
{
    TestGrid grid;
    const CReportGridModel &model = grid.Model();
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), U("#"));
    // "h": no caption, but the name stays for screen readers; tooltip, icon from the columns.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), U("Status"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), U("Hot or Not!"));
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.headerData(3, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.headerData(2, Qt::Horizontal, Qt::DecorationRole).isValid());
    EXPECT_EQ(grid.horizontalHeader()->sectionSize(2), 250);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(2), QHeaderView::Interactive);
}

TEST(ReportGridModel, CellsGiveTextIconsAndAlternatingBackgrounds)
{
    TestGrid grid;
    const CReportGridModel &model = grid.Model();
    const QModelIndex title = model.index(0, 2);
    // The display, accessible and tooltip roles all give the plain text, not the markup.
    EXPECT_EQ(title.data().toString(), U("Tom & Jerry\nCat, mouse"));
    EXPECT_EQ(title.data(Qt::AccessibleTextRole).toString(), U("Tom & Jerry\nCat, mouse"));
    EXPECT_EQ(title.data(Qt::ToolTipRole).toString(), U("Tom & Jerry\nCat, mouse"));
    EXPECT_FALSE(title.data(CReportGridModel::MarkupRole).toString().isEmpty());
    EXPECT_TRUE(model.index(1, 2).data(CReportGridModel::MarkupRole).toString().isEmpty());

    EXPECT_EQ(model.index(0, 1).data(Qt::AccessibleTextRole).toString(), U("hot"));
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.index(1, 1).data(Qt::DecorationRole).isValid());

    // The background depends only on the row: row 0 is white and row 1 gets the tint in every
    // column.
    EXPECT_EQ(model.index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(model.index(1, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(239, 239, 255));
}

TEST(ReportGridModel, SortsNumbersByValueAndRespectsNotSortable)
{
    TestGrid grid;
    CReportGridModel &model = grid.Model();
    model.sort(3, Qt::AscendingOrder); // 3 before "-" (255)
    EXPECT_EQ(model.index(0, 3).data().toString(), U("3"));
    EXPECT_EQ(model.index(1, 3).data().toString(), U("-"));
    // Descending by plain text puts "Tom & Jerry..." before "Plain", so the "1" row comes back on
    // top.
    model.sort(2, Qt::DescendingOrder); // by plain text: "Tom ..." before "Plain"
    EXPECT_EQ(model.index(0, 0).data().toString(), U("1"));

    CXTPReportViewEx fixed;
    // This column is marked as not sortable, so sort leaves "b" first, the order it was given in.
    fixed.ApplyColumnSpec(U("A:w50ns"));
    fixed.Model().SetRecords({ { CReportCell::Text(U("b")) }, { CReportCell::Text(U("a")) } });
    fixed.Model().sort(0, Qt::AscendingOrder);
    EXPECT_EQ(fixed.Model().index(0, 0).data().toString(), U("b"));
}

TEST(MarkupItemDelegate, LaysOutMarkupAsRichText)
{
    TestGrid grid;
    // Lays out the markup at a width of 250. A cell without markup gives a null document.
    const std::unique_ptr<QTextDocument> document
        = CMarkupItemDelegate::Document(grid.Model().index(0, 2), grid.font(), 250);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->toPlainText(), U("Tom & Jerry\nCat, mouse"));
    // The Bold tag turns into a font-weight style in the HTML.
    EXPECT_TRUE(document->toHtml().contains(U("font-weight")));
    EXPECT_FALSE(CMarkupItemDelegate::Document(grid.Model().index(1, 2), grid.font(), 250));
}

TEST(ReportGridView, CopiesSelectedAndAllRows)
{
    TestGrid grid;
    QApplication::clipboard()->setText(U("before"));
    EXPECT_FALSE(grid.CopySelectedRows()); // nothing selected: clipboard untouched
    EXPECT_EQ(QApplication::clipboard()->text(), U("before"));

    grid.selectRow(1);
    ASSERT_TRUE(grid.CopySelectedRows());
    // The image cell copies as an empty field, and each row ends in CRLF.
    EXPECT_EQ(QApplication::clipboard()->text(), U("2,,Plain,3,http://b.example/\r\n"));

    // Naming a column copies only that column, one line per row.
    ASSERT_TRUE(grid.CopyAllRows(U("Landing URL")));
    EXPECT_EQ(QApplication::clipboard()->text(), U("http://a.example/\r\nhttp://b.example/\r\n"));

    ASSERT_TRUE(grid.CopyAllRows());
    // The multi-line title is quoted, and the rank copies as its shown text "-".
    EXPECT_EQ(QApplication::clipboard()->text(),
        U("1,,\"  Tom & Jerry \nCat, mouse\",-,http://a.example/\r\n"
          "2,,Plain,3,http://b.example/\r\n"));
}

TEST(ReportGridView, ExportsThroughThePromptAndWritesNothingWithoutRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    zv::InstallAppSettings(std::make_unique<zv::CSettingsStore>(dir.filePath(U("zv.ini"))));
    const QString path = dir.filePath(U("grid.csv"));
    CScriptedPrompts prompts;
    prompts.fileNames = { path };

    CXTPReportViewEx empty;
    empty.ApplyColumnSpec(U("A,B"));
    // With no rows the export fails before any prompt, as the next check shows.
    EXPECT_FALSE(empty.ExportRows(true));
    EXPECT_TRUE(prompts.asked.isEmpty());

    TestGrid grid;
    grid.selectRow(1);
    // With false, only the selected row is written, after a header line that names every column,
    // Status included.
    ASSERT_TRUE(grid.ExportRows(false));
    EXPECT_EQ(prompts.Asked(EPromptKind::SaveFile).size(), 1);
    const QString expected
        = U("#,Status,Title and Text,Google Rank,Landing URL\r\n2,,Plain,3,http://b.example/\r\n");
    // The file is expected as UTF-16 little-endian with the FF FE byte order mark: each character
    // gives its low byte, then its high byte, so "#" becomes 0x23 0x00.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : expected) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    EXPECT_EQ(zvtest::ReadFileBytes(path), bytes);

    // A cancelled prompt makes the export return false, but the prompt is still recorded.
    prompts.fileNames = { QString() }; // the user cancels
    EXPECT_FALSE(grid.ExportRows(true));
    EXPECT_EQ(prompts.Asked(EPromptKind::SaveFile).size(), 2);
}

// The report grids' model keeps Qt's item-model rules through filling, sorting and emptying.
TEST(ReportGridModel, PassesTheItemModelTesterThroughFillingSortingAndEmptying)
{
    CXTPReportViewEx grid;
    grid.ApplyColumnSpec(U("#:w30f,Title and Text:w250,Landing URL:w300"));
    // Fatal mode stops the test at the first model rule that is broken.
    QAbstractItemModelTester tester(
        &grid.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QList<CReportRecord> records;
    // The titles run backwards: i = 0 gives "Ad 5" and i = 4 gives "Ad 1", so an ascending sort
    // has to move rows.
    for (int i = 0; i < 5; ++i)
        records.append({ CReportCell::Number(i + 1, QString::number(i + 1)),
            CReportCell::Text(
                U("<TextBlock><Bold>Ad %1</Bold></TextBlock>").arg(5 - i), U("Ad %1").arg(5 - i)),
            CReportCell::Text(U("http://%1.example/").arg(i)) });
    grid.Model().SetRecords(records);
    grid.Model().sort(1, Qt::AscendingOrder);
    EXPECT_EQ(grid.Model().index(0, 1).data().toString(), U("Ad 1"));
    grid.Model().sort(1, Qt::DescendingOrder);
    // Emptying the model is checked by the tester as well.
    grid.Model().RemoveAll();
    EXPECT_EQ(grid.Model().rowCount(), 0);
}
