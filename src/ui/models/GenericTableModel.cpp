/*
 * Shows a CGenericTableData, or texts from a hook, as a Qt table model without copying rows.
 * Columns, the bound table and the row count are set explicitly, and each of those resets
 * increments a generation counter. data and headerData read every painted cell on demand, with the
 * cell-note hook for the displayed text and the look for colours. CellText serves single cells,
 * while CellTextReader prepares a faster reader for bulk copies that looks the table columns up
 * once and formats numbers with one locale.
 */
#include "ui/models/GenericTableModel.h"

#include "data/GenericTableData.h"

#include <QColor>

namespace zv {

namespace {
// The column name that shows a 1-based row number instead of table data.
const QString kRowNumberColumn = QStringLiteral("#");
}

QColor ColorFromRef(quint32 color)
{
    // Unpacks the three channels with RedOf, GreenOf and BlueOf, and alpha stays opaque.
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

quint32 RefFromColor(const QColor &color)
{
    return ColorRef(color.red(), color.green(), color.blue());
}

CGenericTableModel::CGenericTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void CGenericTableModel::SetColumns(const QList<CListColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // Every column starts left-aligned, so a new column set discards alignments set earlier by
    // SetColumnAlignment.
    m_alignments = QList<Qt::Alignment>(columns.size(), Qt::AlignLeft | Qt::AlignVCenter);
    // The generation grows inside the reset, so any reader comparing it sees the change.
    ++m_generation;
    endResetModel();
}

QStringList CGenericTableModel::HeaderTexts() const
{
    QStringList texts;
    texts.reserve(m_columns.size());
    for (const CListColumn &column : m_columns)
        texts.append(column.name);
    return texts;
}

int CGenericTableModel::FindColumn(const QString &name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        // Matching is case-insensitive and the first match wins, so with columns "Size" and "size"
        // the second cannot be found by name.
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void CGenericTableModel::SetTable(CGenericTableData *table)
{
    beginResetModel();
    m_table = table;
    m_rowCount = table ? table->GetRowCount() : 0;
    ++m_generation;
    endResetModel();
}

void CGenericTableModel::RefreshRowCount(int unboundCount)
{
    beginResetModel();
    // With a table the argument is ignored; without one, a negative count such as the default -1
    // becomes 0.
    m_rowCount = m_table ? m_table->GetRowCount() : qMax(unboundCount, 0);
    ++m_generation;
    endResetModel();
}

void CGenericTableModel::RepaintAll()
{
    // The generation grows even when there is nothing to repaint.
    ++m_generation;
    // The range covers every cell, e.g. 10 rows by 3 columns gives (0,0) to (9,2), and all roles
    // are announced.
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1));
}

void CGenericTableModel::RepaintRow(int row)
{
    if (row >= 0 && row < m_rowCount && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void CGenericTableModel::SetLook(const CListLook &look)
{
    m_look = look;
    // Only the colour roles are announced, so views refresh backgrounds and text colours but not
    // the texts.
    if (m_rowCount > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1),
            { Qt::BackgroundRole, Qt::ForegroundRole });
}

void CGenericTableModel::SetColumnAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= m_alignments.size())
        return;
    // Vertical centring is always added, so passing AlignRight stores AlignRight | AlignVCenter.
    m_alignments[column] = alignment | Qt::AlignVCenter;
    if (m_rowCount > 0)
        emit dataChanged(
            index(0, column), index(m_rowCount - 1, column), { Qt::TextAlignmentRole });
}

Qt::Alignment CGenericTableModel::ColumnAlignment(int column) const
{
    // Columns out of range fall back to the default: left-aligned and vertically centred.
    return column >= 0 && column < m_alignments.size() ? m_alignments.at(column)
                                                       : Qt::AlignLeft | Qt::AlignVCenter;
}

QString CGenericTableModel::CellText(int row, int column) const
{
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columns.size())
        return QString();
    const QString &name = m_columns.at(column).name;
    // The hook applies only without a table; it bypasses the row-number column and the format
    // hook, and its text is cut to 255 characters.
    if (!m_table && m_cellText)
        return m_cellText(row, column).left(kMaxCellText);
    if (name == kRowNumberColumn)
        return QString::number(row + 1);
    // Without a table or a hook, a cell is empty.
    if (!m_table)
        return QString();
    // The model's row count can exceed the table's until RefreshRowCount runs, and those rows read
    // empty.
    if (row >= m_table->GetRowCount())
        return QString();
    // Text is cut before formatting, so the format hook sees at most 255 characters and may make
    // the text longer.
    QString text = m_table->GetText(row, name).left(kMaxCellText);
    return m_format ? m_format(name, text) : text;
}

