/*
 * A row-selecting table view over a generic table model and an extended header, from which the
 * program's lists are built. Columns come from spec strings: ApplyColumnSpec reads one, or the one
 * stored under the profile section, into model and header. GetColumnSpec writes the current
 * widths, fixed flags and alignments back for SaveColumns. The selection is remembered as texts of
 * a key column, so RefreshItemCountKeepingSelection can reselect the same rows after the data
 * changes. As a command target the list enables and runs its list commands, handing copy and
 * export to CListExporter and printing to CListPrinter.
 */
#include "ui/lists/ListBase.h"

#include "data/GenericTableData.h"
#include "data/RowUrl.h"
#include "engines/SearchUrls.h"
#include "lists/ColumnSpec.h"
#include "lists/ListCommands.h"
#include "lists/ListFind.h"
#include "page/BrowserLauncher.h"
#include "settings/SettingsStore.h"
#include "ui/lists/ListColSetupDlg.h"
#include "ui/lists/ListCtrlVisualSetupDlg.h"
#include "ui/lists/ListExporter.h"
#include "ui/lists/ListFont.h"
#include "ui/lists/ListPrinter.h"
#include "ui/lists/XTHeaderCtrlEx.h"
#include "ui/models/GenericTableModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>

#include <algorithm>

namespace zv {

namespace {

// Any column with this name, compared without case, is dropped by ApplyColumnSpec, whether the
// spec was passed in or read from the profile.
const QString kAltavistaLinks = QStringLiteral("Altavista Links");

// The selected rows as merged, ascending [first, last] ranges.
QList<QPair<int, int>> MergedRanges(const QItemSelection &selection)
{
    // Only the top and bottom rows are used, so the column extent of each range is ignored.
    QList<QPair<int, int>> ranges;
    for (const QItemSelectionRange &range : selection)
        ranges.append({ range.top(), range.bottom() });
    std::sort(ranges.begin(), ranges.end());
    QList<QPair<int, int>> merged;
    for (const auto &range : std::as_const(ranges)) {
        // Overlapping and touching ranges merge. For example, (5,7), (1,2), (3,4) sort to (1,2),
        // (3,4), (5,7); since 3 <= 2+1 the first two become (1,4), and since 5 <= 4+1 the result
        // is (1,7).
        if (!merged.isEmpty() && range.first <= merged.last().second + 1)
            merged.last().second = std::max(merged.last().second, range.second);
        else
            merged.append(range);
    }
    return merged;
}

Qt::Alignment AlignmentOfColumn(ColumnAlign align)
{
    switch (align) {
    case ColumnAlign::Center:
        return Qt::AlignHCenter;
    case ColumnAlign::Right:
        return Qt::AlignRight;
    case ColumnAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

ColumnAlign ColumnAlignOf(Qt::Alignment alignment)
{
    // Only the horizontal flags are tested, center before right; anything else, including a purely
    // vertical alignment, reads as left.
    if (alignment & Qt::AlignHCenter)
        return ColumnAlign::Center;
    if (alignment & Qt::AlignRight)
        return ColumnAlign::Right;
    return ColumnAlign::Left;
}

} // namespace

CListBase::Hooks &CListBase::OutsideHooks()
{
    // One object serves the whole program, made on the first call; every list gets the same one.
    static Hooks hooks;
    return hooks;
}

CListBase::CListBase(QWidget *parent)
    : QTableView(parent)
    , m_model(new CGenericTableModel(this))
    , m_header(new CXTHeaderCtrlEx(this))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Uniform rows: the view never asks every row for its height.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    // The model asks the list for cell texts, formatting and special rows, so what GetCellText,
    // FormatCellText and IsSpecialRow answer is what the model shows.
    m_model->SetCellTextHook([this](int row, int column) { return GetCellText(row, column); });
    m_model->SetFormatHook(
        [this](const QString &name, const QString &text) { return FormatCellText(name, text); });
    m_model->SetSpecialRowHook([this](int row) { return IsSpecialRow(row); });

    connect(m_header, &QHeaderView::sectionClicked, this, [this](int column) {
        // Another column starts in its own first direction: ranks from 1, strengths and counts
        // from the largest, texts from A.
        const bool ascending = column == m_header->SortColumn()
            ? !m_header->SortAscending()
            : FirstSortAscending(m_model->Columns().value(column).name);
        // For example, clicking the column already sorted ascending sorts it descending. A new
        // column starts with the direction FirstSortAscending gives for its name; an index past
        // the columns yields a default column's name from value().
        OnHeaderSortRequest(column, ascending);
    });
    connect(m_header, &CXTHeaderCtrlEx::sortRequested, this, &CListBase::OnHeaderSortRequest);
    connect(m_header, &CXTHeaderCtrlEx::alignmentRequested, this,
        [this](int column, Qt::Alignment alignment) {
            m_model->SetColumnAlignment(column, alignment);
            m_header->viewport()->update();
            // Kept with the columns of the section at once, as the layout may be rebuilt from
            // the section before the list goes.
            SaveColumns();
        });
    connect(m_header, &CXTHeaderCtrlEx::columnsRequested, this,
        [this] { executeCommand(listcmd::SetupColumns); });
    // A reset drops the selection without a notice.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { RecordSelectionKeys(); });
    ApplyFont(m_logicalFont);
}

CListBase::~CListBase() = default;

CSettingsStore &CListBase::Settings() const
{
    return AppSettings();
}

CListProfile CListBase::Profile() const
{
    return CListProfile(Settings(), m_strSection);
}

void CListBase::SetProfileSection(const QString &name)
{
    if (m_strSection.compare(name, Qt::CaseInsensitive) == 0 && !m_strSection.isEmpty())
        return;
    m_strSection = name;
    setAccessibleName(name);
}

void CListBase::SetAvailableColumns(const QString &spec)
{
    m_strAvailableColumns = spec;
    m_header->SetOwnColumnsMenu(!spec.isEmpty());
}

int CListBase::ApplyColumnSpec(const QString &spec)
{
    QString text = spec;
    // With no spec and no section, nothing is applied and the current column count is returned.
    // With a section, the stored spec is read, with m_strDefaultColumns passed to
    // Profile().Columns.
    if (text.isEmpty()) {
        if (m_strSection.isEmpty())
            return int(m_model->Columns().size());
        text = Profile().Columns(m_strDefaultColumns);
    }
    QList<CListColumn> columns;
    for (const CListColumn &column : ParseListColumnSpec(text)) {
        if (column.name.compare(kAltavistaLinks, Qt::CaseInsensitive) != 0)
            columns.append(column);
    }
    m_model->SetColumns(columns);
    QList<bool> fixed;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        m_header->setSectionResizeMode(int(i), QHeaderView::Interactive);
        // A shown column is at least as wide as its caption ("Google #" whole, not "Goog").
        const int width = columns.at(i).width;
        // Example: a spec width of 30 under a caption 52 pixels wide gives a 52-pixel section; a
        // width of 0 or less gives a section of 0.
        m_header->resizeSection(
            int(i), width > 0 ? std::max(width, m_header->CaptionWidth(int(i))) : 0);
        m_model->SetColumnAlignment(int(i), AlignmentOfColumn(columns.at(i).align));
        fixed.append(columns.at(i).fixed);
    }
    m_header->SetFixedColumns(fixed);
    UpdateAutoSize();
    // Returns the number of columns applied; SetTableWithSpec treats 0 as a request to build
    // columns from the table.
    return int(columns.size());
}

QString CListBase::GetColumnSpec(bool withWidths) const
{
    // Widths, fixed flags and alignments are read from the header and model as they stand now, so
    // the user's resizing and realigning is what gets written.
    QList<CListColumn> columns = m_model->Columns();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        columns[i].width = m_header->sectionSize(int(i));
        columns[i].fixed = m_header->IsFixedColumn(int(i));
        columns[i].align = ColumnAlignOf(m_model->ColumnAlignment(int(i)));
    }
    return WriteListColumnSpec(columns, withWidths);
}

