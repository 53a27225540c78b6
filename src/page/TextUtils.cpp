#include "page/TextUtils.h"

#include <QStringView>

#include <array>

namespace zv {

namespace {

constexpr QChar kSpace = QLatin1Char(' ');
constexpr QChar kLineFeed = QLatin1Char('\n');
constexpr QChar kCarriageReturn = QLatin1Char('\r');
constexpr QChar kTab = QLatin1Char('\t');
constexpr QChar kAmpersand = QLatin1Char('&');
constexpr QChar kCapitalACircumflex = QChar(0x00C2); // left over from UTF-8 read as Latin-1

struct EntityReplacement
{
    QLatin1StringView entity;
    char16_t replacement;
};

// The entities decoded before the lone "Â" characters are removed, in order. "&amp;" is the only
// replacement that yields a new "&", so only the entities after it can follow it.
constexpr std::array kEntitiesBeforeCleanup {
    EntityReplacement { QLatin1StringView("&nbsp;"), u' ' },
    EntityReplacement { QLatin1StringView("&gt;"), u'>' },
    EntityReplacement { QLatin1StringView("&lt;"), u'<' },
    EntityReplacement { QLatin1StringView("&amp;"), u'&' },
    EntityReplacement { QLatin1StringView("&#39;"), u'\'' },
    EntityReplacement { QLatin1StringView("&#146;"), u'\'' },
    EntityReplacement { QLatin1StringView("&apos;"), u'\'' },
    EntityReplacement { QLatin1StringView("&quot;"), u'"' },
};

// The entities decoded after the lone "Â" characters are removed, in order.
constexpr std::array kEntitiesAfterCleanup {
    EntityReplacement { QLatin1StringView("&#149;"), u' ' },
    EntityReplacement { QLatin1StringView("&#169;"), u'\u00A9' },
    EntityReplacement { QLatin1StringView("&raquo;"), u' ' },
    EntityReplacement { QLatin1StringView("&#187;"), u'\u00BB' },
    EntityReplacement { QLatin1StringView("&#171;"), u'\u00AB' },
    EntityReplacement { QLatin1StringView("&copy;"), u'\u00A9' },
    EntityReplacement { QLatin1StringView("&#0160;"), u' ' },
    EntityReplacement { QLatin1StringView("&#8226;"), u' ' },
    EntityReplacement { QLatin1StringView("&Uuml;"), u'\u00DC' },
    EntityReplacement { QLatin1StringView("&uuml;"), u'\u00FC' },
    EntityReplacement { QLatin1StringView("&euro;"), u'\u20AC' },
    EntityReplacement { QLatin1StringView("&szlig;"), u'\u00DF' },
    EntityReplacement { QLatin1StringView("&ouml;"), u'\u00F6' },
    EntityReplacement { QLatin1StringView("&Ouml;"), u'\u00D6' },
    EntityReplacement { QLatin1StringView("&auml;"), u'\u00E4' },
    EntityReplacement { QLatin1StringView("&Auml;"), u'\u00C4' },
    EntityReplacement { QLatin1StringView("&#8220;"), u'\u201C' },
    EntityReplacement { QLatin1StringView("&#8221;"), u'\u201D' },
    EntityReplacement { QLatin1StringView("&#8212;"), u'\u2014' },
    EntityReplacement { QLatin1StringView("&#183;"), u'\u00B7' },
    EntityReplacement { QLatin1StringView("&#9679;"), u' ' },
    EntityReplacement { QLatin1StringView("&#233;"), u'\u00E9' },
    EntityReplacement { QLatin1StringView("&#234;"), u'\u00EA' },
    EntityReplacement { QLatin1StringView("&#232;"), u'\u00E8' },
    EntityReplacement { QLatin1StringView("&#0183;"), u'\u00B7' },
    EntityReplacement { QLatin1StringView("&#224;"), u'\u00E0' },
    EntityReplacement { QLatin1StringView("&#214;"), u'\u00D6' },
    EntityReplacement { QLatin1StringView("&#226;"), u'\u00E2' },
    EntityReplacement { QLatin1StringView("&#231;"), u'\u00E7' },
    EntityReplacement { QLatin1StringView("&#244;"), u'\u00F4' },
    EntityReplacement { QLatin1StringView("&#32;"), u' ' },
    EntityReplacement { QLatin1StringView("&#032;"), u' ' },
    EntityReplacement { QLatin1StringView("&#252;"), u'\u00FC' },
    EntityReplacement { QLatin1StringView("&#xFC;"), u'\u00FC' },
    EntityReplacement { QLatin1StringView("&#xF6;"), u'\u00F6' },
};

// Decodes at most one entity at the head of `piece` (which starts with "&"), trying `table` in
// order from `first`. Returns the index after the entry that matched, or table.size().
template<std::size_t N>
std::size_t DecodeHeadEntity(
    QString &piece, const std::array<EntityReplacement, N> &table, std::size_t first = 0)
{
    for (std::size_t i = first; i < N; ++i) {
        if (piece.startsWith(table[i].entity)) {
            piece.replace(0, table[i].entity.size(), QChar(table[i].replacement));
            return i + 1;
        }
    }
    return N;
}

// Every character of `view` appended to `out`, TAB (and with `lineBreaksToo` CR and LF) as a
// space; with `dropLoneA` the character "Â" left out. Plain runs are appended in one piece.
void AppendMapped(QString &out, QStringView view, bool lineBreaksToo, bool dropLoneA)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QChar c = view[i];
        const bool toSpace
            = c == kTab || (lineBreaksToo && (c == kCarriageReturn || c == kLineFeed));
        const bool dropped = dropLoneA && c == kCapitalACircumflex;
        if (!toSpace && !dropped)
            continue;
        out.append(view.sliced(runStart, i - runStart));
        if (toSpace)
            out.append(kSpace);
        runStart = i + 1;
    }
    out.append(view.sliced(runStart));
}

