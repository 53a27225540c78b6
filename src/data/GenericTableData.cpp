/*
 * Implements the row, cell, search, sort, delete and clipboard operations of the named-column
 * table on top of its sortable row array and its headings. Every typed setter goes through
 * SetValue, which adds the column if needed and appends at most one row, so a caller can fill a
 * table by writing to row GetRowCount() again and again. The finders resolve the column name to an
 * index once, then scan from the top and return the first match. SortByColumn hands CompareCells
 * to the array's Sort, and both clipboard paths share BuildText.
 */
#include "data/GenericTableData.h"

#include <QRegularExpression>

#include <algorithm>

namespace zv {

CGenericTableData::~CGenericTableData() = default;

CGenericDataRow *CGenericTableData::AddRow()
{
    // The row is sized to the columns known now; a column added later leaves this row shorter than
    // the headings.
    return AppendItem(std::make_unique<CGenericDataRow>(GetColumnCount()));
}

CGenericDataRow *CGenericTableData::InsertRowAtTop()
{
    return InsertItem(0, std::make_unique<CGenericDataRow>(GetColumnCount()));
}

bool CGenericTableData::SetValue(int row, const QString &column, const CGenericData &value)
{
    // Adding first lets the lookup below find the column whether it is new or not; the index check
    // still covers a name the headings do not take.
    AddColumn(column);
    const int columnIndex = FindColumn(column);
    if (columnIndex < 0)
        return false;
    // Writing at the row count appends. With 3 rows, row 3 becomes a new row, while row 4 gives a
    // null row and the call fails below.
    if (row == GetRowCount())
        AddRow();
    CGenericDataRow *target = GetRow(row);
    if (!target)
        return false;
    target->SetAt(columnIndex, value);
    return true;
}

CGenericData CGenericTableData::GetValue(int row, QStringView column) const
{
    const CGenericDataRow *source = GetRow(row);
    return source ? source->GetValue(FindColumn(column)) : CGenericData();
}

QString CGenericTableData::GetText(int row, QStringView column) const
{
    const CGenericDataRow *source = GetRow(row);
    const CGenericData *cell = source ? source->GetAt(FindColumn(column)) : nullptr;
    return cell ? cell->ToText() : QString();
}

bool CGenericTableData::SetText(int row, const QString &column, const QString &text)
{
    return SetValue(row, column, CGenericData::Text(text));
}

bool CGenericTableData::SetByte(int row, const QString &column, quint8 value)
{
    return SetValue(row, column, CGenericData::Byte(value));
}

bool CGenericTableData::SetShort(int row, const QString &column, qint16 value)
{
    return SetValue(row, column, CGenericData::Short(value));
}

bool CGenericTableData::SetLong(int row, const QString &column, qint32 value)
{
    return SetValue(row, column, CGenericData::Long(value));
}

bool CGenericTableData::SetDouble(int row, const QString &column, double value)
{
    return SetValue(row, column, CGenericData::Double(value));
}

bool CGenericTableData::SetDateTime(int row, const QString &column, double days)
{
    return SetValue(row, column, CGenericData::DateTime(days));
}

bool CGenericTableData::SetDateTime(int row, const QString &column, const QDateTime &local)
{
    return SetValue(row, column, CGenericData::DateTime(local));
}

int CGenericTableData::FindRow(QStringView column, const CGenericData &value) const
{
    const int columnIndex = FindColumn(column);
    // An empty search value never matches, not even an empty cell.
    if (value.IsEmpty() || columnIndex < 0)
        return -1;
    for (int row = 0; row < GetRowCount(); ++row) {
        const CGenericData *cell = GetRow(row)->GetAt(columnIndex);
        if (cell && *cell == value)
            return row;
    }
    return -1;
}

int CGenericTableData::FindRowByText(QStringView column, const QString &text) const
{
    return FindRow(column, CGenericData::Text(text));
}

int CGenericTableData::FindRowNoCase(QStringView column, const QString &text) const
{
    if (text.isEmpty())
        return -1;
    const int columnIndex = FindColumn(column);
    // Cell texts are formed in the default locale, so numbers and dates match by their displayed
    // form. A missing cell reads as empty text, which never equals the non-empty search text.
    const QLocale locale;
    for (int row = 0; row < GetRowCount(); ++row) {
        const CGenericData *cell = GetRow(row)->GetAt(columnIndex);
        const QString cellText = cell ? cell->ToText(locale) : QString();
        if (cellText.compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

int CGenericTableData::FindRowByUrl(QStringView column, const QString &text) const
{
    const int row = FindRowByText(column, text);
    if (row >= 0 || !text.endsWith(QLatin1Char('/')))
        return row;
    return FindRowByText(column, text.chopped(1));
}

int CGenericTableData::CompareCells(const CGenericData *a, const CGenericData *b, bool bAscending)
{
    // The comparison returns -1, 0 or 1 for the ascending order; descending is derived from it at
    // the end.
    const auto ascending = [](const CGenericData *x, const CGenericData *y) -> int {
        if (!x || !y)
            return (x ? 0 : 1) - (y ? 0 : 1); // missing after present
        if (x->IsEmpty() || y->IsEmpty())
            return (x->IsEmpty() ? 1 : 0) - (y->IsEmpty() ? 1 : 0);
        // Kinds that producers never mix in one column: numbers, then texts, then the rest.
        const auto group = [](const CGenericData *v) {
            return v->IsNumber() ? 0 : v->IsText() ? 1 : 2;
        };
        // Groups order numbers before texts before every other kind, whatever the values.
        const int gx = group(x);
        const int gy = group(y);
        if (gx != gy)
            return gx < gy ? -1 : 1;
        if (gx == 1) {
            // Texts compare ignoring case, and the result is clamped to -1, 0 or 1.
            const int order = x->GetString().compare(y->GetString(), Qt::CaseInsensitive);
            return order < 0 ? -1 : order > 0 ? 1 : 0;
        }
        // Cells that are neither numbers nor texts keep no order among themselves.
        if (gx == 2)
            return 0;
        // Larger numbers and later dates first.
        if (x->IsInteger() && y->IsInteger() && x->GetTag() != CGenericData::VT_UI8
            && y->GetTag() != CGenericData::VT_UI8) {
            const qint64 vx = x->ToInt64();
            const qint64 vy = y->ToInt64();
            return vx > vy ? -1 : vx < vy ? 1 : 0;
        }
        const double vx = x->ToDouble();
        const double vy = y->ToDouble();
        return vx > vy ? -1 : vx < vy ? 1 : 0;
    };
    const int order = ascending(a, b);
    // Negating reverses every rule, so when descending, missing and empty cells come first.
    return bAscending ? order : -order;
}

void CGenericTableData::SortByColumn(QStringView column, bool bAscending)
{
    const int columnIndex = FindColumn(column);
    Sort([columnIndex, bAscending](const CGenericDataRow &a, const CGenericDataRow &b) {
        return CompareCells(a.GetAt(columnIndex), b.GetAt(columnIndex), bAscending);
    });
}

bool CGenericTableData::DeleteRow(int index)
{
    if (index < 0 || index >= GetRowCount())
        return false;
    RemoveItem(index);
    return true;
}

int CGenericTableData::DeleteRows(const QList<int> &indexes)
{
    QList<int> order = indexes;
    // Deleting from the highest index down keeps the lower indexes still to be deleted valid.
    // Sorting makes duplicates adjacent for unique, so {2,5,2} becomes {5,2}; out-of-range indexes
    // are not counted.
    std::sort(order.begin(), order.end(), std::greater<int>());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    int deleted = 0;
    for (int index : std::as_const(order)) {
        if (DeleteRow(index))
            ++deleted;
    }
    return deleted;
}

void CGenericTableData::Clear(bool bColumnsToo)
{
    RemoveAllItems();
    if (bColumnsToo)
        m_headings.Clear();
    // OnDataChanged does nothing in this class; subclasses override it to react to the emptied
    // table.
    OnDataChanged(1);
}

void CGenericTableData::OnDataChanged(int) { }

QStringList CGenericTableData::SplitColumnList(const QString &columnList)
{
    // The static pattern is compiled once. Empty pieces are dropped but spaces are kept, so "a;;
    // b," gives "a" and " b".
    static const QRegularExpression separators(QStringLiteral("[\\r\\n\\t;,]"));
    return columnList.split(separators, Qt::SkipEmptyParts);
}

CClipboardText CGenericTableData::BuildText(
    const QString &columnList, const QList<int> *rowIndexes) const
{
    const QStringList names = SplitColumnList(columnList);
    QList<int> columns; // -2 for the row number
    for (const QString &name : names)
        columns.append(name == QStringLiteral("#") ? -2 : FindColumn(name));

    const QLocale locale;
    CClipboardText result;
    const auto appendRow = [&](int row) {
        const CGenericDataRow *source = GetRow(row);
        // A row outside the table adds no line and no cells.
        if (!source)
            return;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (i > 0)
                result.text += QLatin1Char('\t');
            if (columns[i] == -2) {
                // The number is the table index + 1 even for listed rows, so rows {4,1} are
                // numbered 5 and 2.
                result.text += QString::number(row + 1);
            } else if (const CGenericData *cell = source->GetAt(columns[i])) {
                result.text += cell->ToText(locale);
            }
            ++result.cellCount;
        }
        // Every row ends with CR LF, the last one included.
        result.text += QLatin1String("\r\n");
    };
    if (rowIndexes) {
        // Listed rows come in the given order; a row listed twice is written twice.
        for (int row : *rowIndexes)
            appendRow(row);
    } else {
        for (int row = 0; row < GetRowCount(); ++row)
            appendRow(row);
    }
    return result;
}

CClipboardText CGenericTableData::CopyText(const QString &columnList) const
{
    return BuildText(columnList, nullptr);
}

CClipboardText CGenericTableData::CopyRowsText(
    const QString &columnList, const QList<int> &rowIndexes) const
{
    return BuildText(columnList, &rowIndexes);
}

int CGenericTableData::CopyToClipboard(const QString &columnList) const
{
    const CClipboardText copy = CopyText(columnList);
    // Empty text leaves the clipboard as it was. With no column names but some rows, the text is
    // only line ends, so it is still put on the clipboard with a count of 0.
    if (!copy.text.isEmpty())
        PutTextOnClipboard(copy.text);
    return copy.cellCount;
}

int CGenericTableData::CopyRowsToClipboard(
    const QString &columnList, const QList<int> &rowIndexes) const
{
    const CClipboardText copy = CopyRowsText(columnList, rowIndexes);
    if (!copy.text.isEmpty())
        PutTextOnClipboard(copy.text);
    return copy.cellCount;
}

} // namespace zv
