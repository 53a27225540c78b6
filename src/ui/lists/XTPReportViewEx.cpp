/*
 * Drives a QTableView over a CReportGridModel. The constructor wires up the model, the markup
 * delegate and the header signals. SetDocument subscribes to the document so that its updates
 * refill the grid through Populate, and ApplyColumnSpec sets the model's columns and the header's
 * widths and resize modes. The copy, export and URL operations take row indexes from SelectedRows
 * or AllRowIndexes and cell captions from the model, so after a sort they follow the model's
 * current order. Commands reach the grid from the context menu through updateCommand and
 * executeCommand.
 */
#include "ui/lists/XTPReportViewEx.h"

#include "app/KovitaDoc.h"
#include "lists/ListCommands.h"
#include "lists/ListWorkbook.h"
#include "lists/ReportGridText.h"
#include "page/BrowserLauncher.h"
#include "settings/SettingsStore.h"
#include "store/SaveFilePrompts.h"
#include "store/TextFiles.h"
#include "ui/delegates/MarkupItemDelegate.h"
#include "ui/platform/Prompts.h"
#include "ui/resources/AnalysisIcons.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>

namespace zv {

namespace {

// The file an export goes to, its folder remembered; empty when the user cancels.
QString AskExportPath(QWidget *parent, const zv::CSaveFilePrompt &prompt)
{
    const QString path
        = CPrompts::SaveFile(parent, prompt, prompt.InitialPattern(zv::AppSettings()));
    // Remember runs only for a chosen path, so a cancel leaves the stored folder as it was.
    if (!path.isEmpty())
        prompt.Remember(zv::AppSettings(), path);
    return path;
}

} // namespace

CXTPReportViewEx::CXTPReportViewEx(QWidget *parent)
    : QTableView(parent)
    , m_model(new CReportGridModel(this))
{
    // The model calls ReportGridImage for cell and header icons, and the two colours feed
    // BackgroundRole by row parity.
    m_model->SetImageProvider(ReportGridImage);
    m_model->SetRowBackgrounds(RowBackEven(), RowBackOdd());
    setModel(m_model);
    setItemDelegate(new CMarkupItemDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Plain cells keep to one line; markup cells lay out their own lines (see the delegate).
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setShowGrid(false);
    setSortingEnabled(true);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // The indicator stays hidden until the first sort; the connection below shows it from then on.
    horizontalHeader()->setSortIndicatorShown(false);
    // Row heights follow the content, so any change of a column's width must lay the rows out
    // again.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { LayOutRows(); });
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
        [this] { horizontalHeader()->setSortIndicatorShown(true); });
}

CXTPReportViewEx::~CXTPReportViewEx() = default;

void CXTPReportViewEx::Create()
{
    CreateColumns();
    Populate();
}

void CXTPReportViewEx::SetDocument(zv::CKovitaDoc *document)
{
    if (m_document == document)
        return;
    // Dropping the old document's connections keeps its updates from refilling this grid.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document) {
        connect(m_document, &zv::CKovitaDoc::Updated, this, &CXTPReportViewEx::OnUpdate);
        // Refills the grid when the document is destroyed.
        connect(m_document, &QObject::destroyed, this, [this] { Populate(); });
    }
    Populate();
}

void CXTPReportViewEx::OnUpdate(QObject *sender, qint64, qint64 hintObject)
{
    // Notices the grid sent itself are skipped, and so are single-row notices; the middle hint
    // argument is not used here.
    if (sender == this || hintObject == zv::CKovitaDoc::kSiteRowHint)
        return;
    Populate();
}

int CXTPReportViewEx::ApplyColumnSpec(const QString &spec)
{
    const QList<zv::CReportColumn> columns = zv::ParseReportColumnSpec(spec);
    m_model->SetColumns(columns);
    QHeaderView *header = horizontalHeader();
    // A minimum of 0 lets narrow widths from the spec, down to 0, apply as given.
    header->setMinimumSectionSize(0);
    for (int i = 0; i < columns.size(); ++i) {
        const zv::CReportColumn &column = columns.at(i);
        header->setSectionResizeMode(
            i, column.fixed ? QHeaderView::Fixed : QHeaderView::Interactive);
        header->resizeSection(i, column.width);
    }
    // Without stretching, the last column keeps its spec width instead of filling the rest of the
    // view.
    header->setStretchLastSection(false);
    return int(columns.size());
}

void CXTPReportViewEx::Populate()
{
    // Clears the records; the model reset drops the view's selection, and the layout step then
    // resizes the rows that remain.
    m_model->RemoveAll();
    LayOutRows();
}

void CXTPReportViewEx::LayOutRows()
{
    resizeRowsToContents();
}

QList<int> CXTPReportViewEx::SelectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // With row selection, selectedRows lists each fully selected row, but in selection order;
    // hence the sort, so selecting row 5 and then row 2 gives 2, 5.
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString CXTPReportViewEx::RowsText(const QString &columns, bool allRows) const
{
    QStringList names;
    for (const zv::CReportColumn &column : m_model->Columns())
        names.append(column.name);
    // Captions go to ReportRowsText as they are, markup included, and the columns argument chooses
    // which columns appear.
    const QList<int> rows = allRows ? zv::AllRowIndexes(m_model->RecordCount()) : SelectedRows();
    return zv::ReportRowsText(
        names, [this](int row, int column) { return m_model->Cell(row, column).caption; }, columns,
        rows);
}

