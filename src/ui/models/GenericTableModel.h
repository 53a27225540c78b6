#pragma once

// The rows of a list: a table model that reads a bound CGenericTableData when a cell is painted
// and keeps no copy of it. Lists without a table give their cell texts through a hook. The row
// count is set by the list (as an owner-data list sets its item count), so a table that changes
// is shown anew only when the list refreshes its row count.

#include "lists/ColumnSpec.h"
#include "lists/ListProfile.h"
#include "lists/ListText.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QList>

#include <functional>
#include <optional>

namespace zv {

class CGenericTableData;

class CGenericTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The text of a cell of an unbound list (row, column index).
    using CellTextHook = std::function<QString(int row, int column)>;
    // Changes the text of a bound cell before it is shown (column name, text).
    using FormatHook = std::function<QString(const QString &column, const QString &text)>;
    // The tooltip of a column's header (column name); none without a hook or for an empty text.
    using HeaderTipHook = std::function<QString(const QString &column)>;
    // True for rows shown in the special colours.
    using SpecialRowHook = std::function<bool(int row)>;
    // What a cell shows in place of its text, with the tooltip that says why.
    struct CellNote
    {
        QString text;
        QString toolTip;
    };
    // The note of a cell (row, column name), or none to show the cell's text. Only what the
    // list shows changes: copies and exports read the cell's text.
    using CellNoteHook = std::function<std::optional<CellNote>(int row, const QString &column)>;

    explicit CGenericTableModel(QObject *parent = nullptr);

    // Cell texts longer than this are cut.
    static constexpr int kMaxCellText = 255;

    void SetColumns(const QList<zv::CListColumn> &columns);
    const QList<zv::CListColumn> &Columns() const { return m_columns; }
    QStringList HeaderTexts() const;
    int FindColumn(const QString &name) const; // ignoring case; -1 when absent

    // Binds a table (or none) and takes its row count.
    void SetTable(zv::CGenericTableData *table);
    zv::CGenericTableData *Table() const { return m_table; }
    // The bound table's row count, or `unboundCount` without a table.
    void RefreshRowCount(int unboundCount = -1);
    // Repaints every cell without changing the row count (after sorting the table).
    void RepaintAll();
    // Repaints the cells of one row (a row of the table changed in place).
    void RepaintRow(int row);

    void SetCellTextHook(CellTextHook hook) { m_cellText = std::move(hook); }
    void SetFormatHook(FormatHook hook) { m_format = std::move(hook); }
    void SetSpecialRowHook(SpecialRowHook hook) { m_special = std::move(hook); }
    void SetHeaderTipHook(HeaderTipHook hook) { m_headerTip = std::move(hook); }
    void SetCellNoteHook(CellNoteHook hook) { m_cellNote = std::move(hook); }
    void SetLook(const zv::CListLook &look);
    const zv::CListLook &Look() const { return m_look; }
    void SetColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment ColumnAlignment(int column) const;

    // The text the list shows in a cell: "#" the row number, a bound cell its table text (cut,
    // then formatted), an unbound cell the hook's text.
    QString CellText(int row, int column) const;
    // CellText for reading many cells at once (copies and exports): the table's columns are
    // looked up once and numbers written with one locale. Valid while the columns stay.
    zv::ListCellText CellTextReader() const;
    bool IsSpecialRow(int row) const { return m_special && m_special(row); }

    // Grows whenever the rows or columns change; long operations that let events run compare it
    // to notice that the list changed under them.
    quint64 Generation() const { return m_generation; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::optional<CellNote> NoteOf(const QModelIndex &index) const;

    zv::CGenericTableData *m_table = nullptr;
    QList<zv::CListColumn> m_columns;
    QList<Qt::Alignment> m_alignments;
    int m_rowCount = 0;
    quint64 m_generation = 0;
    CellTextHook m_cellText;
    FormatHook m_format;
    SpecialRowHook m_special;
    HeaderTipHook m_headerTip;
    CellNoteHook m_cellNote;
    zv::CListLook m_look;
};

// 0x00BBGGRR colours to and from Qt.
QColor ColorFromRef(quint32 color);
quint32 RefFromColor(const QColor &color);

} // namespace zv