// Replaces every `oldText` (case-sensitive, no rescanning) in one pass. QString::replace of Qt 6.4
// takes quadratic time when a longer text is replaced by a single character.
void ReplaceInPlace(QString &text, QStringView oldText, QStringView newText)
{
    if (oldText.isEmpty())
        return;
    const QStringView source(text);
    qsizetype at = source.indexOf(oldText);
    if (at < 0)
        return;
    QString out;
    out.reserve(newText.size() > oldText.size() ? text.size() + text.size() / 2 : text.size());
    qsizetype copied = 0;
    while (at >= 0) {
        out.append(source.sliced(copied, at - copied));
        out.append(newText);
        copied = at + oldText.size();
        at = source.indexOf(oldText, copied);
    }
    out.append(source.sliced(copied));
    text = std::move(out);
}

// Characters an entity of the table can be made of once the lone "Â" characters are removed.
bool IsEntityCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('#')
        || c == QLatin1Char(';') || c == kCapitalACircumflex;
}

void CollapseRunsInPlace(QString &text, QChar character)
{
    QChar *data = text.data();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (data[i] == character && kept > 0 && data[kept - 1] == character)
            continue;
        data[kept++] = data[i];
    }
    text.truncate(kept);
}

} // namespace

qsizetype FindMarker(QStringView text, QStringView marker, qsizetype from)
{
    if (from < 0 || from > text.size())
        return -1;
    if (marker.isEmpty())
        return from;
    if (marker.size() > text.size() - from)
        return -1;
    const QChar first = marker.front();
    const char16_t code = first.unicode();
    const bool asciiLetter = (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z');
    // Outside ASCII, and for "k" and "s" (the Kelvin sign and the long s fold to them), the
    // search of Qt does the folding.
    if (code >= 0x80 || (asciiLetter && QStringView(u"kKsS").contains(first)))
        return text.indexOf(marker, from, Qt::CaseInsensitive);

    const QChar lower = first.toLower();
    const QChar upper = first.toUpper();
    const QStringView rest = marker.sliced(1);
    const qsizetype lastStart = text.size() - marker.size();
    qsizetype nextLower = text.indexOf(lower, from);
    qsizetype nextUpper = asciiLetter ? text.indexOf(upper, from) : -1;
    for (;;) {
        qsizetype at;
        if (nextLower >= 0 && (nextUpper < 0 || nextLower < nextUpper))
            at = nextLower;
        else
            at = nextUpper;
        if (at < 0 || at > lastStart)
            return -1;
        if (text.sliced(at + 1, rest.size()).compare(rest, Qt::CaseInsensitive) == 0)
            return at;
        if (at == nextLower)
            nextLower = text.indexOf(lower, at + 1);
        else
            nextUpper = text.indexOf(upper, at + 1);
    }
}

QStringList SplitText(const QString &text, const QString &separators)
{
    QStringList pieces;
    qsizetype pieceStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || separators.contains(text.at(i))) {
            if (i > pieceStart)
                pieces.append(text.mid(pieceStart, i - pieceStart));
            pieceStart = i + 1;
        }
    }
    return pieces;
}

QStringList SplitWords(const QString &text)
{
    return text.split(kSpace, Qt::SkipEmptyParts);
}

QString JoinLines(const QStringList &list, const QString &separator)
{
    QString joined;
    for (const QString &element : list) {
        joined.append(element);
        joined.append(separator);
    }
    return joined;
}

QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText)
{
    QString result = text;
    ReplaceInPlace(result, oldText, newText);
    return result;
}

