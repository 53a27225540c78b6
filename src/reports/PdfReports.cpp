/*
 * Writes the two kinds of PDF report: a keyword summary of three lists, and a table of sites or
 * URLs with strength bars and engine ranks. Both writers open a CPdfDocument, set its information,
 * lay out columns with LayoutColumns and add pages in a do-while loop until their input is used up
 * or the library reports a failure. They then leave saving and error reporting to Finish. On each
 * page the background fills come first, then the frame from DrawPageFrame, then the content, so
 * later drawing lies on top. The overloads without texts read them from the program's settings on
 * each call.
 */
#include "reports/PdfReports.h"
#include "data/ColumnNames.h"
#include "data/EngineNames.h"

#include "data/GenericTableData.h"
#include "page/UrlUtils.h"
#include "reports/PdfDocument.h"
#include "reports/PdfDrawing.h"
#include "settings/SettingsStore.h"

#include <algorithm>

namespace zv {

namespace {

// Left edge of the page frame and of the first column in both report kinds.
constexpr double kFrameLeft = 100;
constexpr double kTableFontSize = 9;
// 5.4 points between table rows; it is also the margin kept above the column bottom.
constexpr double kRowGap = 0.6 * kTableFontSize;

// An integer cell: numbers by value, texts by their leading number.
int CellInt(const CGenericTableData &table, int row, const QString &column)
{
    const CGenericData value = table.GetValue(row, column);
    if (value.IsNumber())
        return int(value.ToInt64());
    // QString::toInt needs the whole trimmed text to be a number, so "12 pts" gives 0. Any other
    // kind of value also gives 0.
    if (value.IsText())
        return value.GetString().trimmed().toInt();
    return 0;
}

QString QuotedKeyword(const QString &keyword)
{
    return QLatin1Char('"') + keyword + QLatin1Char('"');
}

// Saves the document unless it failed already; false with the library's message otherwise.
bool Finish(CPdfDocument &pdf, const QString &path, QString *error)
{
    if (!pdf.Failed())
        pdf.SaveToFile(path);
    // Checked again after saving, so a failed save is reported too.
    if (!pdf.Failed())
        return true;
    if (error)
        *error = pdf.ErrorText();
    return false;
}

// Draws one summary page and takes from the three lists what fits. itemsDrawn tells the caller
// whether this page made progress. With the standard layout, column 2 spans x 376.5 to 570 with
// its top at 667, so the blue panel starts at x 371.5 and runs from y 50 up to 672.
void DrawSummaryPage(CPdfDocument &pdf, HPDF_Page page, const QList<CPdfBox> &columns,
    const QString &keyword, QStringList &words, QStringList &sites, QStringList &titles,
    const CPdfReportTexts &texts, int &itemsDrawn)
{
    HPDF_Doc document = pdf.Handle();
    const CPdfBox &third = columns.at(2);
    const double panelLeft = third.left - 5;
    const double panelWidth = third.Width() + 60;

    HPDF_Page_SetRGBFill(page, 0.8f, 0.8f, 0.9f);
    HPDF_Page_Rectangle(
        page, HPDF_REAL(panelLeft), 50, HPDF_REAL(panelWidth), HPDF_REAL(third.top + 5 - 50));
    HPDF_Page_Fill(page);
    // The grey block covers the top 85 points of the columns, 682 to 767 in the standard layout,
    // behind the legend.
    HPDF_Page_SetRGBFill(page, 0.7f, 0.7f, 0.7f);
    const double firstTop = columns.at(0).top;
    HPDF_Page_Rectangle(
        page, HPDF_REAL(panelLeft), HPDF_REAL(firstTop - 85), HPDF_REAL(panelWidth), 85);
    HPDF_Page_Fill(page);

    // Blank lines separate the three captions. The legend box, from 752 down to 687, sits in the
    // space left free above column 2.
    const QString legend = texts.suggestionsCaption + QStringLiteral("\n\n")
        + texts.competitorsCaption + QStringLiteral("\n\n") + texts.titlesCaption;
    CPdfBox legendBox { third.left + 15, 752, HPDF_Page_GetWidth(page) - 50.0, 687 };
    DrawTextBox(
        document, page, legend, "Helvetica-Bold", 10, false, QString(), kPdfBlack, legendBox);

    // Drawn after the panel fills, so the frame's texts lie above them.
    DrawPageFrame(page, document, kFrameLeft, texts.summaryTitle, QuotedKeyword(keyword),
        texts.watermark, texts.custom.footerText, texts.custom.footerLink);

    // Each list is drawn into its own column; DrawListColumn removes the items it drew, so the
    // next page continues where this one stopped.
    itemsDrawn = DrawListColumn(document, page, columns.at(0), words, false)
        + DrawListColumn(document, page, columns.at(1), sites, true)
        + DrawListColumn(document, page, columns.at(2), titles, false);
}

// Rank 0 means not ranked and shows as "-".
QString RankText(int rank)
{
    return rank == 0 ? QStringLiteral("-") : QString::number(rank);
}

} // namespace

// The listed library codes get their own messages. Any other code is shown by its number, as "PDF
// Write Error! [1234]".
QString PdfErrorText(int errorCode)
{
    switch (errorCode) {
    case 4119:
        return QStringLiteral("ERROR: Unable to open file for write.\n");
    case 4121:
    case 4122:
    case 4141:
    case 4143:
        return QStringLiteral("ERROR: Unable to load a required font!\n");
    default:
        return QStringLiteral("PDF Write Error! [%1]").arg(errorCode);
    }
}

QString PdfCreateErrorText()
{
    return QStringLiteral("error: cannot create PdfDoc object\n");
}

CTableReportRows GatherTableReportRows(const CGenericTableData &table, const QString &nameColumn)
{
    CTableReportRows rows;
    for (int row = 0; row < table.GetRowCount(); ++row) {
        rows.names.append(table.GetText(row, nameColumn));
        // Strength is divided by 4 and then masked, not clamped. So 100 gives 25, but 260 gives 65
        // & 63 = 1.
        rows.strengths.append((CellInt(table, row, column::Strength) / 4) & 0x3F);
        // Ranks keep only their low 8 bits: 12 stays 12, 300 becomes 44. An absent or non-numeric
        // cell gives 0, which the table shows as "-".
        rows.googleRanks.append(CellInt(table, row, RankColumn(EngineName(kGoogle))) & 0xFF);
        rows.yahooRanks.append(CellInt(table, row, RankColumn(EngineName(kYahoo))) & 0xFF);
        rows.bingRanks.append(CellInt(table, row, RankColumn(EngineName(kBing))) & 0xFF);
    }
    return rows;
}

bool WriteSummaryPdf(const QString &path, const QString &keyword, const QStringList &words,
    const QStringList &sites, const QStringList &titles, const CPdfReportTexts &texts,
    QString *error)
{
    CPdfDocument pdf;
    if (!pdf.IsValid()) {
        if (error)
            *error = PdfCreateErrorText();
        return false;
    }
    SetDocumentInfo(
        pdf.Handle(), texts.summaryTitle, texts.custom.heading, texts.custom.footerText);

    // The 430 usable points give columns at 100..207.5, 227.5..356.5 and 376.5..570, all from 767
    // down to 60.
    QList<CPdfBox> columns
        = LayoutColumns(QStringLiteral("25,30,45"), 3, kFrameLeft, 60, 25, 75, 20);
    // Column 2 starts 100 points lower, at 667, to leave room for the legend above it. Every page
    // reuses this layout.
    columns[2].top -= 100;

    // These are working copies, because drawing removes items from the front of each list.
    QStringList restWords = words, restSites = sites, restTitles = titles;
    // The do-while means even three empty lists give one page with frame and legend.
    do {
        HPDF_Page page = pdf.AddPage();
        // A page the library cannot add ends the loop, and Finish decides the result.
        if (!page)
            break;
        int itemsDrawn = 0;
        DrawSummaryPage(
            pdf, page, columns, keyword, restWords, restSites, restTitles, texts, itemsDrawn);
        // An item that fits in no empty column would ask for pages without end.
        if (itemsDrawn == 0)
            break;
    } while (
        !pdf.Failed() && !(restWords.isEmpty() && restSites.isEmpty() && restTitles.isEmpty()));
    return Finish(pdf, path, error);
}

bool WriteSummaryPdf(const QString &path, const QString &keyword, const QStringList &words,
    const QStringList &sites, const QStringList &titles, QString *error)
{
    // The texts are read from the settings on each call.
    return WriteSummaryPdf(
        path, keyword, words, sites, titles, CPdfReportTexts::FromSettings(AppSettings()), error);
}

bool WriteTablePdf(const QString &path, const QString &title, const QString &keyword,
    const CTableReportRows &rows, const CPdfReportTexts &texts, QString *error)
{
    CPdfDocument pdf;
    if (!pdf.IsValid()) {
        if (error)
            *error = PdfCreateErrorText();
        return false;
    }
    HPDF_Doc document = pdf.Handle();
    SetDocumentInfo(document, title, texts.custom.heading, texts.custom.footerText);

    // Five columns over 455 usable points, 10 apart from x 100 and running from 767 down to 50:
    // URL 204.75 wide, strength 72.8, and 59.15 for each rank column.
    const QList<CPdfBox> columns
        = LayoutColumns(QStringLiteral("45,16,13,13,13"), 5, kFrameLeft, 50, 0, 75, 10);
    const QStringList headers { QStringLiteral("URL"), texts.strengthCaption,
        QStringLiteral("Google #"), QStringLiteral("Yahoo #"), QStringLiteral("Bing #") };
    const int firstStrength = rows.strengths.isEmpty() ? 0 : rows.strengths.first();
    // The first row's strength fills the strength column less 20 points. With strength 20 and
    // width 72.8, each unit is 52.8 / 20 = 2.64 points. Without rows, or with a first strength of
    // 0, 25 units fill it instead.
    const double scale = (columns.at(1).Width() - 20) / (firstStrength > 0 ? firstStrength : 25);
    // No further row is started at or below 55.4 points.
    const double lastRowLimit = columns.at(0).bottom + kRowGap;

    // Index of the next row to draw, carried over from page to page.
    qsizetype next = 0;
    do {
        HPDF_Page page = pdf.AddPage();
        if (!page)
            break;
        // Tracks the lowest header bottom, so rows start below the tallest header.
        double lowest = columns.at(0).top;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const CPdfBox &column = columns.at(i);
            if (i == 0)
                HPDF_Page_SetRGBFill(page, 0.9f, 1.0f, 0.9f);
            else
                HPDF_Page_SetRGBFill(page, 0.9f, 0.9f, 1.0f);
            HPDF_Page_Rectangle(page, HPDF_REAL(column.left), HPDF_REAL(column.bottom),
                HPDF_REAL(column.Width()), HPDF_REAL(column.top - column.bottom));
            HPDF_Page_Fill(page);
            // Headers are inset 8 points from each side of their column and underlined.
            CPdfBox header { column.left + 8, column.top, column.right - 8, column.bottom };
            DrawTextBox(document, page, headers.at(i), "Helvetica-Bold", kTableFontSize, true,
                QString(), kPdfBlack, header);
            lowest = std::min(lowest, header.top);
        }
        double y = lowest - kTableFontSize;

        DrawPageFrame(page, document, kFrameLeft, title, QuotedKeyword(keyword), texts.watermark,
            texts.custom.footerText, texts.custom.footerLink);

        // Rows are drawn until all are used or the library fails. A long name may wrap over
        // several lines and makes its row taller.
        while (next < rows.Count() && !pdf.Failed()) {
            const QString name = rows.names.at(next);
            CPdfBox nameBox { columns.at(0).left, y, columns.at(0).right, columns.at(0).bottom };
            // The name is underlined and linked to its normalized site address.
            DrawTextBox(document, page, name, "Helvetica", kTableFontSize, true,
                NormalizeSiteUrl(name), kPdfBlack, nameBox);
            // A row is at least one font size tall, even when the name box draws nothing.
            double rowBottom = std::min(nameBox.top, y - kTableFontSize);

            HPDF_Page_SetRGBFill(page, 0.6f, 0.5f, 0.5f);
            // The bar covers the row's first line. Its width is the strength times scale: strength
            // 20 at 2.64 points gives 52.8 points.
            HPDF_Page_Rectangle(page, HPDF_REAL(columns.at(1).left), HPDF_REAL(y - kTableFontSize),
                HPDF_REAL(rows.strengths.value(next) * scale), HPDF_REAL(kTableFontSize));
            HPDF_Page_Fill(page);

            const int ranks[3] = { rows.googleRanks.value(next), rows.yahooRanks.value(next),
                rows.bingRanks.value(next) };
            for (int engine = 0; engine < 3; ++engine) {
                const CPdfBox &column = columns.at(2 + engine);
                CPdfBox cell { column.left, y, column.right, column.bottom };
                DrawTextBox(document, page, RankText(ranks[engine]), "Helvetica", kTableFontSize,
                    false, QString(), kPdfBlack, cell);
                // The row ends at the lowest of its name and rank cells.
                rowBottom = std::min(rowBottom, cell.top);
            }
            ++next;
            // Example: a one-line row at y 700 ends at 691, so the next row starts at 685.6.
            y = rowBottom - kRowGap;
            // The row just drawn stays on this page. The check only decides whether another row
            // follows here; next already points at the row for the following page.
            if (y <= lastRowLimit)
                break;
        }
    } while (next < rows.Count() && !pdf.Failed());
    return Finish(pdf, path, error);
}

bool WriteTablePdf(const QString &path, const QString &title, const QString &keyword,
    const CTableReportRows &rows, QString *error)
{
    // The texts are read from the settings on each call.
    return WriteTablePdf(
        path, title, keyword, rows, CPdfReportTexts::FromSettings(AppSettings()), error);
}

} // namespace zv
