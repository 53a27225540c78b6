// CGenericTableData: a table of typed cells with named columns: the form of every result list.

#pragma once

#include "data/ClipboardText.h"
#include "data/GenericDataRow.h"
#include "data/GenericHeadings.h"
#include "data/SortableObArray.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace zv {

class CArchiveReader;
class CArchiveWriter;

// A table of typed cells with named columns: the in-memory form of every result list.
//
// Columns are addressed by name, compared without regard to case, and added on demand; rows are
// numbered from 0 and may be shorter than the headings. Out-of-range arguments never fail
// loudly: getters return empty values, finders -1, setters false.
//
// The table is written to and read from the archive format of the data files (Serialize).
// Reading never trusts its input; a corrupt or truncated archive, or one whose back references
// would expand it far beyond its size, leaves the table without rows and LastError() says what
// was wrong.
class CGenericTableData : public CSortableObArray<CGenericDataRow>
{
public:
    CGenericTableData() = default;
    ~CGenericTableData() override;

    CGenericTableData(const CGenericTableData &) = delete;
    CGenericTableData &operator=(const CGenericTableData &) = delete;

    // Columns.
    int FindColumn(QStringView name) const { return m_headings.Find(name); }
    QString GetColumnName(int index) const { return m_headings.GetAt(index); }
    bool AddColumn(const QString &name) { return m_headings.Add(name); }
    int GetColumnCount() const { return m_headings.GetSize(); }
    const CGenericHeadings &GetHeadings() const { return m_headings; }

    // Rows.
    int GetRowCount() const { return GetSize(); }
    CGenericDataRow *GetRow(int index) const { return GetAt(index); }
    // A new row with one empty cell per column, at the end or at the top.
    CGenericDataRow *AddRow();
    CGenericDataRow *InsertRowAtTop();

    // Cells. SetValue adds a missing column first, then appends a row when `row` equals the row
    // count; it fails for any other row outside the table.
    bool SetValue(int row, const QString &column, const CGenericData &value);
    CGenericData GetValue(int row, QStringView column) const;
    // The cell as text in the current default locale (CGenericData::ToText).
    QString GetText(int row, QStringView column) const;

    bool SetText(int row, const QString &column, const QString &text);
    bool SetByte(int row, const QString &column, quint8 value);
    bool SetShort(int row, const QString &column, qint16 value);
    bool SetLong(int row, const QString &column, qint32 value);
    bool SetDouble(int row, const QString &column, double value);
    bool SetDateTime(int row, const QString &column, double days);
    bool SetDateTime(int row, const QString &column, const QDateTime &local);

    // Searching; each returns the first matching row or -1.
    // Same kind and payload; -1 for an empty value or a missing column.
    int FindRow(QStringView column, const CGenericData &value) const;
    // Text cells equal to `text`, case included.
    int FindRowByText(QStringView column, const QString &text) const;
    // Cells whose GetText equals `text` ignoring case; -1 for an empty text.
    int FindRowNoCase(QStringView column, const QString &text) const;
    // FindRowByText, then once more without one trailing "/".
    int FindRowByUrl(QStringView column, const QString &text) const;

    // Sorting. "Ascending" puts missing and empty keys last, texts A to Z and numbers and dates
    // from the largest down; descending reverses every rule. A missing column leaves the order.
    void SortByColumn(QStringView column, bool bAscending);
    // The comparison of SortByColumn; nullptr stands for a missing cell.
    static int CompareCells(const CGenericData *a, const CGenericData *b, bool bAscending);

    // Deleting.
    virtual bool DeleteRow(int index);
    // Deletes the given rows from the highest index down; returns how many were deleted.
    // An index given twice is deleted once.
    int DeleteRows(const QList<int> &indexes);
    // Deletes all rows, last first, and with bColumnsToo the column names; then OnDataChanged(1).
    void Clear(bool bColumnsToo);

    // Clipboard text: the named columns of all rows, or of the listed rows in the listed order,
    // tab-separated, each row ending with CR LF. The column list is split at CR, LF, TAB, ";"
    // and ","; "#" gives the row number (index + 1). Rows outside the table are skipped.
    CClipboardText CopyText(const QString &columnList) const;
    CClipboardText CopyRowsText(const QString &columnList, const QList<int> &rowIndexes) const;
    // The same texts, put on the clipboard (PutTextOnClipboard) when not empty; return the
    // number of cells.
    int CopyToClipboard(const QString &columnList) const;
    int CopyRowsToClipboard(const QString &columnList, const QList<int> &rowIndexes) const;

    // Archive. Writing: the table body (names, row count, row and cell records). Reading
    // replaces names and rows and throws CArchiveError; use Read() to get the error as text.
    virtual void Serialize(CArchiveWriter &archive) const;
    virtual void Serialize(CArchiveReader &archive);
    // Serialize(archive) that catches the archive's error: the table is then left without rows,
    // LastError() holds the message and the result is false.
    bool Read(CArchiveReader &archive);

    // How much a table may grow through back references: rows and cells that refer to earlier
    // ones are read as copies, so a small file could otherwise expand without bound. The copies
    // may add, in archive bytes, this many times the archive's size plus the allowance; this
    // program never writes back references.
    static constexpr qint64 kMaxCopyFactor = 4;
    static constexpr qint64 kCopyAllowanceBytes = 1 << 20;

    QByteArray SaveToBytes() const;
    bool LoadFromBytes(QByteArrayView bytes);
    // Writes the archive to `path` through a temporary file that replaces `path` only when
    // complete. False (and LastError) when it cannot be written.
    bool SaveToFile(const QString &path);
    // Reads the archive of `path`, then remembers the path. False (and LastError) when the file
    // cannot be opened (the table is then unchanged) or is corrupt (the table is left without
    // rows).
    bool LoadFromFile(const QString &path);
    QString GetFilePath() const { return m_strFilePath; }

    // The message of the last failed load or save.
    QString LastError() const { return m_lastError; }

protected:
    // Called with 1 at the end of Clear.
    virtual void OnDataChanged(int hint);

    void ReadBody(CArchiveReader &archive);
    // `copyBudget`: the archive bytes that copies may still add (see kMaxCopyFactor).
    void ReadRow(
        CArchiveReader &archive, CGenericDataRow &row, quint64 rowIndex, qint64 &copyBudget);
    void SetLastError(const QString &message) { m_lastError = message; }

    CGenericHeadings m_headings;
    QString m_strFilePath;

public:
    // The names of a column list: split at CR, LF, TAB, ";" and ",", empty pieces dropped.
    static QStringList SplitColumnList(const QString &columnList);

private:
    CClipboardText BuildText(const QString &columnList, const QList<int> *rowIndexes) const;

    QString m_lastError;
};

} // namespace zv
