#pragma once

// Drawing routines shared by the PDF reports, on libharu. Texts go to the library in the system
// code page (Windows-1252): characters it lacks become "?".

#include "reports/PdfLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <hpdf.h>

namespace zv {

// 0x00BBGGRR.
using PdfColor = quint32;
constexpr PdfColor kPdfBlack = 0x000000;

// A text for the library: Windows-1252 bytes, cut to the library's longest string.
QByteArray PdfText(const QString &text);
// A link address for the library: the URL in its encoded form (non-ASCII characters
// percent-encoded, host names in their ASCII form), cut to `maxBytes` when that is not 0.
QByteArray PdfLinkAddress(const QString &address, int maxBytes = 0);

// Draws `text` left-aligned into `box` line by line, breaking at word boundaries (inside a word
// when not even one word fits), one line per font size, while the box has room for another
// line below the last one. With `link` the text is blue and each line carries a link
// annotation without border; with `underline` each line is underlined. Afterwards box.top is
// below the last line and box.right at the end of the widest line. Returns the number of bytes
// of the converted text that were drawn (0 when the box is too narrow for one character).
int DrawTextBox(HPDF_Doc document, HPDF_Page page, const QString &text, const char *fontName,
    double size, bool underline, const QString &link, PdfColor color, CPdfBox &box);

// The frame of every report page: A4 portrait, grey bands at top and bottom, two small squares,
// the punch marks, the watermark on a ring (when longer than one character), the title, the
// keyword line and the footer link (unless `footerLink` is "x" in any case).
void DrawPageFrame(HPDF_Page page, HPDF_Doc document, double leftX, const QString &title,
    const QString &keywordLine, const QString &watermark, const QString &footerText,
    const QString &footerLink);

// Draws items from the front of `items` into the column `box`, 7-point Helvetica, 4.2 points
// apart; with `links` each is underlined and linked to "http://" + item. The items drawn are
// removed; an item that does not fit stays first. Returns the number of items drawn.
int DrawListColumn(
    HPDF_Doc document, HPDF_Page page, const CPdfBox &box, QStringList &items, bool links);

// Creation date (now, local time), author, title, subject, creator and producer.
void SetDocumentInfo(
    HPDF_Doc document, const QString &title, const QString &subject, const QString &author);

// The texts the document information names as creator and producer.
QString PdfCreatorText();
QString PdfProducerText();

} // namespace zv
