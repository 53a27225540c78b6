/*
 * Converts the program's markup texts into Qt rich text, plain text and copy text. ForEachToken
 * scans a string once. It hands each "<...>" that ParseTag accepts to a tag callback, and the
 * entity-decoded text between tags to a text callback; the three converters differ only in those
 * callbacks. ToRichText keeps a stack of open elements so it can close them in order and maps each
 * element through ElementHtml. Attribute values reach the HTML only through SafeStyleValue, the
 * family check or HTML escaping. IsMarkup chooses between markup conversion and plain escaping for
 * AnyToRichText.
 */
#include "lists/MarkupText.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

namespace zv::markup {
namespace {

struct Tag
{
    QString name; // without "/"
    bool closing = false;
    bool selfClosing = false;
    QHash<QString, QString> attributes; // names in lower case
};

// Parses the inside of "<...>"; false when it is no tag (the text is then taken literally).
bool ParseTag(const QString &inside, Tag &tag)
{
    // head takes an optional / and the element name at the start. attr finds name='value' or
    // name="value" pairs anywhere in the rest, so anything between pairs that fits neither form is
    // skipped.
    static const QRegularExpression head(QStringLiteral("^\\s*(/?)\\s*([A-Za-z][A-Za-z0-9_.:]*)"));
    static const QRegularExpression attr(
        QStringLiteral("([A-Za-z][A-Za-z0-9_.:]*)\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\")"));
    const QRegularExpressionMatch m = head.match(inside);
    if (!m.hasMatch())
        return false;
    tag.closing = !m.captured(1).isEmpty();
    tag.name = m.captured(2);
    QString rest = inside.mid(m.capturedEnd());
    // A trailing / after trimming marks a self-closing tag, as in "LineBreak /". It is cut off
    // before the attributes are read.
    if (rest.trimmed().endsWith(QLatin1Char('/'))) {
        tag.selfClosing = true;
        rest = rest.trimmed().chopped(1);
    }
    auto it = attr.globalMatch(rest);
    while (it.hasNext()) {
        const QRegularExpressionMatch a = it.next();
        // Group 2 is null when the double-quoted form matched, so the value then comes from group
        // 3. An empty single-quoted value is empty but not null and is kept.
        const QString value = a.captured(2).isNull() ? a.captured(3) : a.captured(2);
        // Lower-cased so that a lookup of navigateuri finds NavigateUri. A repeated attribute
        // keeps its last value, since insert replaces.
        tag.attributes.insert(a.captured(1).toLower(), value);
    }
    return true;
}

// Decodes the XML entities of a text; unknown ones stay as written.
QString DecodeEntities(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        // An entity is an & up to the next ; at most 9 characters later, as in &amp; or &#x1F600;.
        // A longer or unterminated run leaves the & as text.
        const qsizetype end = text.indexOf(QLatin1Char(';'), i + 1);
        if (end < 0 || end - i > 10) {
            out += c;
            continue;
        }
        const QString name = text.mid(i + 1, end - i - 1);
        QString decoded;
        if (name == QLatin1String("amp"))
            decoded = QStringLiteral("&");
        else if (name == QLatin1String("lt"))
            decoded = QStringLiteral("<");
        else if (name == QLatin1String("gt"))
            decoded = QStringLiteral(">");
        else if (name == QLatin1String("quot"))
            decoded = QStringLiteral("\"");
        else if (name == QLatin1String("apos"))
            decoded = QStringLiteral("'");
        else if (name == QLatin1String("nbsp"))
            decoded = QString(QChar(0xA0));
        else if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                ? name.mid(2).toUInt(&ok, 16)
                : name.mid(1).toUInt(&ok, 10);
            // Zero, values above 0x10FFFF and the surrogate range D800-DFFF are refused because
            // they are no characters by themselves. The entity then stays as written.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t cp = code;
                // fromUcs4 gives a surrogate pair for code points above FFFF.
                decoded = QString::fromUcs4(&cp, 1);
            }
        }
        // decoded stays null for unknown names. Otherwise i moves to the ;, so the loop goes on
        // after the entity.
        if (decoded.isNull()) {
            out += c;
            continue;
        }
        out += decoded;
        i = end;
    }
    return out;
}