void CListBase::SaveColumns()
{
    // A list without columns writes nothing, leaving the stored spec as it was.
    if (!m_model->Columns().isEmpty())
        Profile().SaveColumns(GetColumnSpec(true));
}

int CListBase::FindColumn(const QString &name) const
{
    return m_model->FindColumn(name);
}

QStringList CListBase::HeaderTexts() const
{
    return m_model->HeaderTexts();
}

void CListBase::SetTable(CGenericTableData *table)
{
    SetTableWithSpec(table, QString());
}

void CListBase::SetTableWithSpec(CGenericTableData *table, const QString &spec)
{
    // The columns are cleared first, so an empty spec without a section makes ApplyColumnSpec
    // return 0, and the table's own columns are then used.
    m_model->SetColumns({});
    if (ApplyColumnSpec(spec) == 0 && table) {
        QList<CListColumn> columns;
        // Every table column becomes a 100-pixel section named as in the table, and none is fixed
        // in the header.
        for (int i = 0; i < table->GetColumnCount(); ++i)
            columns.append(CListColumn { table->GetColumnName(i), 100, false });
        m_model->SetColumns(columns);
        for (qsizetype i = 0; i < columns.size(); ++i)
            m_header->resizeSection(int(i), 100);
        m_header->SetFixedColumns(QList<bool>(columns.size(), false));
        UpdateAutoSize();
    }
    // The table is handed to the model only after its columns are in place.
    m_model->SetTable(table);
}