// The table is applied as if each entry were replaced over the whole text in order. Every entity
// starts with "&" and has no other "&", and no replacement but "&amp;" yields a character that
// an entity contains, so each entity can only match at the head of a piece running from one
// original "&" to the next: the pieces are decoded one by one in a single pass.
void DecodeEntitiesInPlace(QString &text, bool lineBreaksToo)
{
    qsizetype ampersand = text.indexOf(kAmpersand);
    if (ampersand < 0 && !text.contains(kCapitalACircumflex) && !text.contains(kTab)
        && !(lineBreaksToo && (text.contains(kLineFeed) || text.contains(kCarriageReturn)))) {
        return;
    }
    const QStringView source(text);
    QString out;
    out.reserve(text.size());
    AppendMapped(out, source.first(ampersand < 0 ? source.size() : ampersand), lineBreaksToo, true);
    QString head;
    while (ampersand >= 0) {
        const qsizetype next = text.indexOf(kAmpersand, ampersand + 1);
        const qsizetype pieceEnd = next < 0 ? source.size() : next;
        // Only the head of the piece, "&" and the characters entities are made of, can change
        // by more than the character mapping.
        qsizetype headEnd = ampersand + 1;
        while (headEnd < pieceEnd && IsEntityCharacter(source[headEnd]))
            ++headEnd;
        head.resize(0);
        head.append(source.sliced(ampersand, headEnd - ampersand));
        const std::size_t after = DecodeHeadEntity(head, kEntitiesBeforeCleanup);
        // Only "&amp;" (index 3) leaves an "&" at the head for the entries after it.
        if (after == 4)
            DecodeHeadEntity(head, kEntitiesBeforeCleanup, after);
        head.remove(kCapitalACircumflex);
        if (head.startsWith(kAmpersand))
            DecodeHeadEntity(head, kEntitiesAfterCleanup);
        out.append(head);
        AppendMapped(out, source.sliced(headEnd, pieceEnd - headEnd), lineBreaksToo, true);
        ampersand = next;
    }
    text = std::move(out);
}

QString DecodeEntities(const QString &text, bool lineBreaksToo)
{
    QString decoded = text;
    DecodeEntitiesInPlace(decoded, lineBreaksToo);
    return decoded;
}

void StripTagsInPlace(QString &text)
{
    QChar *data = text.data();
    qsizetype depth = 0;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = data[i];
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>') && depth > 0)
            --depth;
        else if (depth == 0)
            data[kept++] = c;
    }
    text.truncate(kept);
}

// Works like repeatedly searching the whole text for the first start marker and replacing its
// region, but in one pass: the text before a found start marker never holds another one, so the
// search goes on after the region. Only a start marker containing a space can be formed with the
// space that replaced the last region; that is checked on the boundary.
QString RemoveRegions(const QString &text, const QString &start, const QString &end)
{
    if (start.isEmpty() || end.isEmpty())
        return text;
    qsizetype found = FindMarker(text, start, 0);
    if (found < 0)
        return text;
    const QStringView source(text);
    const bool canCrossBoundary = start.contains(kSpace);
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0; // text before this index is in `out`
    while (found >= 0) {
        const qsizetype endAt = FindMarker(text, end, found + start.size());
        if (endAt < 0)
            break;
        out.append(source.sliced(copied, found - copied));
        out.append(kSpace);
        copied = endAt + end.size();
        bool endMissing = false;
        while (canCrossBoundary && !endMissing) {
            // The marker must contain the space just written: it starts in the last
            // start.size() characters of `out`.
            const qsizetype tailLength = std::min(start.size(), out.size());
            QString window = out.right(tailLength);
            window.append(
                source.sliced(copied, std::min(start.size() - 1, source.size() - copied)));
            const qsizetype inWindow = window.indexOf(start, 0, Qt::CaseInsensitive);
            if (inWindow < 0 || inWindow >= tailLength)
                break;
            const qsizetype consumed = inWindow + start.size() - tailLength;
            const qsizetype crossingEnd = FindMarker(text, end, copied + consumed);
            if (crossingEnd < 0) {
                endMissing = true;
                break;
            }
            out.truncate(out.size() - tailLength + inWindow);
            out.append(kSpace);
            copied = crossingEnd + end.size();
        }
        if (endMissing)
            break;
        found = FindMarker(text, start, copied);
    }
    out.append(source.sliced(copied));
    return out;
}

bool TextBetween(const QString &text, const QString &start, const QString &end, QString *out)
{
    const qsizetype startAt = FindMarker(text, start, 0);
    if (startAt < 0)
        return false;
    const qsizetype from = startAt + start.size();
    const qsizetype endAt = FindMarker(text, end, from);
    if (endAt < 0)
        return false;
    if (out) {
        *out = text.mid(from, endAt - from);
        DecodeEntitiesInPlace(*out, true);
    }
    return true;
}

