/*
 * Holds report rows as lists of CReportCell and shows them in a Qt table. Captions may be markup:
 * shown as plain text in DisplayRole and raw in MarkupRole. Icons come from an image hook, and
 * rows alternate two backgrounds. Columns and records are replaced wholesale with model resets,
 * and setting columns also drops the records. sort reorders the records in place and moves
 * persistent indexes to the new rows.
 */
#include "ui/models/ReportGridModel.h"

#include "lists/MarkupText.h"

#include <algorithm>

namespace zv {

namespace {

// A shared default cell returned for any row or column out of range, so Cell can always return a
// reference.
const CReportCell &EmptyCell()
{
    static const CReportCell cell;
    return cell;
}

QString PlainText(const CReportCell &cell)
{
    // Captions that are not markup are returned unchanged.
    return zv::markup::IsMarkup(cell.caption) ? zv::markup::ToPlainText(cell.caption)
                                              : cell.caption;
}

} // namespace

CReportCell CReportCell::Text(const QString &text, const QString &tooltip)
{
    CReportCell cell;
    cell.caption = text;
    cell.tooltip = tooltip;
    return cell;
}

// The number, not the caption, drives sorting, so a caption "1,024" with value 1024 sorts
// numerically.
CReportCell CReportCell::Number(int value, const QString &caption, const QString &tooltip)
{
    CReportCell cell;
    cell.caption = caption;
    cell.value = value;
    cell.tooltip = tooltip;
    return cell;
}

CReportCell CReportCell::Image(int icon, const QString &meaning)
{
    CReportCell cell;
    cell.icon = icon;
    cell.iconMeaning = meaning;
    // The icon index also serves as the sort value, so image columns sort by icon number.
    cell.value = icon;
    return cell;
}

CReportGridModel::CReportGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void CReportGridModel::SetColumns(const QList<zv::CReportColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // New columns invalidate the rows, so the records are cleared within the same reset.
    m_records.clear();
    endResetModel();
}

int CReportGridModel::FindColumn(const QString &name) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void CReportGridModel::SetRowBackgrounds(const QColor &even, const QColor &odd)
{
    m_evenBackground = even;
    m_oddBackground = odd;
    // Without records there is nothing to repaint; the colours apply to rows added later.
    if (!m_records.isEmpty())
        emit dataChanged(
            index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::BackgroundRole });
}

void CReportGridModel::SetRecords(QList<CReportRecord> records)
{
    beginResetModel();
    m_records = std::move(records);
    endResetModel();
}

void CReportGridModel::RemoveAll()
{
    SetRecords({});
}

const CReportCell &CReportGridModel::Cell(int row, int column) const
{
    if (row < 0 || row >= m_records.size())
        return EmptyCell();
    const CReportRecord &record = m_records.at(row);
    // Records shorter than the column list give the empty cell for the missing columns.
    return column >= 0 && column < record.size() ? record.at(column) : EmptyCell();
}

int CReportGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int CReportGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CReportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const CReportCell &cell = Cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return PlainText(cell);
    case MarkupRole:
        // Plain captions give an empty string in this role.
        return zv::markup::IsMarkup(cell.caption) ? cell.caption : QString();
    case CaptionRole:
        return cell.caption;
    case Qt::AccessibleTextRole: {
        const QString text = PlainText(cell);
        if (cell.icon < 0 || cell.iconMeaning.isEmpty())
            return text;
        // With the icon meaning "Error" and the text "3" the result is "Error: 3"; without text it
        // is just the meaning.
        return text.isEmpty() ? cell.iconMeaning : cell.iconMeaning + QStringLiteral(": ") + text;
    }
    case Qt::ToolTipRole:
        if (!cell.tooltip.isEmpty())
            return cell.tooltip;
        // An explicit tooltip wins; otherwise an icon cell offers its meaning.
        return cell.icon >= 0 ? QVariant(cell.iconMeaning) : QVariant();
    case Qt::DecorationRole:
        if (cell.icon >= 0 && m_images)
            return m_images(cell.icon);
        return {};
    case Qt::BackgroundRole:
        // Row 0 takes the even colour and row 1 the odd one.
        return index.row() % 2 ? m_oddBackground : m_evenBackground;
    default:
        return {};
    }
}

QVariant CReportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const zv::CReportColumn &column = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        // hideCaption hides the name only on screen; the accessible text still gives it.
        return column.hideCaption ? QString() : column.name;
    case Qt::AccessibleTextRole:
        return column.name;
    case Qt::ToolTipRole:
        return column.tooltip.isEmpty() ? QVariant() : QVariant(column.tooltip);
    case Qt::DecorationRole:
        if (column.icon >= 0 && m_images)
            return m_images(column.icon);
        return {};
    default:
        return {};
    }
}

void CReportGridModel::sort(int column, Qt::SortOrder order)
{
    // Columns that are not sortable ignore the request, and the order stays as it was.
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).sortable)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as the view's selection, are saved before reordering so they can be
    // moved afterwards.
    const QModelIndexList before = persistentIndexList();
    QList<int> rows(m_records.size());
    for (int i = 0; i < rows.size(); ++i)
        rows[i] = i;
    const auto less = [&](int a, int b) {
        const CReportCell &left = Cell(a, column);
        const CReportCell &right = Cell(b, column);
        // Numbers are compared only when both cells have a value; a mix falls back to
        // case-insensitive plain text.
        if (left.value.isValid() && right.value.isValid())
            return left.value.toLongLong() < right.value.toLongLong();
        return PlainText(left).compare(PlainText(right), Qt::CaseInsensitive) < 0;
    };
    // The stable sort keeps equal rows in their prior order, and descending swaps the arguments,
    // so ties keep their order in both directions.
    std::stable_sort(rows.begin(), rows.end(),
        [&](int a, int b) { return order == Qt::AscendingOrder ? less(a, b) : less(b, a); });
    QList<CReportRecord> sorted;
    sorted.reserve(m_records.size());
    QList<int> newRowOf(m_records.size());
    for (int i = 0; i < rows.size(); ++i) {
        sorted.append(m_records.at(rows.at(i)));
        // newRowOf maps an old row to its new one: if old row 3 lands first, newRowOf[3] is 0.
        newRowOf[rows.at(i)] = i;
    }
    m_records = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before)
        after.append(index(newRowOf.value(old.row()), old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace zv
