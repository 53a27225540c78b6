/*
 * Draws the parts of the PDF report pages with libharu. PdfText turns texts into WinAnsi bytes
 * within the library's length limit. DrawTextBox wraps them inside a box, moving the box's top
 * down one font size per line, and returns how many bytes it drew. DrawPageFrame paints the fixed
 * page furniture: bands, punch marks, the watermark ring, the title, the keyword line and the
 * footer link. DrawListColumn fills one column from a list and removes what it drew, so the caller
 * can continue with the rest on a new page. SetDocumentInfo fills the document's info dictionary.
 */
#include "reports/PdfDrawing.h"

#include "page/CodePages.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr const char *kWinAnsi = "WinAnsiEncoding";
constexpr const char *kHelvetica = "Helvetica";
constexpr const char *kHelveticaBold = "Helvetica-Bold";

// The angle arithmetic of the watermark ring uses this value of pi.
constexpr double kPi = 3.141592;
constexpr double kRingRadius = 122;
constexpr double kOuterRingRadius = 145;
constexpr double kInnerRingRadius = 113;
constexpr double kWatermarkFontSize = 30;
// Two-hole punch marks, 80 mm apart.
constexpr double kPunchDistance = 226.8;
constexpr int kFooterLinkMaxBytes = 250;
constexpr double kListFontSize = 7;
constexpr double kListItemGap = 4.2;

void SetFill(HPDF_Page page, double red, double green, double blue)
{
    HPDF_Page_SetRGBFill(page, HPDF_REAL(red), HPDF_REAL(green), HPDF_REAL(blue));
}

void SetStroke(HPDF_Page page, double red, double green, double blue)
{
    HPDF_Page_SetRGBStroke(page, HPDF_REAL(red), HPDF_REAL(green), HPDF_REAL(blue));
}

// Red sits in the lowest byte, green in the next and blue in the third: Channel(0x0000FF, 0) is
// 1.0, and the other two channels are 0.
double Channel(PdfColor color, int shift)
{
    return double((color >> shift) & 0xFF) / 255.0;
}

void FillRectangle(HPDF_Page page, double x, double y, double width, double height)
{
    HPDF_Page_Rectangle(page, HPDF_REAL(x), HPDF_REAL(y), HPDF_REAL(width), HPDF_REAL(height));
    HPDF_Page_Fill(page);
}