QStringList CXTPReportViewEx::ColumnTexts(const QString &column, bool allRows) const
{
    const int index = m_model->FindColumn(column);
    QStringList texts;
    // An unknown column name gives an empty list, as does a grid without rows or without a
    // selection.
    if (index < 0)
        return texts;
    const QList<int> rows = allRows ? zv::AllRowIndexes(m_model->RecordCount()) : SelectedRows();
    for (const int row : rows)
        texts.append(zv::ReportCellPlainText(m_model->Cell(row, index).caption));
    return texts;
}

bool CXTPReportViewEx::CopyAllRows(const QString &columns)
{
    return CopyRows(columns, true);
}

bool CXTPReportViewEx::CopySelectedRows(const QString &columns)
{
    return CopyRows(columns, false);
}

bool CXTPReportViewEx::CopyRows(const QString &columns, bool allRows)
{
    const QString text = RowsText(columns, allRows);
    // Empty text leaves the clipboard as it was and returns false.
    if (text.isEmpty())
        return false;
    QApplication::clipboard()->setText(text);
    return true;
}

QString CXTPReportViewEx::ExportText(bool allRows) const
{
    QStringList captions;
    for (const zv::CReportColumn &column : m_model->Columns())
        captions.append(column.name);
    const QList<int> rows = allRows ? zv::AllRowIndexes(m_model->RecordCount()) : SelectedRows();
    return zv::ReportExportText(
        captions, [this](int row, int column) { return m_model->Cell(row, column).caption; }, rows);
}

bool CXTPReportViewEx::ExportRows(bool allRows)
{
    const QString text = ExportText(allRows);
    // Empty export text returns before the save dialog opens.
    if (text.isEmpty())
        return false;
    const QString path = AskExportPath(this, zv::CSaveFilePrompt::Csv());
    if (path.isEmpty())
        return false;
    return zv::WriteUnicodeTextFile(path, text);
}

bool CXTPReportViewEx::ExportRowsXlsx(bool allRows)
{
    const QList<int> rows = allRows ? zv::AllRowIndexes(m_model->RecordCount()) : SelectedRows();
    // Here it is the rows, not a text, that are checked, so the selected variant needs a selection
    // before the dialog appears.
    if (rows.isEmpty())
        return false;
    const QString path = AskExportPath(this, zv::CSaveFilePrompt::Xlsx());
    if (path.isEmpty())
        return false;
    QStringList captions;
    for (const zv::CReportColumn &column : m_model->Columns())
        captions.append(column.name);
    QList<QStringList> cells;
    cells.reserve(rows.size());
    // Every model column is written for each row, in the model's current row order.
    for (const int row : rows) {
        QStringList texts;
        for (int column = 0; column < captions.size(); ++column)
            texts.append(zv::ReportCellPlainText(m_model->Cell(row, column).caption));
        cells.append(texts);
    }
    QString error;
    // The grid's accessible name goes to the workbook writer with the data; a failure shows its
    // error text in a warning box and returns false.
    if (!zv::WriteListWorkbook(path, accessibleName(), captions, cells, &error)) {
        CPrompts::Show(window(), error, QMessageBox::Warning, QApplication::applicationName());
        return false;
    }
    return true;
}

bool CXTPReportViewEx::OpenSelectedColumnUrl(const QString &column) const
{
    const QList<int> rows = SelectedRows();
    const int index = m_model->FindColumn(column);
    // Works only with exactly one selected row and a known column, so two selected rows return
    // false.
    if (rows.size() != 1 || index < 0)
        return false;
    const QString url = zv::ReportCellPlainText(m_model->Cell(rows.first(), index).caption);
    if (url.isEmpty())
        return false;
    // Success is reported only when the launcher returns 1.
    return zv::OpenUrlInBrowser(url) == 1;
}

void CXTPReportViewEx::contextMenuEvent(QContextMenuEvent *event)
{
    // Without a data source no menu is shown, even if ContextMenu has items.
    if (!GetDataSource())
        return;
    const CCommandMenu items = ContextMenu();
    if (items.isEmpty())
        return;
    QMenu menu(this);
    FillCommandMenu(&menu, items, *this);
    // Accepting the event keeps it from reaching the parent widget.
    event->accept();
    menu.exec(event->globalPos());
}

bool CXTPReportViewEx::updateCommand(int id, CCommandState &state)
{
    // The state is worked out on each query, so the items follow the current rows and selection.
    const bool hasRows = m_model->RecordCount() > 0;
    const bool hasSelection = !SelectedRows().isEmpty();
    switch (id) {
    case zv::listcmd::CopyAllRows:
    case zv::listcmd::ExportAllRows:
    case zv::listcmd::SelectAll:
        state.enabled = hasRows;
        return true;
    case zv::listcmd::CopySelectedRows:
    case zv::listcmd::ExportSelectedRows:
        state.enabled = hasSelection;
        return true;
    // Other ids return false, which leaves the command unhandled by the grid.
    default:
        return false;
    }
}

bool CXTPReportViewEx::executeCommand(int id)
{
    // Results of copies and exports are ignored: the command counts as handled even when nothing
    // was copied or written.
    switch (id) {
    case zv::listcmd::CopyAllRows:
        CopyAllRows();
        return true;
    case zv::listcmd::CopySelectedRows:
        CopySelectedRows();
        return true;
    case zv::listcmd::ExportAllRows:
        ExportRows(true);
        return true;
    case zv::listcmd::ExportSelectedRows:
        ExportRows(false);
        return true;
    case zv::listcmd::SelectAll:
        selectAll();
        return true;
    default:
        return false;
    }
}

} // namespace zv
