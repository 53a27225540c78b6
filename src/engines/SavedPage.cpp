/*
 * Turns the bytes of a browser-saved result page into text. A file whose top header block declares
 * multipart/related is read as a web archive. Its boundary splits the body into parts, and the
 * first part with a text/html content type is taken, its quoted-printable or base64 encoding
 * undone. That part's charset then chooses the decoding. Any other file, or an archive without
 * such a part, goes whole to DecodeStoredPage.
 */
#include "engines/SavedPage.h"

#include "engines/StoredPage.h"

#include <QByteArrayView>
#include <QFile>

namespace zv {

namespace {

// Only the first 8192 bytes are searched for the archive's top header block.
constexpr qsizetype kHeaderProbe = 8192;
// Larger files are no result page; reading stops there instead of filling memory.
constexpr qint64 kMaxSavedPage = 64 * 1024 * 1024;

bool StartsWithNoCase(QByteArrayView text, QByteArrayView prefix)
{
    return text.size() >= prefix.size()
        && text.first(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

qsizetype IndexOfNoCase(QByteArrayView text, QByteArrayView needle, qsizetype from = 0)
{
    return text.toByteArray().toLower().indexOf(needle.toByteArray().toLower(), from);
}

// The value of a header parameter ("boundary", "charset") in a header block; empty if missing.
QByteArray HeaderParameter(QByteArrayView headers, QByteArrayView name)
{
    const qsizetype at = IndexOfNoCase(headers, QByteArray(name.toByteArray() + "="));
    if (at < 0)
        return {};
    qsizetype start = at + name.size() + 1;
    // A quoted value runs to the next quote and is empty when that quote is missing. An unquoted
    // value stops at ";", a line break or a blank, so "charset=utf-8; x" gives "utf-8".
    if (start < headers.size() && headers.at(start) == '"') {
        const qsizetype close = headers.indexOf('"', start + 1);
        return close < 0 ? QByteArray()
                         : headers.sliced(start + 1, close - start - 1).toByteArray();
    }
    qsizetype end = start;
    while (end < headers.size() && headers.at(end) != ';' && headers.at(end) != '\r'
        && headers.at(end) != '\n' && headers.at(end) != ' ')
        ++end;
    return headers.sliced(start, end - start).toByteArray();
}

// Where the header block of a piece ends (the first empty line), with the length of that line
// break in `skip`; -1 when there is none.
qsizetype HeaderBlockEnd(QByteArrayView piece, qsizetype *skip)
{
    const qsizetype crlf = piece.indexOf("\r\n\r\n");
    const qsizetype lf = piece.indexOf("\n\n");
    // Whichever blank line comes first wins, and its length goes to skip. A piece with "\n\n"
    // before any "\r\n\r\n" uses the LF form with skip 2.
    if (crlf >= 0 && (lf < 0 || crlf < lf)) {
        *skip = 4;
        return crlf;
    }
    *skip = 2;
    return lf;
}

QByteArray QuotedPrintableDecoded(QByteArrayView body)
{
    QByteArray out;
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body.at(i);
        if (c != '=') {
            out.append(c);
            continue;
        }
        // An "=" before a line break is a soft break: the "=" and the CRLF or LF after it are
        // dropped, which joins the lines.
        if (i + 1 < body.size() && (body.at(i + 1) == '\r' || body.at(i + 1) == '\n')) {
            i += (body.at(i + 1) == '\r' && i + 2 < body.size() && body.at(i + 2) == '\n') ? 2 : 1;
            continue;
        }
        bool ok = false;
        // Two hex digits after "=" give one byte, so "=3D" becomes "=". When they are not hex, or
        // the body ends first, the "=" is kept as it stands.
        const int value = i + 2 < body.size() ? body.sliced(i + 1, 2).toInt(&ok, 16) : 0;
        if (ok) {
            out.append(char(value));
            i += 2;
        } else {
            out.append(c);
        }
    }
    return out;
}

// The decoded HTML part of a web archive; empty when the bytes are none or it has no HTML part.
QByteArray ArchiveHtmlPart(const QByteArray &bytes, QByteArray *charset)
{
    const QByteArrayView probe = QByteArrayView(bytes).first(qMin(bytes.size(), kHeaderProbe));
    qsizetype skip = 0;
    const qsizetype headerEnd = HeaderBlockEnd(probe, &skip);
    if (headerEnd < 0 || IndexOfNoCase(probe.first(headerEnd), "multipart/related") < 0)
        return {};
    const QByteArray boundary = HeaderParameter(probe.first(headerEnd), "boundary");
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    // Each piece runs from after one delimiter to the next delimiter, or to the end of the bytes.
    // `part` moves on before any continue below.
    qsizetype part = bytes.indexOf(delimiter, headerEnd);
    while (part >= 0) {
        const qsizetype start = part + delimiter.size();
        const qsizetype next = bytes.indexOf(delimiter, start);
        const QByteArrayView piece
            = QByteArrayView(bytes).sliced(start, (next < 0 ? bytes.size() : next) - start);
        part = next;
        const qsizetype bodyStart = HeaderBlockEnd(piece, &skip);
        if (bodyStart < 0)
            continue;
        const QByteArrayView headers = piece.first(bodyStart);
        // The header must read "content-type: text/html" with exactly one blank after the colon;
        // case is ignored.
        if (IndexOfNoCase(headers, "content-type: text/html") < 0)
            continue;
        const QByteArrayView body = piece.sliced(bodyStart + skip);
        *charset = HeaderParameter(headers, "charset");
        if (IndexOfNoCase(headers, "quoted-printable") >= 0)
            return QuotedPrintableDecoded(body);
        if (IndexOfNoCase(headers, "base64") >= 0)
            return QByteArray::fromBase64(body.toByteArray());
        return body.toByteArray();
    }
    return {};
}

} // namespace

QString DecodeSavedPage(const QByteArray &bytes)
{
    QByteArray charset;
    const QByteArray html = ArchiveHtmlPart(bytes, &charset);
    if (html.isEmpty())
        return DecodeStoredPage(bytes).trimmed();
    // UTF-8, or no charset at all, decodes the part directly. Any other charset sends the part
    // through DecodeStoredPage, which detects the code page from the part's own bytes.
    if (StartsWithNoCase(charset, "utf-8") || charset.isEmpty())
        return QString::fromUtf8(html).trimmed();
    return DecodeStoredPage(html).trimmed();
}

bool ReadSavedPage(const QString &path, QString *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // The size is checked before readAll, so a file over 64 MiB is never loaded.
    if (file.size() > kMaxSavedPage) {
        *error = QStringLiteral("%1 is too large for a result page").arg(path);
        return false;
    }
    *text = DecodeSavedPage(file.readAll());
    // An empty or all-blank file ends as an error, since trimming leaves no text.
    if (text->isEmpty()) {
        *error = QStringLiteral("%1 holds no page").arg(path);
        return false;
    }
    return true;
}

} // namespace zv
