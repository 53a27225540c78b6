#include "page/TextUtils.h"

#include <QStringView>

#include <array>
#include <cstring>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        // The second character rules out most entries before the whole entity is compared.
        const QLatin1StringView entity = table[i].entity;
        if (piece.size() < entity.size() || piece.at(1) != QLatin1Char(entity.at(1)))
            continue;
        if (piece.startsWith(entity)) {
            piece.replace(0, entity.size(), QChar(table[i].replacement));
            return i + 1;
        }
    }
    return N;
}

// Writes the characters [from, to) of `data` at `write` (write <= from), TAB (and with
// `lineBreaksToo` CR and LF) as a space and the character "Â" left out. Returns the new write
// index.
qsizetype MoveMapped(
    char16_t *data, qsizetype write, qsizetype from, qsizetype to, bool lineBreaksToo)
{
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = data[i];
        if (c == u'\t' || (lineBreaksToo && (c == u'\r' || c == u'\n')))
            data[write++] = u' ';
        else if (c != kCapitalACircumflex.unicode())
            data[write++] = c;
    }
    return write;
}

// Replaces every `oldText` (case-sensitive, no rescanning) in one pass. QString::replace of Qt 6.4
// takes quadratic time when a longer text is replaced by a single character.
void ReplaceInPlace(QString &text, QStringView oldText, QStringView newText)
{
    if (oldText.isEmpty())
        return;
    const QStringView source(text);
    qsizetype at = FindText(source, oldText);
    if (at < 0)
        return;
    QString out;
    out.reserve(newText.size() > oldText.size() ? text.size() + text.size() / 2 : text.size());
    qsizetype copied = 0;
    while (at >= 0) {
        out.append(source.sliced(copied, at - copied));
        out.append(newText);
        copied = at + oldText.size();
        at = FindText(source, oldText, copied);
    }
    out.append(source.sliced(copied));
    text = std::move(out);
}

// Whether DecodeEntitiesInPlace changes anything: an "&", a "Â", a TAB, or with `lineBreaksToo`
// a CR or LF. Short texts (the pieces of result pages) are read once; long ones are searched
// for each character with Qt's vectorised search.
bool HoldsDecodedCharacter(QStringView text, bool lineBreaksToo)
{
    constexpr qsizetype kShortText = 256;
    if (text.size() <= kShortText) {
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            if (code == u'&' || code == kCapitalACircumflex.unicode() || code == u'\t'
                || (lineBreaksToo && (code == u'\n' || code == u'\r')))
                return true;
        }
        return false;
    }
    return text.contains(kAmpersand) || text.contains(kCapitalACircumflex) || text.contains(kTab)
        || (lineBreaksToo && (text.contains(kLineFeed) || text.contains(kCarriageReturn)));
}

// Characters an entity of the table can be made of once the lone "Â" characters are removed.
bool IsEntityCharacter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('#')
        || c == QLatin1Char(';') || c == kCapitalACircumflex;
}

// Where the text may hold a marker: `firstA` or `firstB` at `at` and `secondA` or `secondB` at
// `at + offset`.
struct CandidateTest
{
    char16_t firstA;
    char16_t firstB;
    qsizetype offset; // 0 <= offset < the marker's length, so `lastStart + offset` is in the text
    char16_t secondA;
    char16_t secondB;
};

// Scalar and SSE2 part of ScanPairs, from `at` on.
template<typename Check>
qsizetype ScanPairsFrom(
    const char16_t *data, qsizetype at, qsizetype lastStart, const CandidateTest &test, Check check)
{
#if defined(__SSE2__)
    const __m128i firstA = _mm_set1_epi16(short(test.firstA));
    const __m128i firstB = _mm_set1_epi16(short(test.firstB));
    const __m128i secondA = _mm_set1_epi16(short(test.secondA));
    const __m128i secondB = _mm_set1_epi16(short(test.secondB));
    for (; at + 8 <= lastStart + 1; at += 8) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at));
        const __m128i tail
            = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + at + test.offset));
        const __m128i firstHit
            = _mm_or_si128(_mm_cmpeq_epi16(head, firstA), _mm_cmpeq_epi16(head, firstB));
        const __m128i secondHit
            = _mm_or_si128(_mm_cmpeq_epi16(tail, secondA), _mm_cmpeq_epi16(tail, secondB));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(firstHit, secondHit)));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (check(at + bit / 2))
                return at + bit / 2;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; at <= lastStart; ++at) {
        const char16_t head = data[at];
        const char16_t tail = data[at + test.offset];
        if ((head == test.firstA || head == test.firstB)
            && (tail == test.secondA || tail == test.secondB) && check(at))
            return at;
    }
    return -1;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ZV_SCAN_AVX2 1