CGenericTableData *CListBase::Table() const
{
    return m_model->Table();
}

void CListBase::RefreshItemCount(int unboundCount)
{
    m_model->RefreshRowCount(unboundCount);
}

void CListBase::SetSelectionKeyColumn(const QString &column)
{
    m_selectionKeyColumn = column;
    // The keys are recorded at once, so the current selection is already kept under the new key
    // column.
    RecordSelectionKeys();
}

void CListBase::RecordSelectionKeys()
{
    m_selectionKeys.clear();
    m_currentKey.clear();
    CGenericTableData *table = Table();
    // With no key column, no table, or more than kMaxKeptSelection rows selected, both lists stay
    // cleared and a later refresh restores nothing.
    if (m_selectionKeyColumn.isEmpty() || !table || !selectionModel()
        || SelectedCount() > kMaxKeptSelection)
        return;
    // Rows without a key cannot be told apart, so they are not kept.
    for (int row : SelectedRows()) {
        const QString key = table->GetText(row, m_selectionKeyColumn);
        if (!key.isEmpty())
            m_selectionKeys.append(key);
    }
    const QModelIndex current = selectionModel()->currentIndex();
    if (current.isValid())
        m_currentKey = table->GetText(current.row(), m_selectionKeyColumn);
}

void CListBase::RefreshItemCountKeepingSelection()
{
    // The keys are copied before RefreshItemCount, which may reset the model; a reset runs
    // RecordSelectionKeys, which clears these members.
    const QSet<QString> keys(m_selectionKeys.cbegin(), m_selectionKeys.cend());
    const QString currentKey = m_currentKey;
    // The list stays where the user scrolled it.
    const int scrolledTo = verticalScrollBar()->value();
    const int scrolledAcross = horizontalScrollBar()->value();
    // Runs on every return path, after the selection below has been set, and puts both scroll bars
    // back where they were.
    const auto keepScrolling = qScopeGuard([&] {
        verticalScrollBar()->setValue(scrolledTo);
        horizontalScrollBar()->setValue(scrolledAcross);
    });
    RefreshItemCount();
    CGenericTableData *table = Table();
    if (keys.isEmpty() || !table)
        return;
    const int keyColumn = table->FindColumn(m_selectionKeyColumn);
    const int columns = m_model->columnCount();
    QItemSelection selection;
    int currentRow = -1;
    int rangeStart = -1;
    const auto closeRange = [&](int end) {
        if (rangeStart >= 0)
            selection.select(m_model->index(rangeStart, 0), m_model->index(end, columns - 1));
        rangeStart = -1;
    };
    for (int row = 0; row < RowCount(); ++row) {
        // A missing cell reads as an empty key, which never matches, because only non-empty keys
        // are recorded.
        const CGenericData *cell = table->GetRow(row)->GetAt(keyColumn);
        const QString key = cell ? cell->ToText() : QString();
        // Matching rows are gathered into runs. With rows 2, 3, 4 and 7 matching in ten rows, row
        // 5 closes [2,4], row 8 closes [7,7], and closeRange does nothing while no run is open.
        // Rows that share a key are all selected.
        if (keys.contains(key)) {
            if (rangeStart < 0)
                rangeStart = row;
        } else {
            closeRange(row - 1);
        }
        if (currentRow < 0 && !currentKey.isEmpty() && key == currentKey)
            currentRow = row;
    }
    closeRange(RowCount() - 1);
    if (selection.isEmpty() || columns == 0)
        return;
    // selectionChanged still records keys here, but no singleSelectionChanged is emitted for the
    // restored selection.
    m_bSuppressSelNotify = true;
    if (currentRow >= 0)
        selectionModel()->setCurrentIndex(
            m_model->index(currentRow, 0), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_bSuppressSelNotify = false;
}

int CListBase::RowCount() const
{
    return m_model->rowCount();
}

void CListBase::ReadLook()
{
    const CListProfile profile = Profile();
    // An empty profile keeps the model's look but still reapplies its font. Otherwise the
    // profile's look is read, with a default CListLook passed in.
    SetLook(profile.IsEmpty() ? m_model->Look() : profile.Look(CListLook()));
}

const CListLook &CListBase::Look() const
{
    return m_model->Look();
}

void CListBase::SetLook(const CListLook &look)
{
    m_model->SetLook(look);
    ApplyFont(look.font);
}

void CListBase::ApplyFont(const CLogicalFont &logical)
{
    m_logicalFont = logical;
    const QFont listFont = FontFromLogical(logical);
    setFont(listFont);
    // The header keeps the program's font, so that short captions fit their columns.
    m_header->setFont(QApplication::font());
    // Every row has this height because the constructor fixed the section size; for example, a
    // 16-pixel font gives 20-pixel rows.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont).height() + 4);
}

// Selection ---------------------------------------------------------------------------------

QList<int> CListBase::SelectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const auto &range : MergedRanges(selectionModel()->selection())) {
        for (int row = range.first; row <= range.second; ++row)
            rows.append(row);
    }
    return rows;
}

