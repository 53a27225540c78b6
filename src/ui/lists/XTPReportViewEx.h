#pragma once

// A report grid bound to the project document: columns from a report-dialect column spec, header
// icons and tooltips, cells with markup, icons and numbers, alternating row backgrounds, and the
// grid's copy, CSV export and open-URL operations. Derived grids fill it in Populate, which runs
// on every update of the document, and give their context menu as a table in ContextMenu.

#include "ui/framework/CommandMenu.h"
#include "ui/framework/CommandTarget.h"
#include "ui/models/ReportGridModel.h"

#include "app/KovitaDoc.h"

#include <QPointer>
#include <QTableView>

namespace zv {

class CXTPReportViewEx : public QTableView, public ICommandTarget
{
    Q_OBJECT
public:
    // Backgrounds of rows with an odd index (0x00BBGGRR 16773103) and an even index (white).
    static QColor RowBackOdd() { return QColor(239, 239, 255); }
    static QColor RowBackEven() { return QColor(255, 255, 255); }

    explicit CXTPReportViewEx(QWidget *parent = nullptr);
    ~CXTPReportViewEx() override;

    // Follows the document's updates (none: the grid stays empty) and fills the grid.
    void SetDocument(zv::CKovitaDoc *document);
    zv::CKovitaDoc *Document() const { return m_document; }

    // Builds the columns of a report-dialect spec; returns their number.
    int ApplyColumnSpec(const QString &spec);
    CReportGridModel &Model() { return *m_model; }
    const CReportGridModel &Model() const { return *m_model; }

    // Selected rows in ascending order.
    QList<int> SelectedRows() const;
    // The copy text of all or the selected rows for the named columns (empty list: every column).
    QString RowsText(const QString &columns, bool allRows) const;
    // Puts that text on the clipboard; false (clipboard untouched) when it is empty.
    bool CopyAllRows(const QString &columns = {});
    bool CopySelectedRows(const QString &columns = {});
    // The copied text of one column's cells, one entry per row.
    QStringList ColumnTexts(const QString &column, bool allRows) const;

    // The CSV file text of all or the selected rows with every column (LF line ends).
    QString ExportText(bool allRows) const;
    // Asks for a file and writes the export; nothing without rows or when the user cancels.
    bool ExportRows(bool allRows);
    // The same rows as an Excel workbook, the cells' plain texts (numbers as numbers).
    bool ExportRowsXlsx(bool allRows);

    // Opens the named column's text of the single selected row in the browser, unchanged.
    bool OpenSelectedColumnUrl(const QString &column) const;

    // The grid's context menu, run through the grid's commands; empty: the grid shows none.
    virtual CCommandMenu ContextMenu() const { return {}; }

    bool updateCommand(int id, CCommandState &state) override;
    bool executeCommand(int id) override;

protected:
    // Called once by the derived grid's constructor, through Create.
    virtual void CreateColumns() { }
    // Refills the rows from the data source; the base only removes them.
    virtual void Populate();
    // What the grid shows; none means an empty grid without context menu.
    virtual const zv::CSearchResultTableData *GetDataSource() const { return nullptr; }
    // A document notice; the base refills unless the grid sent it or it concerns one row of
    // the site-analyzer table.
    virtual void OnUpdate(QObject *sender, qint64 hint, qint64 hintObject);

    // Builds the columns and fills the rows; derived constructors call it last.
    void Create();
    // Lays the rows out after a fill.
    void LayOutRows();

    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    bool CopyRows(const QString &columns, bool allRows);

    CReportGridModel *m_model;
    QPointer<zv::CKovitaDoc> m_document;
};

} // namespace zv
