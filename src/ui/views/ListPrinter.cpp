/*
 * Prints a list by drawing its model through a QPainter on the shared printer. Print optionally
 * shows the print dialog and then calls Render; Preview lets the preview dialog call Render
 * whenever it needs its pages. Render takes the header's visible columns in display order with
 * their screen widths. It scales the painter so a row fits the page width, then splits the rows
 * into pages of RowsPerPage rows.
 */
#include "ui/views/ListPrinter.h"

#include "ui/app/SharedPrinter.h"
#include "ui/models/GenericTableModel.h"
#include "ui/views/HeaderCtrlEx.h"
#include "ui/views/ListBase.h"

#include <QDateTime>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {
// Lines of each page that RowsPerPage keeps free of rows.
constexpr int kLinesKeptFree = 8;
constexpr int kHeaderExtraPixels = 6;
} // namespace

CListPrinter::CListPrinter(CListBase &list)
    : m_list(list)
{ }

QString CListPrinter::Title() const
{
    const QString title = m_list.window()->windowTitle();
    return title.isEmpty() ? m_list.ProfileSection() : title;
}

int CListPrinter::RowsPerPage(double printableHeight, double lineHeight)
{
    // A zero or negative line height gives one row and avoids dividing by it.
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
    // An accepted dialog still prints nothing for an empty list.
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
    // The dialog calls this for every preview refresh, and each call draws all pages on the
    // dialog's printer.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [this](QPrinter *target) { Render(*target); });
    dialog.exec();
}

int CListPrinter::Render(QPrinter &printer)
{
    CGenericTableModel *model = m_list.ListModel();
    CXTHeaderCtrlEx *header = m_list.Header();
    QPainter painter;
    // If the printer cannot be painted on, no page is drawn and 0 is returned.
    if (!painter.begin(&printer))
        return 0;

    // Columns in display order, with their widths on screen.
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.append(logical);
    }
    const QFont listFont = m_list.font();
    const QFontMetricsF screenMetrics(listFont);
    const double charWidth = screenMetrics.averageCharWidth();
    double rowWidth = 0;
    for (int column : std::as_const(columns))
        rowWidth += header->sectionSize(column);

    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Scale list pixels to printer pixels so that the row plus six characters fits the width.
    const double scale = page.width() / std::max(rowWidth + 6 * charWidth, 1.0);
    painter.scale(scale, scale);
    const double pageWidth = page.width() / scale;
    const double pageHeight = page.height() / scale;
    const double left = 2 * charWidth;
    const double right = pageWidth - 4 * charWidth;

    QFont titleFont = listFont;
    titleFont.setBold(true);
    // pixelSize is -1 for a font set in points, so such a title gets 8 + 6 = 14 pixels; a 12-pixel
    // list font gives 18.
    titleFont.setPixelSize(std::max(listFont.pixelSize(), 8) + kHeaderExtraPixels);
    const double lineHeight = screenMetrics.height() + 4;
    const double titleHeight = QFontMetricsF(titleFont).height() + 4;
    const int rowsPerPage = RowsPerPage(pageHeight, lineHeight);
    const int rowCount = model->rowCount();
    // Rounds up and gives at least one page: 85 rows at 42 per page make 3 pages, and 0 rows still
    // give one page.
    const int pages = std::max(1, (rowCount + rowsPerPage - 1) / rowsPerPage);
    // Taken once so every page shows the same print time.
    const QString printed = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);

    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        // A new page only between pages, since the printer starts on the first.
        if (pageIndex > 0)
            printer.newPage();
        double y = 0;
        painter.setFont(titleFont);
        painter.drawText(
            QRectF(left, y, right - left, titleHeight), Qt::AlignRight | Qt::AlignVCenter, Title());
        y += titleHeight + lineHeight / 2;

        painter.setFont(listFont);
        double x = left;
        for (int column : std::as_const(columns)) {
            const double width = header->sectionSize(column);
            painter.drawText(QRectF(x + 2, y, width - 4, lineHeight),
                int(model->ColumnAlignment(column)) | Qt::TextSingleLine,
                model->headerData(column, Qt::Horizontal).toString());
            x += width;
        }
        y += lineHeight;
        painter.drawLine(QPointF(left, y), QPointF(right, y));

        // Page 1 at 42 rows per page draws rows 42 to 83.
        const int first = pageIndex * rowsPerPage;
        const int last = std::min(rowCount, first + rowsPerPage);
        for (int row = first; row < last; ++row) {
            x = left;
            for (int column : std::as_const(columns)) {
                const double width = header->sectionSize(column);
                painter.drawText(QRectF(x + 2, y, width - 4, lineHeight),
                    int(model->ColumnAlignment(column)) | Qt::TextSingleLine,
                    model->CellText(row, column));
                x += width;
            }
            y += lineHeight;
            painter.drawLine(QPointF(left, y), QPointF(right, y));
        }

        // The footer sits three lines above the page bottom, whatever number of rows was drawn;
        // the page number and the date share its line.
        const double footer = pageHeight - 3 * lineHeight;
        painter.drawLine(QPointF(left, footer), QPointF(right, footer));
        painter.drawText(QRectF(left, footer, right - left, lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, QObject::tr("Page %1").arg(pageIndex + 1));
        painter.drawText(QRectF(left, footer, right - left, lineHeight),
            Qt::AlignRight | Qt::AlignVCenter, printed);
    }
    painter.end();
    return pages;
}