int AllTextsBetween(
    const QString &text, const QString &start, const QString &end, QStringList &list)
{
    qsizetype searchFrom = 0;
    while (searchFrom <= text.size()) {
        const qsizetype startAt = FindMarker(text, start, searchFrom);
        if (startAt < 0)
            break;
        const qsizetype from = startAt + start.size();
        const qsizetype endAt = FindMarker(text, end, from);
        if (endAt < 0)
            break;
        QString piece = text.mid(from, endAt - from);
        DecodeEntitiesInPlace(piece, true);
        list.append(std::move(piece));
        // Empty markers would find the same place again: always move on.
        searchFrom = std::max(endAt + end.size(), startAt + 1);
    }
    return int(list.size());
}

QString HtmlToText(const QString &html)
{
    QString text = html;
    text.replace(kLineFeed, kSpace);
    text.replace(kCarriageReturn, kSpace);

    // The line-break tags, each replaced over the whole text in this order. None of them can
    // appear in another's replacement or overlap another, so one pass over the "<" does it.
    static const std::pair<QLatin1StringView, QLatin1StringView> breakTags[] = {
        { QLatin1StringView("<br>"), QLatin1StringView("\n") },
        { QLatin1StringView("<BR>"), QLatin1StringView("\n") },
        { QLatin1StringView("<p>"), QLatin1StringView("\n\n") },
        { QLatin1StringView("</p>"), QLatin1StringView("\n\n") },
        { QLatin1StringView("<P>"), QLatin1StringView("\n\n") },
        { QLatin1StringView("</P>"), QLatin1StringView("\n\n") },
        { QLatin1StringView("</tr>"), QLatin1StringView("\n\n") },
        { QLatin1StringView("</TR>"), QLatin1StringView("\n\n") },
    };
    {
        const QStringView source(text);
        QString out;
        out.reserve(text.size());
        qsizetype copied = 0;
        for (qsizetype at = source.indexOf(QLatin1Char('<')); at >= 0;
             at = source.indexOf(QLatin1Char('<'), at + 1)) {
            for (const auto &[tag, lineBreaks] : breakTags) {
                if (source.sliced(at).startsWith(tag)) {
                    out.append(source.sliced(copied, at - copied));
                    out.append(lineBreaks);
                    copied = at + tag.size();
                    break;
                }
            }
        }
        if (copied > 0) {
            out.append(source.sliced(copied));
            text = std::move(out);
        }
    }

    DecodeEntitiesInPlace(text, false);

    text = RemoveRegions(text, QStringLiteral("<script"), QStringLiteral("</script>"));
    text = RemoveRegions(text, QStringLiteral("<!--"), QStringLiteral("-->"));
    text = RemoveRegions(text, QStringLiteral("<style"), QStringLiteral("</style>"));
    text = RemoveRegions(text, QStringLiteral("<"), QStringLiteral(">"));

    CollapseRunsInPlace(text, kSpace);
    text = text.trimmed();
    text.replace(kTab, kSpace);

    const QStringView lineBreak(u"\n");
    for (const QStringView spaced :
        { QStringView(u" \r\n"), QStringView(u"\r\n "), QStringView(u" \n"), QStringView(u"\n ") })
        ReplaceInPlace(text, spaced, lineBreak);
    ReplaceInPlace(text, u"\r\n", lineBreak);

    CollapseRunsInPlace(text, kLineFeed);
    ReplaceInPlace(text, lineBreak, u"\r\n");
    return text.trimmed();
}

QString SeparatorsToSpaces(const QString &text)
{
    static const QString separators = QStringLiteral(
        ".-+=*^:;|\\/[]{}&?!><\u00BB\u00AB,\")(\u00AF\u00B4\u00B7\u201C\u201D\u2014");
    // One look-up per character for the Latin-1 range, a scan of the list only beyond it.
    static const std::array<bool, 256> isSeparator = [] {
        std::array<bool, 256> table {};
        for (const QChar c : separators) {
            if (c.unicode() < 256)
                table[c.unicode()] = true;
        }
        return table;
    }();
    QString result = text;
    for (QChar &c : result) {
        const char16_t code = c.unicode();
        if (code < 256 ? isSeparator[code] : (code >= 0x2000 && separators.contains(c)))
            c = kSpace;
    }
    CollapseRunsInPlace(result, kSpace);
    return result.trimmed();
}

QString CollapseRepeats(const QString &text, QChar character)
{
    QString result = text;
    CollapseRunsInPlace(result, character);
    return result;
}

QString KeepNumberCharacters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
            || c == QLatin1Char(','))
            result.append(c);
    }
    return result;
}

} // namespace zv
