#pragma once

// Printing of a list: the visible columns of all rows, scaled so that a row fits the printable
// width, with a title header, column headers, a rule under each row and a footer with the page
// number and the print date.

#include <QString>

class CListBase;
class QPainter;
class QPrinter;

class CListPrinter
{
public:
    explicit CListPrinter(CListBase &list);

    // Shows the print dialog first when asked; prints nothing for an empty list.
    void Print(bool withDialog);
    void Preview();

    // Draws every page on the printer; returns the number of pages.
    int Render(QPrinter &printer);

    // Rows per page for a printable height and a line height (at least 1).
    static int RowsPerPage(double printableHeight, double lineHeight);

private:
    QString Title() const;

    CListBase &m_list;
};
