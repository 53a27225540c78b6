/*
 * Escapes and quotes texts for systemd unit files and unit names, and quotes words for display as
 * a shell command. SystemdEscape works on the UTF-8 bytes of the text. SystemdUnescape rebuilds
 * those bytes and accepts them only when they are valid UTF-8, so it gives back what SystemdEscape
 * was given. The quoting functions work character by character and do not depend on each other.
 */
#include "app/SystemdUnits.h"

#include <QByteArray>

namespace zv {

namespace {

// The bytes a unit name keeps as they are. "-" is not among them, because SystemdEscape uses it
// for "/".
bool IsUnitNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':'
        || c == '_' || c == '.';
}

// Byte 0x0a gives "\x0a": the field is two digits wide and padded with "0".
void AppendHexEscape(QString &out, unsigned char byte)
{
    out += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
}

// Gives -1 for anything but a hex digit; both letter cases are taken.
int HexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString SystemdEscape(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    QString out;
    out.reserve(bytes.size() * 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // char may be signed, so UTF-8 bytes of 0x80 and above fail IsUnitNameByte and are escaped
        // from their unsigned value. Example: "a/b c" becomes "a-b\x20c", and ".x" becomes
        // "\x2ex".
        const char c = bytes.at(i);
        if (c == '/')
            out += QLatin1Char('-');
        else if (IsUnitNameByte(c) && !(i == 0 && c == '.'))
            out += QLatin1Char(c);
        else
            AppendHexEscape(out, static_cast<unsigned char>(c));
    }
    return out;
}

bool SystemdUnescape(const QString &escaped, QString *text)
{
    QByteArray bytes;
    bytes.reserve(escaped.size());
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped.at(i);
        if (c == QLatin1Char('-')) {
            bytes += '/';
        } else if (c == QLatin1Char('\\')) {
            // An escape needs three more characters, "x" and two hex digits; a "\" with fewer
            // after it fails the whole text.
            if (i + 3 >= escaped.size())
                return false;
            if (escaped.at(i + 1) != QLatin1Char('x'))
                return false;
            const int high = HexValue(escaped.at(i + 2));
            const int low = HexValue(escaped.at(i + 3));
            if (high < 0 || low < 0)
                return false;
            bytes += static_cast<char>(high * 16 + low);
            i += 3;
        } else if (c.unicode() < 0x80 && IsUnitNameByte(static_cast<char>(c.unicode()))) {
            bytes += static_cast<char>(c.unicode());
        } else {
            return false;
        }
    }
    const QString decoded = QString::fromUtf8(bytes);
    if (decoded.toUtf8() != bytes) // not UTF-8
        return false;
    *text = decoded;
    return true;
}

QString SystemdQuoteWord(const QString &word)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : word) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '%':
            out += QStringLiteral("%%");
            break;
        case '$':
            out += QStringLiteral("$$");
            break;
        default:
            // Control characters become "\xNN" inside the quotes; all other characters, non-ASCII
            // ones included, go in unchanged. Example: a"b%$ becomes "a\"b%%$$".
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                AppendHexEscape(out, static_cast<unsigned char>(c.unicode()));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString SystemdValueText(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%%");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QLatin1Char(' ');
        else
            out += c;
    }
    return out;
}

QString ShellQuoteForDisplay(const QString &word)
{
    // An empty word is never plain, so it comes out as ''.
    bool plain = !word.isEmpty();
    for (const QChar c : word) {
        const ushort u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-'
                || u == '_' || u == '.' || u == ':' || u == '@' || u == '/'))
            plain = false;
    }
    if (plain)
        return word;
    QString quoted = word;
    // Each single quote closes the quoting, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace zv
