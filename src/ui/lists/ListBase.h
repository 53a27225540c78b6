#pragma once

// What every list of the program shares: a QTableView over a CGenericTableModel with its
// profile section (columns, colours, font), header menu, sorting, selection helpers, find, the
// list commands (copy, export, select, delete, open, search, setup, print) and context menus.
// CXTListViewEx (document views) and CXTListCtrlEx (child lists) add their own rules on top.

#include "lists/ListProfile.h"
#include "ui/framework/CommandMenu.h"
#include "ui/framework/CommandTarget.h"
#include "ui/framework/FindTarget.h"

#include <QFont>
#include <QTableView>

#include <functional>

namespace zv {

class CGenericTableData;
class CSettingsStore;
class CGenericTableModel;
class CProgressDlg;
class CXTHeaderCtrlEx;

class CListBase : public QTableView, public ICommandTarget, public IFindTarget
{
    Q_OBJECT
public:
    explicit CListBase(QWidget *parent = nullptr);
    ~CListBase() override;

    // Profile section and column specs.
    virtual void SetProfileSection(const QString &name);
    const QString &ProfileSection() const { return m_strSection; }
    void SetDefaultColumns(const QString &spec) { m_strDefaultColumns = spec; }
    const QString &DefaultColumns() const { return m_strDefaultColumns; }
    void SetAvailableColumns(const QString &spec);
    const QString &AvailableColumns() const { return m_strAvailableColumns; }

    // Columns from a list-dialect spec; an empty spec takes the section's "Columns" value (the
    // default spec when there is none). Returns the number of columns.
    int ApplyColumnSpec(const QString &spec);
    QString GetColumnSpec(bool withWidths) const;
    // Writes "Columns" (with widths) to the section.
    void SaveColumns();
    int FindColumn(const QString &name) const;
    QStringList HeaderTexts() const;

    // Binding: remove the columns, build them from the section, bind the table and take its row
    // count. Without columns from a spec, one 100-pixel column per table heading.
    void SetTable(zv::CGenericTableData *table);
    zv::CGenericTableData *Table() const;
    // Takes the row count of the bound table again (or `unboundCount` without one).
    void RefreshItemCount(int unboundCount = -1);
    // The column whose texts name the selected rows of a bound list, so that a refresh can select
    // them again; empty (the default): a refresh drops the selection.
    void SetSelectionKeyColumn(const QString &column);
    // RefreshItemCount, then the rows whose key text was selected are selected again, wherever
    // they are now (rows that went are left out), without a selection notice. Selections of more
    // than kMaxKeptSelection rows are dropped.
    void RefreshItemCountKeepingSelection();
    static constexpr int kMaxKeptSelection = 10000;
    int RowCount() const;
    CGenericTableModel *ListModel() const { return m_model; }
    CXTHeaderCtrlEx *Header() const { return m_header; }

    // Colours and font of the section.
    void ReadLook();
    const zv::CListLook &Look() const;
    void SetLook(const zv::CListLook &look);
    virtual bool HasSpecialRows() const { return false; }

    // Selection.
    QList<int> SelectedRows() const; // ascending
    int SelectedCount() const;
    int GetSingleSelection() const;
    bool GetSelectedCellText(const QString &column, QString *text) const;
    int GetSelectedValues(const QString &columns, QStringList &values) const;
    void SelectRow(int row, bool scroll = true);
    virtual void SelectAll();
    virtual void UnselectAll();
    virtual void InvertSelection();

    // Find: the exact text first, then a cell that contains it after the selection.
    bool FindAndSelect(const QString &column, const QString &text);
    // The column "Find" searches.
    void SetFindColumn(const QString &column) { m_findColumn = column; }
    const QString &FindColumnName() const { return m_findColumn; }
    bool FindText(const QString &text) { return FindAndSelect(m_findColumn, text); }
    bool findText(const QString &text) override { return FindText(text); }

    // Sorting by a column: the table's sort, the header's mark, a repaint.
    virtual void SortColumn(int column, bool ascending);
    void RemoveSortMark();