// A colour or size as the markup writes it, made safe for a style sheet: "#AARRGGBB" (alpha
// first) becomes "#RRGGBB"; anything but names, numbers and "#" is refused.
QString SafeStyleValue(const QString &value)
{
    // Only letters, digits, # and . pass, so no ;, quote or parenthesis can end the declaration.
    // red, 12.5 and #FF0000 pass, while red;x:y gives empty.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9#.]+$"));
    const QString v = value.trimmed();
    if (!safe.match(v).hasMatch())
        return {};
    // Nine characters starting with # are read as #AARRGGBB, so #80FF0000 becomes #FF0000 and the
    // alpha goes.
    if (v.startsWith(QLatin1Char('#')) && v.size() == 9)
        return QLatin1Char('#') + v.mid(3);
    return v;
}

QString RunStyle(const Tag &tag)
{
    QStringList style;
    // Adds property:value plus the unit only when the value passes SafeStyleValue, so
    // FontSize='12' gives font-size:12pt.
    auto add = [&](const char *attribute, const char *property, const char *unit = "") {
        const QString value = SafeStyleValue(tag.attributes.value(QString::fromLatin1(attribute)));
        if (!value.isEmpty())
            style << QString::fromLatin1(property) + QLatin1Char(':') + value
                    + QString::fromLatin1(unit);
    };
    add("foreground", "color");
    add("background", "background-color");
    add("fontsize", "font-size", "pt");
    // Weight, style and decoration each match one keyword, ignoring case. Any other value adds
    // nothing.
    const QString weight = tag.attributes.value(QStringLiteral("fontweight")).toLower();
    if (weight == QLatin1String("bold"))
        style << QStringLiteral("font-weight:bold");
    if (tag.attributes.value(QStringLiteral("fontstyle")).toLower() == QLatin1String("italic"))
        style << QStringLiteral("font-style:italic");
    if (tag.attributes.value(QStringLiteral("textdecorations")).toLower()
        == QLatin1String("underline"))
        style << QStringLiteral("text-decoration:underline");
    const QString family = tag.attributes.value(QStringLiteral("fontfamily"));
    // The family is wrapped in apostrophes, so only letters, digits, blanks and hyphens are
    // allowed. An empty family does not match and adds nothing.
    static const QRegularExpression safeFamily(QStringLiteral("^[A-Za-z0-9 -]+$"));
    if (safeFamily.match(family).hasMatch())
        style << QStringLiteral("font-family:'") + family + QLatin1Char('\'');
    return style.join(QLatin1Char(';'));
}

// The HTML opening and closing of a markup element.
struct Html
{
    QString open;
    QString close;
};

Html ElementHtml(const Tag &tag)
{
    const QString name = tag.name.toLower();
    if (name == QLatin1String("bold"))
        return { QStringLiteral("<b>"), QStringLiteral("</b>") };
    if (name == QLatin1String("italic"))
        return { QStringLiteral("<i>"), QStringLiteral("</i>") };
    if (name == QLatin1String("underline"))
        return { QStringLiteral("<u>"), QStringLiteral("</u>") };
    if (name == QLatin1String("run") || name == QLatin1String("span")) {
        const QString style = RunStyle(tag);
        if (style.isEmpty())
            return { QStringLiteral("<span>"), QStringLiteral("</span>") };
        return { QStringLiteral("<span style=\"") + style + QStringLiteral("\">"),
            QStringLiteral("</span>") };
    }
    if (name == QLatin1String("hyperlink")) {
        // Decoded first, so &amp; in the attribute becomes & and then a single &amp; after
        // escaping, not &amp;amp;.
        const QString uri = DecodeEntities(tag.attributes.value(QStringLiteral("navigateuri")));
        return { QStringLiteral("<a href=\"") + uri.toHtmlEscaped() + QStringLiteral("\">"),
            QStringLiteral("</a>") };
    }
    if (name == QLatin1String("stackpanel") || name == QLatin1String("border"))
        return { QStringLiteral("<div>"), QStringLiteral("</div>") };
    return {}; // TextBlock and unknown elements: content only
}

} // namespace

bool IsMarkup(const QString &text)
{
    const QString t = text.trimmed();
    // Only these two outer elements count, ignoring case and blanks at either end. A text that
    // starts with <Bold> is not markup.
    return t.startsWith(QLatin1String("<TextBlock"), Qt::CaseInsensitive)
        || t.startsWith(QLatin1String("<StackPanel"), Qt::CaseInsensitive);
}

