#include "engines/MarkupPieces.h"

#include "page/TextUtils.h"

#include <QByteArray>
#include <QUrl>

#include <climits>
#include <optional>

namespace zv::markup {

namespace {

using namespace Qt::StringLiterals;

// Left over from UTF-8 read as Latin-1; the shared entity decoder leaves it out.
constexpr char16_t kCapitalACircumflex = 0x00C2;

bool IsAttributeBoundary(QChar c)
{
    return c.isSpace() || c == u'"' || c == u'\'' || c == u'<' || c == u'/';
}

bool IsHttpAddress(const QString &url)
{
    return url.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || url.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

QString PercentDecoded(QStringView text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// The value of the query parameter `name` of a link (after its "?"), percent-decoded; empty when
// missing.
QString QueryParameter(QStringView link, QStringView name)
{
    const qsizetype query = link.indexOf(u'?');
    if (query < 0)
        return {};
    qsizetype start = query + 1;
    while (start < link.size()) {
        qsizetype end = link.indexOf(u'&', start);
        if (end < 0)
            end = link.size();
        const QStringView pair = link.sliced(start, end - start);
        if (pair.size() > name.size() && pair.startsWith(name) && pair.at(name.size()) == u'=')
            return PercentDecoded(pair.sliced(name.size() + 1));
        start = end + 1;
    }
    return {};
}

// Each unwrapper gives nothing for a link not of its form, and the target (empty when it cannot
// be read) for one that is.
using Target = std::optional<QString>;

// Yahoo: ".../RU=<percent-encoded address>/RK=...".
Target YahooTarget(QStringView link)
{
    const qsizetype ru = FindText(link, u"/RU=");
    if (ru < 0)
        return std::nullopt;
    const qsizetype start = ru + 4;
    qsizetype end = link.indexOf(u'/', start);
    if (end < 0)
        end = link.size();
    return PercentDecoded(link.sliced(start, end - start));
}

// Bing: "https://www.bing.com/ck/a?!&&p=...&u=a1<base64url of the address>&ntb=1".
Target BingTarget(QStringView link)
{
    if (FindText(link, u"/ck/a?") < 0)
        return std::nullopt;
    const qsizetype u = FindText(link, u"&u=a1");
    if (u < 0)
        return QString();
    const qsizetype start = u + 5;
    qsizetype end = link.indexOf(u'&', start);
    if (end < 0)
        end = link.size();
    const QByteArray encoded = link.sliced(start, end - start).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(
        encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    return QString::fromUtf8(*decoded);
}

// Google: "/url?q=<address>&sa=..." (also "/url?url=" and absolute "https://www.google.../url?").
Target GoogleTarget(QStringView link)
{
    const bool relative = link.startsWith(u"/url?");
    const bool absolute
        = !relative && FindText(link, u".google.") >= 0 && FindText(link, u"/url?") >= 0;
    if (!relative && !absolute)
        return std::nullopt;
    QString target = QueryParameter(link, u"q");
    if (target.isEmpty())
        target = QueryParameter(link, u"url");
    return target;
}

Target GoogleAdTarget(QStringView link)
{
    if (FindText(link, u"/aclk?") < 0 && FindText(link, u"/pagead/") < 0)
        return std::nullopt;
    return QueryParameter(link, u"adurl");
}

bool IsBlockTag(QStringView name)
{
    static constexpr QStringView blockTags[] = { u"div", u"p", u"br", u"li", u"ul", u"ol", u"h1",
        u"h2", u"h3", u"h4", u"h5", u"h6", u"td", u"tr", u"table", u"cite", u"script", u"style",
        u"hr", u"dl", u"dd", u"dt", u"section", u"article", u"header", u"footer", u"nav", u"button",
        u"svg", u"img", u"g-img", u"ol" };
    for (QStringView tag : blockTags) {
        if (name.compare(tag, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Elements whose content is never visible result text.
bool IsSkippedElement(QStringView name)
{
    return name.compare(u"cite", Qt::CaseInsensitive) == 0
        || name.compare(u"script", Qt::CaseInsensitive) == 0
        || name.compare(u"style", Qt::CaseInsensitive) == 0;
}

// The element name of a tag text ("<div class=...>" gives "div", "</p>" gives "p").
QStringView TagName(QStringView tag, bool *closing)
{
    qsizetype start = 1;
    *closing = tag.size() > 1 && tag.at(1) == u'/';
    if (*closing)
        ++start;
    qsizetype end = start;
    while (end < tag.size() && (tag.at(end).isLetterOrNumber() || tag.at(end) == u'-'))
        ++end;
    return tag.sliced(start, end - start);
}

bool IsDigitAt(QStringView text, qsizetype i)
{
    return i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9';
}

bool IsGroupSeparator(QChar c)
{
    return c == u'.' || c == u',' || c == u'\'' || c == u' ' || c == QChar(0x00A0)
        || c == QChar(0x202F) || c == QChar(0x2009) || c == QChar(0x2019);
}

// Whether exactly three digits start at `i` (a thousands group).
bool IsThreeDigitGroup(QStringView text, qsizetype i)
{
    return IsDigitAt(text, i) && IsDigitAt(text, i + 1) && IsDigitAt(text, i + 2)
        && !IsDigitAt(text, i + 3);
}

// Numeric character references ("&#246;", "&#xF6;") that the shared decoder left, decoded, given
// to `put` piece by piece (as QStringView); references of no valid character stay as they are.
template<typename Put> void DecodeNumericReferences(QStringView text, Put put)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype at = FindText(text, u"&#", i);
        if (at < 0) {
            put(text.sliced(i));
            break;
        }
        put(text.sliced(i, at - i));
        const bool hex
            = at + 2 < text.size() && (text.at(at + 2) == u'x' || text.at(at + 2) == u'X');
        qsizetype digitsStart = at + (hex ? 3 : 2);
        qsizetype end = digitsStart;
        while (end < text.size() && end - digitsStart < 8
            && (hex ? isxdigit(text.at(end).unicode()) : text.at(end).isDigit()))
            ++end;
        bool ok = false;
        const uint code = text.sliced(digitsStart, end - digitsStart).toUInt(&ok, hex ? 16 : 10);
        const bool terminated = end < text.size() && text.at(end) == u';';
        if (!ok || !terminated || code == 0 || code > 0x10FFFF
            || (code >= 0xD800 && code <= 0xDFFF)) {
            put(text.sliced(at, 2));
            i = at + 2;
            continue;
        }
        // Through Qt's UTF-32 decoder, which also drops a leading byte-order mark (U+FEFF).
        const char32_t character = code;
        put(QString::fromUcs4(&character, 1));
        i = end + 1;
    }
}

QString DecodeNumericReferences(const QString &text)
{
    if (!text.contains(u"&#"_s))
        return text;
    QString out;
    out.reserve(text.size());
    DecodeNumericReferences(text, [&](QStringView piece) { out.append(piece); });
    return out;
}

// Writes text into a buffer the way QString::simplified would leave it: each run of white space
// (QChar::isSpace) one blank, none at either end. The buffer must hold every character given.
class SimplifiedWriter
{
public:
    explicit SimplifiedWriter(char16_t *out)
        : out_(out)
    { }

    void Put(char16_t c)
    {
        if (IsSpace(c)) {
            blank_ = true;
            return;
        }
        if (blank_ && written_ > 0)
            out_[written_++] = u' ';
        blank_ = false;
        out_[written_++] = c;
    }
    void Put(QStringView text)
    {
        for (const QChar c : text)
            Put(c.unicode());
    }
    // A blank between what was written and what follows (dropped at either end).
    void Blank() { blank_ = true; }
    qsizetype Written() const { return written_; }

private:
    static bool IsSpace(char16_t c)
    {
        if (c < 0x80)
            return c == u' ' || (c >= u'\t' && c <= u'\r');
        return QChar::isSpace(c);
    }

    char16_t *out_;
    qsizetype written_ = 0;
    bool blank_ = false;
};

// Entities decoded, white space runs collapsed. Some pages encode their character references
// twice ("&amp;#246;"); the numeric ones left over are decoded too.
QString DecodedText(const QString &text)
{
    return DecodeNumericReferences(DecodeEntities(text, false)).simplified();
}

} // namespace

QStringView TagAt(QStringView html, qsizetype from)
{
    if (from < 0 || from >= html.size())
        return {};
    const qsizetype end = html.indexOf(u'>', from);
    if (end < 0)
        return {};
    return html.sliced(from, end - from + 1);
}

QString AttributeValue(QStringView tag, QStringView name)
{
    qsizetype at = 0;
    while ((at = tag.indexOf(name, at, Qt::CaseInsensitive)) >= 0) {
        const qsizetype equals = at + name.size();
        const bool bounded = at > 0 && IsAttributeBoundary(tag.at(at - 1));
        if (!bounded || equals >= tag.size() || tag.at(equals) != u'=') {
            at = equals;
            continue;
        }
        const qsizetype valueStart = equals + 1;
        if (valueStart >= tag.size())
            return {};
        const QChar quote = tag.at(valueStart);
        if (quote == u'"' || quote == u'\'') {
            const qsizetype close = tag.indexOf(quote, valueStart + 1);
            if (close < 0)
                return {};
            return tag.sliced(valueStart + 1, close - valueStart - 1).toString();
        }
        qsizetype end = valueStart;
        while (end < tag.size() && !tag.at(end).isSpace() && tag.at(end) != u'>')
            ++end;
        return tag.sliced(valueStart, end - valueStart).toString();
    }
    return {};
}

QString UnwrapResultLink(const QString &href)
{
    QString link = DecodeEntities(href, false).trimmed();
    for (auto unwrap : { GoogleTarget, GoogleAdTarget, YahooTarget, BingTarget }) {
        if (const Target target = unwrap(link)) {
            link = target->trimmed();
            break;
        }
    }
    if (!IsHttpAddress(link))
        return {};
    // A scheme is the same in any case; the rest of the program reads it in lower case.
    const qsizetype colon = link.indexOf(u':');
    return link.left(colon).toLower() + link.mid(colon);
}

// One pass with the result of the steps of DecodedText over the text with every tag a blank: the
// decoder of the shared entity table changes only the run of entity characters after each "&"
// (and leaves out every "Â"), and a numeric reference it leaves lies wholly inside such a run, so
// each run is decoded on its own and everything goes through one white-space collapsing writer.
// Nothing written is ever longer than what it was read from.
QString VisibleText(QStringView html)
{
    QString text(html.size(), Qt::Uninitialized);
    SimplifiedWriter writer(reinterpret_cast<char16_t *>(text.data()));
    QString head;
    const char16_t *in = html.utf16();
    const qsizetype size = html.size();
    qsizetype i = 0;
    while (i < size) {
        const char16_t c = in[i];
        if (c == u'<') {
            writer.Blank();
            const qsizetype close = html.indexOf(u'>', i + 1);
            if (close < 0)
                break;
            i = close + 1;
        } else if (c == u'&') {
            i = DecodeEntityHead(html, i, head);
            DecodeNumericReferences(head, [&](QStringView piece) { writer.Put(piece); });
        } else {
            if (c != kCapitalACircumflex)
                writer.Put(c);
            ++i;
        }
    }
    text.truncate(writer.Written());
    return text;
}

QString ElementText(QStringView html, QStringView marker, QStringView close)
{
    const qsizetype at = FindText(html, marker);
    if (at < 0)
        return {};
    const qsizetype tagEnd = html.indexOf(u'>', at);
    if (tagEnd < 0)
        return {};
    qsizetype end = FindText(html, close, tagEnd);
    if (end < 0)
        end = html.size();
    return VisibleText(html.sliced(tagEnd + 1, end - tagEnd - 1));
}

QString LongestTextRun(QStringView html)
{
    QString best;
    QString run;
    QStringView skippedElement;
    const auto finishRun = [&] {
        if (run.size() > best.size()) {
            QString text = DecodedText(run);
            if (text.size() > best.size())
                best = std::move(text);
        }
        run.clear();
    };
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html.at(i);
        if (c != u'<') {
            if (skippedElement.isEmpty())
                run.append(c);
            ++i;
            continue;
        }
        const QStringView tag = TagAt(html, i);
        if (tag.isEmpty())
            break;
        i += tag.size();
        bool closing = false;
        const QStringView name = TagName(tag, &closing);
        if (!skippedElement.isEmpty()) {
            if (closing && name.compare(skippedElement, Qt::CaseInsensitive) == 0)
                skippedElement = {};
            continue;
        }
        if (IsBlockTag(name)) {
            finishRun();
            if (!closing && IsSkippedElement(name))
                skippedElement = name;
        } else {
            run.append(u' ');
        }
    }
    finishRun();
    return best;
}

int LargestGroupedNumber(QStringView text)
{
    qint64 largest = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!IsDigitAt(text, i)) {
            ++i;
            continue;
        }
        qint64 value = 0;
        const auto take = [&](qsizetype count) {
            for (qsizetype k = 0; k < count; ++k) {
                value = value * 10 + (text.at(i + k).unicode() - u'0');
                if (value > INT_MAX)
                    value = INT_MAX + qint64(1);
            }
            i += count;
        };
        qsizetype digits = 0;
        while (IsDigitAt(text, i + digits))
            ++digits;
        take(digits);
        while (
            i + 1 < text.size() && IsGroupSeparator(text.at(i)) && IsThreeDigitGroup(text, i + 1)) {
            ++i;
            take(3);
        }
        largest = std::max(largest, value);
    }
    return int(std::min<qint64>(largest, INT_MAX));
}

} // namespace zv::markup