    // Copy and export (see the rows text rules of lists/ListText.h).
    virtual void CopyAllRows(const QString &columns);
    virtual void CopySelectedRows(const QString &columns);
    bool ChooseColumnsToCopy(QString *columns);
    void ExportRows(const QString &columns, bool allRows);
    // The same rows as an Excel workbook (numbers as numbers, the header row frozen).
    void ExportRowsXlsx(const QString &columns, bool allRows);
    // The text of the rows from the displayed cells, with a progress window above 100 rows. Stops
    // and gives an empty text when the list changes while the window lets events run.
    QString BuildRowsText(const QString &columns, bool allRows, const QString &title);

    // Printing.
    void Print(bool withDialog);
    void PrintPreview();
    // The title printed at the top of each page: the window's title, or the section's name in a
    // window without one. Document views give the document's title.
    virtual QString PrintTitle() const;
    // The line under the printout's title that says what is printed: the list's caption (its
    // tab's text when it is a tab page, else its section).
    virtual QString PrintSubtitle() const;

    // Context menu: the items of the list's menu, run through the list's own commands (a double
    // click runs its command the same way); the framework appends "Colors && Fonts..." and,
    // with available columns, "Setup Columns...".
    void SetContextMenu(const CCommandMenu &menu) { m_contextMenu = menu; }
    const CCommandMenu &ContextMenu() const { return m_contextMenu; }
    // Builds the popup the list shows on a right click (without showing it).
    QMenu *BuildContextMenu(QWidget *parent);
    void SetDoubleClickCommand(int id) { m_nDblClkCommand = id; }

    // Command handling of the list commands; views add their own and fall back to these.
    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

    // What the tests watch: the progress window of a long copy or export once it shows (they
    // cancel it, or change the list under it). Messages and file dialogs go through CPrompts,
    // URLs through the browser hooks of page/BrowserLauncher.
    struct Hooks
    {
        std::function<void(CProgressDlg &progress)> progressShown;
    };
    static Hooks &OutsideHooks();

signals:
    // A single row became selected (or -1 when the selection is not a single row).
    void singleSelectionChanged(int row);

protected:
    // Cell text of an unbound list; the base gives the row number for "#".
    virtual QString GetCellText(int row, int column) const;
    // Changes a bound cell's text before it is shown; the base leaves it.
    virtual QString FormatCellText(const QString &columnName, const QString &text) const;
    virtual bool IsSpecialRow(int row) const;
    virtual void OnSelectionChanged(int row);
    // How the auto-size switch is chosen after columns are built.
    virtual void UpdateAutoSize() = 0;
    // Sorting a bound table changes the rows under the selection.
    virtual void OnSorted() { }
    virtual Qt::CaseSensitivity FindContainsCase() const { return Qt::CaseInsensitive; }
    // Whether the context menu ends with "Colors && Fonts..." and "Setup Columns...".
    virtual bool AppendsSetupItems() const { return true; }
    // After rows of the bound table were deleted (views mark the document modified).
    virtual void OnRowsDeleted() { }

    zv::CSettingsStore &Settings() const;
    // The list's section of the settings store.
    CListProfile Profile() const;
    // SetTable with an explicit spec (empty: the section's).
    void SetTableWithSpec(zv::CGenericTableData *table, const QString &spec);
    void ApplyFont(const zv::CLogicalFont &font);
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void selectionChanged(
        const QItemSelection &selected, const QItemSelection &deselected) override;

    QString m_strSection;
    QString m_strDefaultColumns;
    QString m_strAvailableColumns;
    QString m_findColumn;
    CCommandMenu m_contextMenu;
    int m_nDblClkCommand = 0;
    bool m_bSuppressSelNotify = false;

private:
    void OnHeaderSortRequest(int column, bool ascending);
    void SetupColumns();
    void SetupColorsAndFont();
    void OpenSelectedUrl();
    void SearchSelectedKeyword(int engine);
    void DeleteSelected();
    QString SelectedUrl() const;
    QString SelectedKeyword() const;

    // The key texts of the selected rows and of the current row, taken while those rows are
    // shown (the table may have changed when a refresh comes).
    void RecordSelectionKeys();

    CGenericTableModel *m_model;
    CXTHeaderCtrlEx *m_header;
    zv::CLogicalFont m_logicalFont;
    QString m_selectionKeyColumn;
    QStringList m_selectionKeys;
    QString m_currentKey;
};

} // namespace zv