int DrawTextBoxBytes(HPDF_Doc document, HPDF_Page page, const QByteArray &text,
    const char *fontName, double size, bool underline, const QByteArray &linkAddress,
    PdfColor color, CPdfBox &box)
{
    HPDF_Font font = HPDF_GetFont(document, fontName, kWinAnsi);
    if (!font)
        return 0;
    HPDF_Page_SetFontAndSize(page, font, HPDF_REAL(size));
    // Linked text is always blue, whatever `color` says.
    const bool linked = !linkAddress.isEmpty();
    if (linked) {
        SetFill(page, 0, 0, 1);
        SetStroke(page, 0, 0, 1);
    } else {
        const double red = Channel(color, 0), green = Channel(color, 8), blue = Channel(color, 16);
        SetFill(page, red, green, blue);
        SetStroke(page, red, green, blue);
    }

    const double givenRight = box.right;
    double widestEnd = box.left;
    int drawn = 0;
    qsizetype offset = 0;
    while (offset < text.size()) {
        const char *rest = text.constData() + offset;
        // Every line is measured against the width between the given left and right edges, not
        // against box.right, which this function overwrites at the end.
        const HPDF_REAL width = HPDF_REAL(givenRight - box.left);
        HPDF_REAL lineWidth = 0;
        HPDF_Page_BeginText(page);
        // MeasureText reads up to the NUL that QByteArray keeps after its data. With word wrap it
        // fits only whole words; when not even one word fits, the second call cuts the word at the
        // width instead.
        HPDF_UINT count = HPDF_Page_MeasureText(page, rest, width, HPDF_TRUE, &lineWidth);
        if (count == 0)
            count = HPDF_Page_MeasureText(page, rest, width, HPDF_FALSE, &lineWidth);
        // Either nothing fits or the count runs past the text; the loop ends with the text object
        // closed.
        if (count == 0 || qsizetype(count) > text.size() - offset) {
            HPDF_Page_EndText(page);
            break;
        }
        // TextRect draws up to the string's NUL, so the measured part is copied out to draw just
        // this line.
        const QByteArray line = text.mid(offset, qsizetype(count));
        const double top = box.top;
        HPDF_Page_TextRect(page, HPDF_REAL(box.left), HPDF_REAL(top), HPDF_REAL(givenRight),
            HPDF_REAL(box.bottom), line.constData(), HPDF_TALIGN_LEFT, nullptr);
        const double lineEnd = box.left + lineWidth;
        if (linked) {
            const HPDF_Rect area { HPDF_REAL(box.left), HPDF_REAL(top - size), HPDF_REAL(lineEnd),
                HPDF_REAL(top) };
            HPDF_Annotation annotation
                = HPDF_Page_CreateURILinkAnnot(page, area, linkAddress.constData());
            if (annotation)
                HPDF_LinkAnnot_SetBorderStyle(annotation, 0, 0, 0);
        }
        widestEnd = std::max(widestEnd, lineEnd);
        box.top = top - size;
        HPDF_Page_EndText(page);
        if (underline) {
            HPDF_Page_SetLineWidth(page, 0.5);
            HPDF_Page_MoveTo(page, HPDF_REAL(box.left), HPDF_REAL(box.top - 1));
            HPDF_Page_LineTo(page, HPDF_REAL(lineEnd), HPDF_REAL(box.top - 1));
            HPDF_Page_Stroke(page);
        }
        offset += qsizetype(count);
        drawn += int(count);
        // Stops when another line would reach below the bottom. Example: with size 9, top 40 and
        // bottom 31, the top is 31 after one line, and 31 + 9 > 31 ends the loop.
        if (box.bottom + size > box.top)
            break;
    }
    if (drawn > 0)
        box.right = widestEnd;
    return drawn;
}

void DrawWatermark(
    HPDF_Doc document, HPDF_Page page, const QByteArray &watermark, double width, double height)
{
    // An empty or one-character watermark draws nothing, not even the rings.
    if (watermark.size() <= 1)
        return;
    SetStroke(page, 0.9, 0.9, 0.9);
    SetFill(page, 0.9, 0.9, 0.9);
    const double cx = (width - 70) / 2 + 70;
    const double cy = height / 2;
    HPDF_Page_Circle(page, HPDF_REAL(cx), HPDF_REAL(cy), HPDF_REAL(kOuterRingRadius));
    HPDF_Page_Stroke(page);
    HPDF_Page_Circle(page, HPDF_REAL(cx), HPDF_REAL(cy), HPDF_REAL(kInnerRingRadius));
    HPDF_Page_Stroke(page);

    HPDF_Font font = HPDF_GetFont(document, kHelveticaBold, nullptr);
    if (!font)
        return;
    HPDF_Page_BeginText(page);
    HPDF_Page_SetFontAndSize(page, font, HPDF_REAL(kWatermarkFontSize));
    // The characters are spaced evenly round the ring. Example: 4 characters give a step of 90
    // degrees, so the first stands at 180 (left), the second at 90 (top), then right and bottom.
    const double step = 360.0 / double(watermark.size());
    for (qsizetype i = 0; i < watermark.size(); ++i) {
        // The first character stands on the left, the next ones follow clockwise.
        const double angle = (180.0 - double(i) * step) * kPi / 180.0;
        // Turning the text a quarter turn back from the radius lays each character's baseline
        // along the ring.
        const double turn = angle - 90.0 * kPi / 180.0;
        const double x = cx + kRingRadius * std::cos(angle);
        const double y = cy + kRingRadius * std::sin(angle);
        HPDF_Page_SetTextMatrix(page, HPDF_REAL(std::cos(turn)), HPDF_REAL(std::sin(turn)),
            HPDF_REAL(-std::sin(turn)), HPDF_REAL(std::cos(turn)), HPDF_REAL(x), HPDF_REAL(y));
        // ShowText takes a NUL-terminated string, so each byte is shown on its own with its own
        // matrix.
        const char character[2] = { watermark.at(i), '\0' };
        HPDF_Page_ShowText(page, character);
    }
    HPDF_Page_EndText(page);
}