ListCellText CGenericTableModel::CellTextReader() const
{
    // Unbound lists reuse CellText for each cell, with nothing precomputed.
    if (!m_table)
        return [this](int row, int column) { return CellText(row, column); };
    // -2 tags the row-number column in the column map built below.
    constexpr int kRowNumber = -2;
    QList<int> tableColumns;
    tableColumns.reserve(m_columns.size());
    for (const CListColumn &column : m_columns)
        tableColumns.append(
            column.name == kRowNumberColumn ? kRowNumber : m_table->FindColumn(column.name));
    QLocale locale;
    // One locale copy without group separators formats every non-text cell, so 1234 is written
    // "1234", not "1,234".
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    // Whole numbers without grouping are the plain decimal digits in most locales; those are
    // written without asking the locale for each cell.
    const bool plainIntegers
        = locale.zeroDigit() == QLatin1String("0") && locale.negativeSign() == QLatin1String("-");
    // The reader captures this and the column map at creation but reads m_rowCount live, so it
    // must not outlive the model.
    return [this, tableColumns, locale, plainIntegers](int row, int column) -> QString {
        if (row < 0 || row >= m_rowCount || column < 0 || column >= tableColumns.size())
            return QString();
        const int tableColumn = tableColumns.at(column);
        if (tableColumn == kRowNumber)
            return QString::number(row + 1);
        // A missing row or cell gives an empty text, which still passes through the format hook.
        const CGenericDataRow *source = m_table->GetRow(row);
        const CGenericData *cell = source ? source->GetAt(tableColumn) : nullptr;
        QString text;
        if (!cell)
            ;
        else if (cell->IsText())
            text = cell->GetString().size() <= kMaxCellText ? cell->GetString()
                                                            : cell->GetString().left(kMaxCellText);
        else if (plainIntegers && cell->IsInteger() && cell->GetTag() != CGenericData::VT_BOOL
            && cell->GetTag() != CGenericData::VT_UI8)
            text = QString::number(cell->ToInt64());
        else
            text = cell->ToText(locale).left(kMaxCellText);
        return m_format ? m_format(m_columns.at(column).name, text) : text;
    };
}

int CGenericTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : m_rowCount;
}

int CGenericTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

std::optional<CGenericTableModel::CellNote> CGenericTableModel::NoteOf(
    const QModelIndex &index) const
{
    // Notes apply only to bound rows that exist in the table, so unbound lists never get notes.
    if (!m_cellNote || !m_table || index.row() >= m_table->GetRowCount())
        return std::nullopt;
    return m_cellNote(index.row(), m_columns.at(index.column()).name);
}

QVariant CGenericTableModel::data(const QModelIndex &index, int role) const
{
    // Rows up to the model's count are answered even when the table has fewer, and CellText then
    // returns empty text.
    if (!index.isValid() || index.row() >= m_rowCount || index.column() >= m_columns.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // A note replaces only the displayed and accessible text, not the colours or the
        // alignment.
        if (const std::optional<CellNote> note = NoteOf(index))
            return note->text;
        // A cell shows one line: line breaks and tabs of its text as blanks.
        QString text = CellText(index.row(), index.column());
        // Each break character becomes one blank, so "a\r\nb" shows as "a  b" with two blanks.
        for (QChar &c : text) {
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
        }
        return text;
    }
    case Qt::BackgroundRole:
        // The look picks the colours from the row index and whether the special-row hook flags the
        // row.
        return ColorFromRef(m_look.ColorsOfRow(index.row(), IsSpecialRow(index.row())).back);
    case Qt::ForegroundRole:
        return ColorFromRef(m_look.ColorsOfRow(index.row(), IsSpecialRow(index.row())).text);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ColumnAlignment(index.column()));
    case Qt::ToolTipRole: {
        const std::optional<CellNote> note = NoteOf(index);
        return note && !note->toolTip.isEmpty() ? QVariant(note->toolTip) : QVariant();
    }
    default:
        return QVariant();
    }
}

QVariant CGenericTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range use the base class defaults.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_columns.at(section).name;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ColumnAlignment(section));
    case Qt::ToolTipRole: {
        // An empty hook text gives no tooltip rather than an empty one.
        const QString tip = m_headerTip ? m_headerTip(m_columns.at(section).name) : QString();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
        return QVariant();
    }
}

} // namespace zv