// The 16 places from `at` on that pass the test, as a mask of two bits per place.
__attribute__((target("avx2"))) inline unsigned Avx2Hits(
    const char16_t *data, qsizetype at, const CandidateTest &test)
{
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + at));
    const __m256i tail
        = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(data + at + test.offset));
    const __m256i firstHit
        = _mm256_or_si256(_mm256_cmpeq_epi16(head, _mm256_set1_epi16(short(test.firstA))),
            _mm256_cmpeq_epi16(head, _mm256_set1_epi16(short(test.firstB))));
    const __m256i secondHit
        = _mm256_or_si256(_mm256_cmpeq_epi16(tail, _mm256_set1_epi16(short(test.secondA))),
            _mm256_cmpeq_epi16(tail, _mm256_set1_epi16(short(test.secondB))));
    return unsigned(_mm256_movemask_epi8(_mm256_and_si256(firstHit, secondHit)));
}

// Sixteen places at a time, on processors with AVX2.
template<typename Check>
__attribute__((target("avx2"))) qsizetype ScanPairsAvx2(
    const char16_t *data, qsizetype at, qsizetype lastStart, const CandidateTest &test, Check check)
{
    const auto hits = [&](qsizetype at) { return Avx2Hits(data, at, test); };
    const auto checkHits = [&](qsizetype at, unsigned mask) -> qsizetype {
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (check(at + bit / 2))
                return at + bit / 2;
            mask &= ~(3u << bit);
        }
        return -1;
    };
    // 32 places per round while the text allows, then 16.
    for (; at + 32 <= lastStart + 1; at += 32) {
        const unsigned low = hits(at);
        const unsigned high = hits(at + 16);
        if ((low | high) == 0)
            continue;
        if (const qsizetype found = checkHits(at, low); found >= 0)
            return found;
        if (const qsizetype found = checkHits(at + 16, high); found >= 0)
            return found;
    }
    for (; at + 16 <= lastStart + 1; at += 16) {
        if (const qsizetype found = checkHits(at, hits(at)); found >= 0)
            return found;
    }
    return ScanPairsFrom(data, at, lastStart, test, check);
}

bool HaveAvx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

// The first index `at` from `from` to `lastStart` that passes `test` and `check(at)`, or -1.
template<typename Check>
qsizetype ScanPairs(const char16_t *data, qsizetype from, qsizetype lastStart,
    const CandidateTest &test, Check check)
{
#if defined(ZV_SCAN_AVX2)
    if (HaveAvx2())
        return ScanPairsAvx2(data, from, lastStart, test, check);
#endif
    return ScanPairsFrom(data, from, lastStart, test, check);
}

// Characters that stand at nearly every tag of a page.
bool IsCommonInMarkup(char16_t code)
{
    return code == u'<' || code == u'>' || code == u'/' || code == u'"' || code == u'='
        || code == u' ';
}

char16_t AsciiLower(char16_t code)
{
    return (code >= u'A' && code <= u'Z') ? char16_t(code + (u'a' - u'A')) : code;
}

char16_t AsciiUpper(char16_t code)
{
    return (code >= u'a' && code <= u'z') ? char16_t(code - (u'a' - u'A')) : code;
}