int CListBase::SelectedCount() const
{
    if (!selectionModel())
        return 0;
    int count = 0;
    for (const auto &range : MergedRanges(selectionModel()->selection()))
        count += range.second - range.first + 1;
    return count;
}

int CListBase::GetSingleSelection() const
{
    if (!selectionModel())
        return -1;
    const QList<QPair<int, int>> ranges = MergedRanges(selectionModel()->selection());
    // True only for exactly one row: rows 3..3 give 3, while rows 3..4 or no selection give -1.
    if (ranges.size() == 1 && ranges.first().first == ranges.first().second)
        return ranges.first().first;
    return -1;
}

bool CListBase::GetSelectedCellText(const QString &column, QString *text) const
{
    const int row = GetSingleSelection();
    if (row < 0)
        return false;
    // With a table, the text is looked up by column name in the table; without one, by the
    // column's index in the model. The result is true whenever one row is selected, even if the
    // text is empty.
    if (Table()) {
        *text = Table()->GetText(row, column);
    } else {
        *text = m_model->CellText(row, FindColumn(column));
    }
    return true;
}

int CListBase::GetSelectedValues(const QString &columns, QStringList &values) const
{
    const QStringList names = SplitColumnList(columns);
    QList<int> indexes;
    for (const QString &name : names)
        indexes.append(FindColumn(name));
    int count = 0;
    for (int row : SelectedRows()) {
        QStringList texts;
        for (int column : std::as_const(indexes))
            texts.append(m_model->CellText(row, column));
        // Entries are appended to `values` without clearing it. Each selected row gives one entry,
        // its cells joined by commas in the order the column names were given.
        values.append(texts.join(QLatin1Char(',')));
        ++count;
    }
    return count;
}

void CListBase::SelectRow(int row, bool scroll)
{
    if (row < 0 || row >= RowCount() || !selectionModel())
        return;
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (scroll)
        scrollTo(index);
}

