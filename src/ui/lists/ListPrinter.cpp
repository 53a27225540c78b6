/*
 * Prints or previews a list on the shared printer. Render asks PageCount for the number of pages
 * and calls PaintPage for each one. Both derive the same Layout from the page size, so the page
 * count and the rows drawn on each page agree. The layout scales list pixels to device pixels so
 * that the visible columns plus a margin fit the width, and rows per page follow from the page
 * height in list pixels. m_printed is taken once when the printer object is built, so every page
 * of one print shows the same date.
 */
#include "ui/lists/ListPrinter.h"

#include "ui/framework/SharedPrinter.h"
#include "ui/lists/ListBase.h"
#include "ui/lists/XTHeaderCtrlEx.h"
#include "ui/models/GenericTableModel.h"

#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <functional>

namespace zv {

namespace {

// RowsPerPage removes these 8 lines, and PageLayout removes one more for the subtitle. For
// example, a 1000-pixel page with 20-pixel lines gives 50 − 8 − 1 = 41 rows.
constexpr int kLinesKeptFree = 8;
constexpr int kHeaderExtraPixels = 6;

// The title's font: a bold copy of the list font, a few pixels taller.
QFont TitleFont(const QFont &listFont)
{
    QFont font = listFont;
    font.setBold(true);
    // A font sized in points has pixelSize −1, so the floor of 8 makes the title 14 pixels.
    font.setPixelSize(std::max(listFont.pixelSize(), 8) + kHeaderExtraPixels);
    return font;
}

} // namespace

CListPrinter::CListPrinter(CListBase &list)
    : m_list(list)
    , m_printed(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat))
{ }

QString CListPrinter::Title() const
{
    return m_list.PrintTitle();
}

int CListPrinter::RowsPerPage(double printableHeight, double lineHeight)
{
    // A non-positive line height gives 1 row instead of a division by zero.
    if (lineHeight <= 0)
        return 1;
    return std::max(1, int(printableHeight / lineHeight) - kLinesKeptFree);
}

void CListPrinter::Print(bool withDialog)
{
    QPrinter &printer = ZvSharedPrinter();
    printer.setDocName(Title());
    if (withDialog) {
        QPrintDialog dialog(&printer, m_list.window());
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    // This check comes after the dialog, so an empty list still shows the dialog and then prints
    // nothing; Preview has no such check.
    if (m_list.RowCount() == 0)
        return;
    Render(printer);
}

void CListPrinter::Preview()
{
    QPrinter &printer = ZvSharedPrinter();
    printer.setDocName(Title());
    QPrintPreviewDialog dialog(&printer, m_list.window());
    dialog.setWindowTitle(QObject::tr("Print Preview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [this](QPrinter *target) { Render(*target); });
    dialog.exec();
}

int CListPrinter::Render(QPrinter &printer)
{
    QPainter painter;
    // A printer that cannot be opened gets no pages, and 0 is returned.
    if (!painter.begin(&printer))
        return 0;
    const QSizeF pageSize = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    const int pages = PageCount(pageSize);
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        // Every page but the first starts with newPage, which avoids a blank leading sheet.
        if (pageIndex > 0)
            printer.newPage();
        // PaintPage scales the painter; save and restore stop the scales multiplying from page to
        // page.
        painter.save();
        PaintPage(painter, pageSize, pageIndex);
        painter.restore();
    }
    painter.end();
    return pages;
}

CListPrinter::Layout CListPrinter::PageLayout(const QSizeF &pageSize) const
{
    Layout layout;
    CXTHeaderCtrlEx *header = m_list.Header();
    double rowWidth = 0;
    // Columns are walked in visual order and hidden ones are skipped, so the print matches what is
    // on screen.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical)) {
            layout.columns.append(logical);
            rowWidth += header->sectionSize(logical);
        }
    }
    const QFontMetricsF metrics(m_list.font());
    const double charWidth = metrics.averageCharWidth();
    // List pixels to device pixels, so that the row plus six characters fits the width.
    layout.scale = pageSize.width() / std::max(rowWidth + 6 * charWidth, 1.0);
    layout.pageHeight = pageSize.height() / layout.scale;
    layout.left = 2 * charWidth;
    // The margins are two characters on the left and four on the right, within the six characters
    // added above.
    layout.right = pageSize.width() / layout.scale - 4 * charWidth;
    layout.lineHeight = metrics.height() + 4;
    layout.titleHeight = QFontMetricsF(TitleFont(m_list.font())).height() + 4;
    // The subtitle's line takes a row's room.
    layout.rowsPerPage = std::max(1, RowsPerPage(layout.pageHeight, layout.lineHeight) - 1);
    return layout;
}