// "k" and "s" in either case, which the Kelvin sign and the long s fold to; with `dottedToo`
// "i" as well, kept out of the second character tested for safety.
bool IsFoldedIntoByOthers(char16_t code, bool dottedToo)
{
    const char16_t lower = code | 0x20;
    return lower == u'k' || lower == u's' || (dottedToo && lower == u'i');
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

// RemoveRegions for two single ASCII characters that are not letters (such as "<" and ">"),
// where ignoring case changes nothing: one pass with a plain character search.
QString RemoveCharacterRegions(const QString &text, QChar start, QChar end)
{
    const QStringView source(text);
    qsizetype found = source.indexOf(start);
    if (found < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (found >= 0) {
        const qsizetype endAt = source.indexOf(end, found + 1);
        if (endAt < 0)
            break;
        out.append(source.sliced(copied, found - copied));
        out.append(kSpace);
        copied = endAt + 1;
        found = source.indexOf(start, copied);
    }
    out.append(source.sliced(copied));
    return out;
}

// RemoveRegions for markers without a space, written over the text itself: every region is
// replaced by one space, which never makes the text longer, and the searches only read the part
// not yet written.
void RemoveRegionsInPlace(QString &text, QStringView start, QStringView end)
{
    qsizetype found = FindMarker(text, start, 0);
    if (found < 0)
        return;
    const qsizetype size = text.size();
    char16_t *data = reinterpret_cast<char16_t *>(text.data());
    const QStringView source(data, size);
    qsizetype write = 0;
    qsizetype copied = 0;
    while (found >= 0) {
        const qsizetype endAt = FindMarker(source, end, found + start.size());
        if (endAt < 0)
            break;
        std::memmove(data + write, data + copied, size_t(found - copied) * sizeof(char16_t));
        write += found - copied;
        data[write++] = u' ';
        copied = endAt + end.size();
        found = FindMarker(source, start, copied);
    }
    std::memmove(data + write, data + copied, size_t(size - copied) * sizeof(char16_t));
    text.truncate(write + size - copied);
}

// The line-break tags of HtmlToText, tried in this order at every "<".
struct BreakTag
{
    QLatin1StringView tag;
    QLatin1StringView lineBreaks;
};
constexpr BreakTag kBreakTags[] = {
    { QLatin1StringView("<br>"), QLatin1StringView("\n") },
    { QLatin1StringView("<BR>"), QLatin1StringView("\n") },
    { QLatin1StringView("<p>"), QLatin1StringView("\n\n") },
    { QLatin1StringView("</p>"), QLatin1StringView("\n\n") },
    { QLatin1StringView("<P>"), QLatin1StringView("\n\n") },
    { QLatin1StringView("</P>"), QLatin1StringView("\n\n") },
    { QLatin1StringView("</tr>"), QLatin1StringView("\n\n") },
    { QLatin1StringView("</TR>"), QLatin1StringView("\n\n") },
};

// The page with CR and LF as spaces and each line-break tag replaced by its line breaks (never
// longer than the tag), written into one new buffer.
QString BreaksAsLineFeeds(QStringView html)
{
    QString text(html.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const char16_t *in = html.utf16();
    const qsizetype size = html.size();
    qsizetype write = 0;
    for (qsizetype i = 0; i < size;) {
        const char16_t c = in[i];
        // Every line-break tag has "b", "B", "p", "P" or "/" after its "<".
        const char16_t next = i + 1 < size ? in[i + 1] : 0;
        if (c == u'<'
            && (next == u'b' || next == u'B' || next == u'p' || next == u'P' || next == u'/')) {
            const QStringView rest(in + i, size - i);
            const BreakTag *match = nullptr;
            for (const BreakTag &tag : kBreakTags) {
                if (rest.startsWith(tag.tag)) {
                    match = &tag;
                    break;
                }
            }
            if (match) {
                for (const char lineBreak : match->lineBreaks)
                    out[write++] = char16_t(lineBreak);
                i += match->tag.size();
                continue;
            }
        }
        out[write++] = (c == u'\n' || c == u'\r') ? u' ' : c;
        ++i;
    }
    text.truncate(write);
    return text;
}

// Each span from a "<" to the next ">" replaced by a space, up to a "<" without a ">" after it
// (the rest is kept), and every run of spaces collapsed into one: written over the text.
void StripTagsCollapsingSpaces(QString &text)
{
    const qsizetype size = text.size();
    char16_t *data = reinterpret_cast<char16_t *>(text.data());
    const QStringView source(data, size);
    qsizetype write = 0;
    bool tagsEnded = false;
    const auto put = [&](char16_t c) {
        if (c == u' ' && write > 0 && data[write - 1] == u' ')
            return;
        data[write++] = c;
    };
    for (qsizetype i = 0; i < size;) {
        const char16_t c = data[i];
        if (c == u'<' && !tagsEnded) {
            const qsizetype close = source.indexOf(QLatin1Char('>'), i + 1);
            if (close >= 0) {
                put(u' ');
                i = close + 1;
                continue;
            }
            tagsEnded = true;
        }
        put(c);
        ++i;
    }
    text.truncate(write);
}

// The end of HtmlToText over a text whose spaces never come in runs and which holds no CR or
// TAB: white space trimmed at both ends, the spaces beside line feeds dropped, runs of line
// feeds collapsed into one, each line feed written as CR LF.
QString LinesWithCrLf(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].isSpace())
        ++first;
    while (last > first && text[last - 1].isSpace())
        --last;
    const char16_t *in = text.utf16();
    const qsizetype lineFeeds = text.sliced(first, last - first).count(QLatin1Char('\n'));
    QString result(last - first + lineFeeds, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    qsizetype write = 0;
    bool afterLineFeed = false;
    for (qsizetype i = first; i < last; ++i) {
        const char16_t c = in[i];
        if (c == u'\n') {
            if (!afterLineFeed) {
                out[write++] = u'\r';
                out[write++] = u'\n';
                afterLineFeed = true;
            }
            continue;
        }
        if (c == u' '
            && ((i > first && in[i - 1] == u'\n') || (i + 1 < last && in[i + 1] == u'\n')))
            continue;
        out[write++] = c;
        afterLineFeed = false;
    }
    result.truncate(write);
    return result;
}

} // namespace

qsizetype FindText(QStringView text, QStringView needle, qsizetype from)
{
    if (from < 0)
        from += text.size();
    if (from < 0 || needle.size() > text.size() - from)
        return -1;
    if (needle.isEmpty())
        return from;
    if (needle.size() == 1)
        return text.indexOf(needle.front(), from);
    const qsizetype lastStart = text.size() - needle.size();
    if (from > lastStart)
        return -1;
    const char16_t *data = text.utf16();
    const char16_t *rest = needle.utf16() + 1;
    const size_t restBytes = size_t(needle.size() - 1) * sizeof(char16_t);
    const char16_t first = needle.front().unicode();
    // The second character tested: the last one that is not common in markup, so that few
    // places pass the test ("<cite>" tests "e", not ">", which ends every tag).
    qsizetype offset = needle.size() - 1;
    for (qsizetype i = needle.size() - 1; i > 0; --i) {
        if (!IsCommonInMarkup(needle[i].unicode())) {
            offset = i;
            break;
        }
    }
    const char16_t second = needle[offset].unicode();
    return ScanPairs(data, from, lastStart, { first, first, offset, second, second },
        [&](qsizetype at) { return std::memcmp(data + at + 1, rest, restBytes) == 0; });
}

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
    // Outside ASCII, and for "k" and "s" (the Kelvin sign and the long s fold to them), the
    // search of Qt does the folding.
    if (code >= 0x80 || IsFoldedIntoByOthers(code, false))
        return text.indexOf(marker, from, Qt::CaseInsensitive);

    // Candidates hold the first character in either case and, when the marker has one after
    // it, one more ASCII character: in either case for a letter other than "k", "s" and "i"
    // (which other characters fold to), exactly for others (no other character folds to them).
    // Characters common in markup are taken only when there is no other.
    qsizetype offset = 0;
    qsizetype commonOffset = 0;
    for (qsizetype i = marker.size() - 1; i > 0 && offset == 0; --i) {
        const char16_t c = marker[i].unicode();
        if (c >= 0x80 || IsFoldedIntoByOthers(c, true))
            continue;
        if (!IsCommonInMarkup(c))
            offset = i;
        else if (commonOffset == 0)
            commonOffset = i;
    }
    if (offset == 0)
        offset = commonOffset;
    const char16_t lower = AsciiLower(code);
    const char16_t upper = AsciiUpper(code);
    const char16_t second = marker[offset].unicode();
    const char16_t secondA = offset > 0 ? AsciiLower(second) : lower;
    const char16_t secondB = offset > 0 ? AsciiUpper(second) : upper;
    const QStringView rest = marker.sliced(1);
    return ScanPairs(text.utf16(), from, text.size() - marker.size(),
        { lower, upper, offset, secondA, secondB }, [&](qsizetype at) {
            return text.sliced(at + 1, rest.size()).compare(rest, Qt::CaseInsensitive) == 0;
        });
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

qsizetype DecodeEntityHead(QStringView text, qsizetype at, QString &decoded)
{
    qsizetype headEnd = at + 1;
    while (headEnd < text.size() && IsEntityCharacter(text[headEnd]))
        ++headEnd;
    decoded.resize(0);
    decoded.append(text.sliced(at, headEnd - at));
    const std::size_t after = DecodeHeadEntity(decoded, kEntitiesBeforeCleanup);
    // Only "&amp;" (index 3) leaves an "&" at the head for the entries after it.
    if (after == 4)
        DecodeHeadEntity(decoded, kEntitiesBeforeCleanup, after);
    decoded.remove(kCapitalACircumflex);
    if (decoded.startsWith(kAmpersand))
        DecodeHeadEntity(decoded, kEntitiesAfterCleanup);
    return headEnd;
}

// The table is applied as if each entry were replaced over the whole text in order. Every entity
// starts with "&" and has no other "&", and no replacement but "&amp;" yields a character that
// an entity contains, so each entity can only match at the head of a piece running from one
// original "&" to the next: the pieces are decoded one by one in a single pass.
void DecodeEntitiesInPlace(QString &text, bool lineBreaksToo)
{
    const QStringView view(text);
    if (!HoldsDecodedCharacter(view, lineBreaksToo))
        return;
    qsizetype ampersand = view.indexOf(kAmpersand);
    // Every piece shrinks or keeps its length, so the text is decoded where it lies: the part
    // still to be read always lies at or after the part written.
    const qsizetype size = text.size();
    char16_t *data = reinterpret_cast<char16_t *>(text.data());
    qsizetype write = MoveMapped(data, 0, 0, ampersand < 0 ? size : ampersand, lineBreaksToo);
    QString head;
    while (ampersand >= 0) {
        const qsizetype next = QStringView(data, size).indexOf(kAmpersand, ampersand + 1);
        const qsizetype pieceEnd = next < 0 ? size : next;
        // Only the head of the piece, "&" and the characters entities are made of, can change
        // by more than the character mapping.
        const qsizetype headEnd = DecodeEntityHead(QStringView(data, pieceEnd), ampersand, head);
        std::memcpy(data + write, head.utf16(), size_t(head.size()) * sizeof(char16_t));
        write += head.size();
        write = MoveMapped(data, write, headEnd, pieceEnd, lineBreaksToo);
        ampersand = next;
    }
    text.truncate(write);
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
    if (start.size() == 1 && end.size() == 1 && start != QLatin1StringView(" ")
        && !start.front().isLetter() && !end.front().isLetter() && start.front().unicode() < 0x80
        && end.front().unicode() < 0x80)
        return RemoveCharacterRegions(text, start.front(), end.front());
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

// One buffer, reserved once, goes through every step in place: line breaks, entities, the
// regions of scripts, comments and styles, tags with the collapse of spaces. Only the last step,
// which writes each line feed as CR LF, writes a second buffer.
QString HtmlToText(const QString &html)
{
    QString text = BreaksAsLineFeeds(html);
    DecodeEntitiesInPlace(text, false);
    RemoveRegionsInPlace(text, u"<script", u"</script>");
    RemoveRegionsInPlace(text, u"<!--", u"-->");
    RemoveRegionsInPlace(text, u"<style", u"</style>");
    // Entities are decoded and CR and LF became spaces or line breaks: no CR or TAB is left.
    StripTagsCollapsingSpaces(text);
    return LinesWithCrLf(text);
}

namespace {

// The separators of SeparatorsToSpaces: ".-+=*^:;|\\/[]{}&?!><»«,\")(¯´·" and the three
// characters above the Latin-1 range, U+201C, U+201D and U+2014.
constexpr std::array<bool, 256> kIsSeparator = [] {
    std::array<bool, 256> table {};
    for (const char c : std::string_view(".-+=*^:;|\\/[]{}&?!><,\")("))
        table[static_cast<unsigned char>(c)] = true;
    for (const char16_t c : { u'\u00BB', u'\u00AB', u'\u00AF', u'\u00B4', u'\u00B7' })
        table[c] = true;
    return table;
}();

bool IsSeparator(char16_t code)
{
    return code < 256 ? kIsSeparator[code] : (code == 0x201C || code == 0x201D || code == 0x2014);
}

} // namespace

void SeparatorsToSpaces(QStringView text, QString &out)
{
    // One pass: separators become spaces as they are written, runs of spaces are written once.
    out.resize(text.size());
    char16_t *data = reinterpret_cast<char16_t *>(out.data());
    qsizetype write = 0;
    // Every character is written; the write position moves on unless a space follows a space.
    bool afterSpace = false;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        const char16_t mapped = IsSeparator(code) ? u' ' : code;
        const bool space = mapped == u' ';
        data[write] = mapped;
        write += !(space && afterSpace);
        afterSpace = space;
    }
    qsizetype first = 0;
    while (first < write && QChar(data[first]).isSpace())
        ++first;
    while (write > first && QChar(data[write - 1]).isSpace())
        --write;
    if (first > 0)
        std::memmove(data, data + first, size_t(write - first) * sizeof(char16_t));
    out.truncate(write - first);
}

QString SeparatorsToSpaces(const QString &text)
{
    QString result;
    SeparatorsToSpaces(text, result);
    return result;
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