namespace {

// Walks a text as markup: `onTag` for every tag, `onText` for the decoded text between tags; a
// "<" that starts no tag is text.
template<typename OnTag, typename OnText>
void ForEachToken(const QString &markup, OnTag onTag, OnText onText)
{
    qsizetype i = 0;
    while (i < markup.size()) {
        if (markup.at(i) == QLatin1Char('<')) {
            const qsizetype end = markup.indexOf(QLatin1Char('>'), i + 1);
            Tag tag;
            // Without a later >, or when ParseTag refuses the inside, only the < becomes text and
            // the scan goes on after it. For example, a < b gives the texts "a ", "<" and " b".
            if (end > i && ParseTag(markup.mid(i + 1, end - i - 1), tag)) {
                onTag(tag);
                i = end + 1;
                continue;
            }
            onText(QStringLiteral("<"));
            ++i;
            continue;
        }
        // Searched from i + 1 because the character at i is known not to be <.
        qsizetype next = markup.indexOf(QLatin1Char('<'), i + 1);
        if (next < 0)
            next = markup.size();
        // Decoding happens per run, after the tags are found, so a decoded &lt; never starts a
        // tag.
        onText(DecodeEntities(markup.mid(i, next - i)));
        i = next;
    }
}

bool IsLineBreak(const Tag &tag)
{
    return tag.name.compare(QLatin1String("LineBreak"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString ToRichText(const QString &markup)
{
    QString out;
    out.reserve(markup.size() + 32);
    QList<QString> open; // closing HTML of the elements open now, innermost last
    // Runs parallel to open and holds the lower-case names, so a closing tag can find its element.
    QList<QString> openNames;
    ForEachToken(
        markup,
        [&](const Tag &tag) {
            const QString lower = tag.name.toLower();
            if (lower == QLatin1String("linebreak")) {
                out += QStringLiteral("<br/>");
            } else if (tag.closing) {
                // Close up to the matching element; a stray closing tag is ignored.
                const qsizetype at = openNames.lastIndexOf(lower);
                if (at >= 0) {
                    // Closing an outer element also closes everything opened inside it, so in
                    // <Bold><Italic>x</Bold> the </Bold> gives </i></b>.
                    while (openNames.size() > at) {
                        out += open.takeLast();
                        openNames.removeLast();
                    }
                }
            } else {
                // Unknown elements give empty strings but are still pushed, so their closing tag
                // still matches.
                const Html html = ElementHtml(tag);
                out += html.open;
                if (!tag.selfClosing) {
                    open.append(html.close);
                    openNames.append(lower);
                } else {
                    // A self-closing element opens and closes at once, so <Bold/> gives <b></b>.
                    out += html.close;
                }
            }
        },
        [&out](const QString &text) { out += text.toHtmlEscaped(); });
    // Elements still open at the end are closed innermost first.
    while (!open.isEmpty())
        out += open.takeLast();
    return out;
}

QString ToPlainText(const QString &markup)
{
    QString out;
    ForEachToken(
        markup,
        [&out](const Tag &tag) {
            // Every other tag vanishes without a blank, so <Bold>a</Bold><Bold>b</Bold> gives ab.
            if (IsLineBreak(tag))
                out += QLatin1Char('\n');
        },
        [&out](const QString &text) { out += text; });
    return out;
}

QString ToCopyText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    ForEachToken(
        text,
        [&out](const Tag &tag) { out += IsLineBreak(tag) ? QLatin1Char('\n') : QLatin1Char(' '); },
        [&out](const QString &run) { out += run; });
    // Only trailing white space goes, so the leading blank from an opening tag stays, as in " a
    // b".
    qsizetype end = out.size();
    while (end > 0 && out.at(end - 1).isSpace())
        --end;
    out.truncate(end);
    return out;
}

QString AnyToRichText(const QString &text)
{
    if (IsMarkup(text))
        return ToRichText(text);
    QString escaped = text.toHtmlEscaped();
    // Done after escaping so the inserted tags are not escaped themselves. A CR before the LF
    // stays in front of the <br/>.
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return escaped;
}

} // namespace zv::markup