int CListPrinter::PageCount(const QSizeF &pageSize) const
{
    const int rowsPerPage = PageLayout(pageSize).rowsPerPage;
    // This is a ceiling division with at least one page: 83 rows at 41 per page give 3 pages, and
    // an empty list still gives 1.
    return std::max(1, (m_list.RowCount() + rowsPerPage - 1) / rowsPerPage);
}

void CListPrinter::PaintPage(QPainter &painter, const QSizeF &pageSize, int pageIndex) const
{
    const Layout layout = PageLayout(pageSize);
    const CGenericTableModel *model = m_list.ListModel();
    const CXTHeaderCtrlEx *header = m_list.Header();
    const QFont listFont = m_list.font();
    painter.scale(layout.scale, layout.scale);
    painter.setPen(Qt::black);
    const double left = layout.left;
    const double right = layout.right;
    const double lineHeight = layout.lineHeight;

    // The title, right-aligned.
    double y = 0;
    painter.setFont(TitleFont(listFont));
    painter.drawText(QRectF(left, y, right - left, layout.titleHeight),
        Qt::AlignRight | Qt::AlignVCenter, Title());
    y += layout.titleHeight;
    // What is printed: the list and, for the competition lists, the keyword.
    painter.setFont(listFont);
    painter.drawText(QRectF(left, y, right - left, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
        m_list.PrintSubtitle());
    // One and a half lines separate the subtitle from the column headers.
    y += lineHeight + lineHeight / 2;

    // A line of cells, each kept to its column (a text too wide for it ends in "...").
    const QFontMetricsF cellMetrics(listFont);
    const auto drawLine = [&](const std::function<QString(int column)> &text) {
        double x = left;
        for (int column : layout.columns) {
            const double width = header->sectionSize(column);
            // Each cell keeps 2 pixels free on both sides and is elided to the rest.
            const double room = std::max(width - 4, 0.0);
            painter.drawText(QRectF(x + 2, y, room, lineHeight),
                int(model->ColumnAlignment(column)) | Qt::TextSingleLine,
                cellMetrics.elidedText(text(column), Qt::ElideRight, room));
            x += width;
        }
        y += lineHeight;
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    };
    drawLine([model](int column) { return model->headerData(column, Qt::Horizontal).toString(); });
    const int first = pageIndex * layout.rowsPerPage;
    // The last page can hold fewer rows than rowsPerPage.
    const int last = std::min(model->rowCount(), first + layout.rowsPerPage);
    for (int row = first; row < last; ++row)
        drawLine([model, row](int column) { return model->CellText(row, column); });

    // The footer: a rule three lines above the bottom, the page number and the print date.
    const double footer = layout.pageHeight - 3 * lineHeight;
    painter.drawLine(QPointF(left, footer), QPointF(right, footer));
    painter.drawText(QRectF(left, footer, right - left, lineHeight),
        Qt::AlignLeft | Qt::AlignVCenter, QObject::tr("Page %1").arg(pageIndex + 1));
    painter.drawText(QRectF(left, footer, right - left, lineHeight),
        Qt::AlignRight | Qt::AlignVCenter, m_printed);
}

} // namespace zv