HPDF_Date LocalDate(const QDateTime &now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    HPDF_Date value {};
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    value.hour = time.hour();
    value.minutes = time.minute();
    value.seconds = time.second();
    const int offsetMinutes = now.offsetFromUtc() / 60;
    const int absolute = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    // Example: UTC+5:30 gives '+', 5 and 30; UTC-5 gives '-', 5 and 0; UTC gives 'Z'. The hour
    // field is capped at 23.
    value.ind = offsetMinutes == 0 ? 'Z' : (offsetMinutes > 0 ? '+' : '-');
    value.off_hour = std::min(absolute / 60, 23);
    value.off_minutes = absolute % 60;
    return value;
}

} // namespace

QByteArray PdfText(const QString &text)
{
    QByteArray bytes = ToAnsiBytes(text);
    // A NUL would end the text early; the library refuses longer strings.
    bytes.replace('\0', ' ');
    if (bytes.size() > HPDF_LIMIT_MAX_STRING_LEN)
        bytes.truncate(HPDF_LIMIT_MAX_STRING_LEN);
    return bytes;
}

QByteArray PdfLinkAddress(const QString &address, int maxBytes)
{
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    // An address that parses as a URL, even leniently, is written percent-encoded; otherwise the
    // text goes through PdfText.
    QByteArray bytes = url.isValid() ? url.toEncoded() : PdfText(address.trimmed());
    bytes.replace('\0', ' ');
    if (bytes.size() > HPDF_LIMIT_MAX_STRING_LEN)
        bytes.truncate(HPDF_LIMIT_MAX_STRING_LEN);
    if (maxBytes > 0 && bytes.size() > maxBytes)
        bytes.truncate(maxBytes);
    return bytes;
}

int DrawTextBox(HPDF_Doc document, HPDF_Page page, const QString &text, const char *fontName,
    double size, bool underline, const QString &link, PdfColor color, CPdfBox &box)
{
    return DrawTextBoxBytes(document, page, PdfText(text), fontName, size, underline,
        link.isEmpty() ? QByteArray() : PdfLinkAddress(link), color, box);
}

