#pragma once

// Printing of a list: the visible columns of all rows, scaled so that a row fits the printable
// width, with a title header, column headers, a rule under each row and a footer with the page
// number and the print date.

#include <QList>
#include <QSizeF>
#include <QString>

class QPainter;
class QPrinter;

namespace zv {

class CListBase;

class CListPrinter
{
public:
    explicit CListPrinter(CListBase &list);

    // Shows the print dialog first when asked; prints nothing for an empty list.
    void Print(bool withDialog);
    void Preview();

    // Draws every page on the printer; returns the number of pages.
    int Render(QPrinter &printer);

    // The pages for a printable area of `pageSize` device pixels: how many there are, and one of
    // them drawn with `painter` (whose origin is the printable area's top left).
    int PageCount(const QSizeF &pageSize) const;
    void PaintPage(QPainter &painter, const QSizeF &pageSize, int pageIndex) const;

    // Rows per page for a printable height and a line height (at least 1).
    static int RowsPerPage(double printableHeight, double lineHeight);

private:
    // The page in list pixels: the scale from list pixels to device pixels and the lengths the
    // pages are laid out with.
    struct Layout
    {
        QList<int> columns; // logical indexes in display order
        double scale = 1;
        double pageHeight = 0;
        double left = 0;
        double right = 0;
        double lineHeight = 0;
        double titleHeight = 0;
        int rowsPerPage = 1;
    };
    Layout PageLayout(const QSizeF &pageSize) const;
    QString Title() const;

    CListBase &m_list;
    QString m_printed; // date and time of the print
};

} // namespace zv