void CListBase::SelectAll()
{
    if (RowCount() == 0 || m_model->columnCount() == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bSuppressSelNotify = true;
    // Selecting column 0 with Rows widens each row to all columns. Notices are held back during
    // the change, and one singleSelectionChanged follows, carrying row 0 for a one-row list and -1
    // otherwise.
    selectionModel()->select(
        QItemSelection(m_model->index(0, 0), m_model->index(RowCount() - 1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_bSuppressSelNotify = false;
    QApplication::restoreOverrideCursor();
    OnSelectionChanged(GetSingleSelection());
}

void CListBase::UnselectAll()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bSuppressSelNotify = true;
    selectionModel()->clearSelection();
    m_bSuppressSelNotify = false;
    QApplication::restoreOverrideCursor();
    OnSelectionChanged(-1);
}

void CListBase::InvertSelection()
{
    if (RowCount() == 0 || m_model->columnCount() == 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bSuppressSelNotify = true;
    QItemSelection inverted;
    int next = 0;
    // Selects the gaps between merged ranges. With ten rows and [2,4], [7,7] selected, it picks
    // [0,1], then [5,6], then the tail [8,9].
    for (const auto &range : MergedRanges(selectionModel()->selection())) {
        if (range.first > next)
            inverted.select(m_model->index(next, 0), m_model->index(range.first - 1, 0));
        next = range.second + 1;
    }
    if (next < RowCount())
        inverted.select(m_model->index(next, 0), m_model->index(RowCount() - 1, 0));
    selectionModel()->select(
        inverted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_bSuppressSelNotify = false;
    QApplication::restoreOverrideCursor();
    OnSelectionChanged(GetSingleSelection());
}

void CListBase::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // Keys are recorded on every change, including changes made while notices are suppressed.
    RecordSelectionKeys();
    if (!m_bSuppressSelNotify)
        OnSelectionChanged(GetSingleSelection());
}

void CListBase::OnSelectionChanged(int row)
{
    emit singleSelectionChanged(row);
}

// Find and sort -----------------------------------------------------------------------------

bool CListBase::FindAndSelect(const QString &column, const QString &text)
{
    const int index = FindColumn(column);
    if (index < 0)
        return false;
    const QList<int> selected = SelectedRows();
    // Passes the row count, a reader of the column's model text, and the first selected row, or -1
    // when nothing is selected.
    const int row = FindRowToSelect(
        RowCount(), [this, index](int r) { return m_model->CellText(r, index); }, text,
        selected.isEmpty() ? -1 : selected.first(), FindContainsCase());
    if (row < 0)
        return false;
    SelectRow(row);
    return true;
}

void CListBase::OnHeaderSortRequest(int column, bool ascending)
{
    if (column >= 0 && column < m_model->columnCount())
        SortColumn(column, ascending);
}

void CListBase::SortColumn(int column, bool ascending)
{
    // The header mark is set even for a list without a table, where only the repaint follows.
    m_header->SetSortMark(column, ascending);
    if (CGenericTableData *table = Table()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        table->SortByColumn(m_model->Columns().at(column).name, ascending);
        QApplication::restoreOverrideCursor();
    }
    m_model->RepaintAll();
    viewport()->update();
    // The selection stays on its row numbers, which now hold other rows.
    RecordSelectionKeys();
    if (Table())
        OnSorted();
}

void CListBase::RemoveSortMark()
{
    m_header->SetSortMark(-1, true);
}

// Copy and export ---------------------------------------------------------------------------

void CListBase::CopyAllRows(const QString &columns)
{
    // Each copy, export and print call builds a fresh exporter or printer around this list for
    // that one call.
    CListExporter(*this).CopyRows(columns, true);
}

void CListBase::CopySelectedRows(const QString &columns)
{
    CListExporter(*this).CopyRows(columns, false);
}

QString CListBase::BuildRowsText(const QString &columns, bool allRows, const QString &title)
{
    return CListExporter(*this).RowsText(columns, allRows, title);
}

bool CListBase::ChooseColumnsToCopy(QString *columns)
{
    // Returns false when there are no available columns or the dialog is cancelled; `columns` is
    // written only on acceptance.
    if (m_strAvailableColumns.isEmpty())
        return false;
    CListColSetupDlg dialog(this);
    dialog.SetCopyMode(
        tr("Select Columns To Copy"), tr("Please select the columns you want to copy."));
    dialog.SetSpecs(m_strSection, GetColumnSpec(true), m_strAvailableColumns);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *columns = ColumnNamesOfSpec(dialog.Result());
    return true;
}

void CListBase::ExportRows(const QString &columns, bool allRows)
{
    CListExporter(*this).ExportCsv(columns, allRows);
}

void CListBase::ExportRowsXlsx(const QString &columns, bool allRows)
{
    CListExporter(*this).ExportXlsx(columns, allRows);
}

// Printing ----------------------------------------------------------------------------------

void CListBase::Print(bool withDialog)
{
    CListPrinter printer(*this);
    printer.Print(withDialog);
}

void CListBase::PrintPreview()
{
    CListPrinter printer(*this);
    printer.Preview();
}

QString CListBase::PrintTitle() const
{
    const QString title = window()->windowTitle();
    return title.isEmpty() ? m_strSection : title;
}

QString CListBase::PrintSubtitle() const
{
    // A tab page sits in the tab widget's stack.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            // Only the nearest tab widget is checked, and indexOf finds the list only when the
            // list is itself the page. Every '&' is removed from the tab text, doubled ones
            // included.
            const int index = tabs->indexOf(const_cast<CListBase *>(this));
            if (index >= 0)
                return tabs->tabText(index).remove(QLatin1Char('&'));
            break;
        }
    }
    return m_strSection;
}

// Commands ----------------------------------------------------------------------------------

QString CListBase::SelectedUrl() const
{
    // Only a single selected row yields a URL. With a table, GetRowUrl decides; without one, the
    // first column whose header is among UrlColumnNames is read and passed through UrlToOpen.
    const int row = GetSingleSelection();
    if (row < 0)
        return QString();
    if (CGenericTableData *table = Table()) {
        QString url;
        return GetRowUrl(*table, row, &url) ? url : QString();
    }
    const int column = FindFirstColumnOf(HeaderTexts(), UrlColumnNames());
    return column < 0 ? QString() : UrlToOpen(m_model->CellText(row, column));
}

QString CListBase::SelectedKeyword() const
{
    // The first keyword column is read only when exactly one row is selected; otherwise the
    // keyword is empty.
    const int column = FindFirstColumnOf(HeaderTexts(), KeywordColumnNames());
    QString keyword;
    if (column < 0 || !GetSelectedCellText(m_model->Columns().at(column).name, &keyword))
        return QString();
    return keyword;
}

void CListBase::OpenSelectedUrl()
{
    const QString url = SelectedUrl();
    if (url.isEmpty())
        return;
    OpenUrlInBrowser(url);
}

void CListBase::SearchSelectedKeyword(int engine)
{
    const QString keyword = SelectedKeyword();
    if (keyword.isEmpty())
        return;
    // A list searches without the project's market region.
    const QString url = BrowserSearchUrl(engine, keyword, QString(), Settings());
    OpenUrlInBrowser(url);
}

void CListBase::DeleteSelected()
{
    CGenericTableData *table = Table();
    if (!table)
        return;
    const int deleted = table->DeleteRows(SelectedRows());
    // Nothing more happens when no row was deleted.
    if (deleted == 0)
        return;
    // The order is fixed: the row count is refreshed first, then OnRowsDeleted runs, then the new
    // selection is reported.
    RefreshItemCount();
    OnRowsDeleted();
    OnSelectionChanged(GetSingleSelection());
}

void CListBase::SetupColumns()
{
    if (m_strAvailableColumns.isEmpty())
        return;
    CListColSetupDlg dialog(this);
    dialog.SetSpecs(m_strSection, GetColumnSpec(true), m_strAvailableColumns);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ApplyColumnSpec(dialog.Result());
    SaveColumns();
}

void CListBase::SetupColorsAndFont()
{
    const QString section = m_strSection.isEmpty() ? kListCtrlSection : m_strSection;
    CListCtrlVisualSetupDlg dialog(section, HasSpecialRows(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Once the dialog is accepted, the look is read back from that section's profile.
    SetLook(CListProfile(Settings(), section).Look(CListLook()));
    viewport()->update();
}

bool CListBase::updateCommand(int id, CCommandState &state)
{
    // Every list command is claimed, enabled or not, so routing stops at this list for those
    // commands.
    if (!IsListCommand(id))
        return false;
    CListCommandContext context;
    context.rowCount = RowCount();
    context.selectedCount = SelectedCount();
    // The URL and keyword both read cells, so they are worked out only for the commands that need
    // them.
    if (id == listcmd::OpenInBrowser)
        context.hasUrl = !SelectedUrl().isEmpty();
    if (id == listcmd::SearchGoogle || id == listcmd::SearchYahoo || id == listcmd::SearchBing)
        context.hasKeyword = !SelectedKeyword().isEmpty();
    state.enabled = IsListCommandEnabled(id, context);
    return true;
}

bool CListBase::executeCommand(int id)
{
    switch (id) {
    case listcmd::CopyAllRows:
        this->CopyAllRows(GetColumnSpec(false));
        return true;
    case listcmd::CopySelectedRows:
        this->CopySelectedRows(GetColumnSpec(false));
        return true;
    case listcmd::CopyColumnsAllRows:
    // Both commands go through the column chooser; a cancelled choice still counts as handled.
    case listcmd::CopyColumnsSelectedRows: {
        QString columns;
        if (ChooseColumnsToCopy(&columns)) {
            if (id == listcmd::CopyColumnsAllRows)
                this->CopyAllRows(columns);
            else
                this->CopySelectedRows(columns);
        }
        return true;
    }
    case listcmd::SelectAll:
        this->SelectAll();
        return true;
    case listcmd::UnselectAll:
        this->UnselectAll();
        return true;
    case listcmd::InvertSelection:
        this->InvertSelection();
        return true;
    case listcmd::DeleteSelected:
        this->DeleteSelected();
        return true;
    case listcmd::ExportAllRows:
        ExportRows(GetColumnSpec(false), true);
        return true;
    case listcmd::ExportSelectedRows:
        ExportRows(GetColumnSpec(false), false);
        return true;
    case listcmd::ExportAllRowsXlsx:
        ExportRowsXlsx(GetColumnSpec(false), true);
        return true;
    case listcmd::ExportSelectedRowsXlsx:
        ExportRowsXlsx(GetColumnSpec(false), false);
        return true;
    case listcmd::OpenInBrowser:
        OpenSelectedUrl();
        return true;
    case listcmd::SearchGoogle:
    case listcmd::SearchYahoo:
    case listcmd::SearchBing:
        // The engine is the distance from SearchGoogle: SearchGoogle gives 0, and the other two
        // give their offsets from it.
        SearchSelectedKeyword(id - listcmd::SearchGoogle);
        return true;
    case listcmd::SetupColorsAndFont:
        this->SetupColorsAndFont();
        return true;
    case listcmd::SetupColumns:
        this->SetupColumns();
        return true;
    case listcmd::Print:
        this->Print(true);
        return true;
    case listcmd::PrintDirect:
        this->Print(false);
        return true;
    case listcmd::PrintPreview:
        this->PrintPreview();
        return true;
    default:
        return false;
    }
}

// Menus and mouse ---------------------------------------------------------------------------

QMenu *CListBase::BuildContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // No registry is passed, so any Registered items in m_contextMenu are skipped.
    FillCommandMenu(menu, m_contextMenu, *this);
    if (AppendsSetupItems()) {
        // A separator is added only between the list's own items and the setup items.
        if (!menu->isEmpty())
            menu->addSeparator();
        CCommandMenu setup { CCommandMenuItem::Command(
            listcmd::SetupColorsAndFont, "Colors && Fonts...") };
        if (!m_strAvailableColumns.isEmpty())
            setup.append(CCommandMenuItem::Command(listcmd::SetupColumns, "Setup Columns..."));
        FillCommandMenu(menu, setup, *this);
    }
    return menu;
}

void CListBase::contextMenuEvent(QContextMenuEvent *event)
{
    // An empty list shows no context menu, and neither does a list with no items and no setup
    // items.
    if (RowCount() == 0)
        return;
    if (m_contextMenu.isEmpty() && !AppendsSetupItems())
        return;
    QMenu *menu = BuildContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void CListBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // The base handling runs first; the double-click command then goes through the same enabled
    // check as a menu item.
    if (m_nDblClkCommand != 0)
        RunCommandIfEnabled(*this, m_nDblClkCommand);
}

QString CListBase::GetCellText(int row, int column) const
{
    // Answers only for a column named exactly "#", with 1-based row numbers (row 0 gives "1"); any
    // other column gives an empty text.
    if (column >= 0 && column < m_model->Columns().size()
        && m_model->Columns().at(column).name == QLatin1String("#"))
        return QString::number(row + 1);
    return QString();
}

QString CListBase::FormatCellText(const QString &, const QString &text) const
{
    return text;
}

bool CListBase::IsSpecialRow(int) const
{
    return false;
}

} // namespace zv