void DrawPageFrame(HPDF_Page page, HPDF_Doc document, double leftX, const QString &title,
    const QString &keywordLine, const QString &watermark, const QString &footerText,
    const QString &footerLink)
{
    // The page is set to A4 portrait here too, so the width and height below are those of A4.
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
    const double width = HPDF_Page_GetWidth(page);
    const double height = HPDF_Page_GetHeight(page);

    SetFill(page, 0.7, 0.7, 0.7);
    // Grey bands: 60 points at the top and 25 at the bottom.
    FillRectangle(page, 0, height - 60, width, 60);
    FillRectangle(page, 0, 0, width, 25);

    SetFill(page, 0.7, 1.0, 0.7);
    FillRectangle(page, 15, height - 30, 15, 15);
    SetFill(page, 1, 1, 1);
    FillRectangle(page, 30, height - 45, 15, 15);

    SetFill(page, 0.5, 0.5, 0.5);
    // Both marks sit at x 34, placed so that their midpoint is the page's vertical middle.
    const double lowerMark = (height - kPunchDistance) / 2;
    HPDF_Page_Circle(page, 34, HPDF_REAL(lowerMark), 7);
    HPDF_Page_Fill(page);
    HPDF_Page_Circle(page, 34, HPDF_REAL(lowerMark + kPunchDistance), 7);
    HPDF_Page_Fill(page);

    DrawWatermark(document, page, PdfText(watermark), width, height);

    if (HPDF_Font font = HPDF_GetFont(document, kHelvetica, kWinAnsi)) {
        SetFill(page, 0, 0, 0);
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 18);
        HPDF_Page_TextOut(
            page, HPDF_REAL(leftX), HPDF_REAL(height - 25), PdfText(title).constData());
        HPDF_Page_EndText(page);
    }

    // The keyword line may wrap between 40 and 70 points below the top, ending 50 points before
    // the right edge.
    CPdfBox keywordBox { leftX, height - 40, width - 50, height - 70 };
    DrawTextBox(
        document, page, keywordLine, kHelveticaBold, 12, false, QString(), kPdfBlack, keywordBox);

    // A footer link of "x", in either case, leaves the footer out.
    if (footerLink.compare(QLatin1String("x"), Qt::CaseInsensitive) != 0) {
        // A top of 40 and a bottom of 31 leave room for exactly one 9-point line.
        CPdfBox footerBox { leftX, 40, leftX + 200, 31 };
        const QByteArray address = PdfLinkAddress(footerLink, kFooterLinkMaxBytes);
        DrawTextBoxBytes(document, page, PdfText(footerText), kHelvetica, 9, true, address,
            kPdfBlack, footerBox);
    }
}

int DrawListColumn(
    HPDF_Doc document, HPDF_Page page, const CPdfBox &box, QStringList &items, bool links)
{
    int drawn = 0;
    double top = box.top;
    // The loop stops when the list is empty, the column is full, or an item cannot be drawn; the
    // last case leaves that item first for the next page.
    while (!items.isEmpty() && top > box.bottom) {
        const QString item = items.first().trimmed();
        if (item.isEmpty()) {
            // Nothing to show; waiting for another page would never end.
            items.removeFirst();
            // Blank items count as drawn, so the caller sees them as consumed.
            ++drawn;
            continue;
        }
        CPdfBox itemBox { box.left, top, box.right, box.bottom };
        // When links are on, each item is taken as an address without a scheme and is drawn
        // underlined.
        const QString link = links ? QStringLiteral("http://") + item : QString();
        if (DrawTextBox(
                document, page, item, kHelvetica, kListFontSize, links, link, kPdfBlack, itemBox)
            == 0)
            break;
        // An item is removed once any of it was drawn, even when the box cut it short.
        items.removeFirst();
        ++drawn;
        top = itemBox.top - kListItemGap;
    }
    return drawn;
}

QString PdfCreatorText()
{
    return QStringLiteral("ZENTRAVOX " ZV_VERSION);
}

QString PdfProducerText()
{
    return QStringLiteral("ZENTRAVOX report writer (libharu " HPDF_VERSION_TEXT ")");
}

void SetDocumentInfo(
    HPDF_Doc document, const QString &title, const QString &subject, const QString &author)
{
    // The creation date is the local time with its offset from UTC.
    HPDF_SetInfoDateAttr(
        document, HPDF_INFO_CREATION_DATE, LocalDate(QDateTime::currentDateTime()));
    HPDF_SetInfoAttr(document, HPDF_INFO_AUTHOR, PdfText(author).constData());
    HPDF_SetInfoAttr(document, HPDF_INFO_TITLE, PdfText(title).constData());
    HPDF_SetInfoAttr(document, HPDF_INFO_SUBJECT, PdfText(subject).constData());
    HPDF_SetInfoAttr(document, HPDF_INFO_CREATOR, PdfText(PdfCreatorText()).constData());
    HPDF_SetInfoAttr(document, HPDF_INFO_PRODUCER, PdfText(PdfProducerText()).constData());
}

} // namespace zv
