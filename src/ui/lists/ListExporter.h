#pragma once

// The rows of a list leave it here: as text on the clipboard, as a CSV file or as an Excel
// workbook, from the cells as the list shows them (see the rows text rules of lists/ListText.h).
// A long copy or export shows a progress window; it stops, and nothing leaves the list, when the
// list changes while the window lets events run or when the user cancels.

#include <QString>

namespace zv {

class CListBase;

class CListExporter
{
public:
    explicit CListExporter(CListBase &list);

    void CopyRows(const QString &columns, bool allRows);
    void ExportCsv(const QString &columns, bool allRows);
    // Numbers as numbers, the header row frozen.
    void ExportXlsx(const QString &columns, bool allRows);
    // The text of the rows from the shown cells, with a progress window above 100 rows; empty
    // when the list changed meanwhile or the user cancelled.
    QString RowsText(const QString &columns, bool allRows, const QString &title);

private:
    void PutOnClipboard(const QString &text);

    CListBase &m_list;
};

} // namespace zv
