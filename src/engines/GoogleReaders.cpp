/*
 * Reads Google result pages, given as HTML text, from the older layouts into organic results,
 * advertisements and a result count, by plain text search for fixed markers rather than by parsing
 * the markup. ParseGoogleResults picks the first result heading marker the page holds and cuts the
 * page at each occurrence into blocks for ReadResultBlock, falling back to ReadOlderLayout when
 * none is present. ParseGoogleAds works the same way with a table of AdMarker entries and ScanAds,
 * falling back to the older top and side ad readers. ParseGoogleResultCount tries six text
 * patterns in turn over one shared view that each matched pattern narrows.
 */
#include "engines/GoogleReaders.h"

#include "engines/NumberText.h"
#include "engines/ReaderText.h"
#include "page/TextUtils.h"
#include "page/UrlUtils.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace zv {

using namespace reader;

namespace {

// Removes "," and "." and reads the leading digits.
int NumberWithoutSeparators(const QString &text)
{
    // For example "1.234" becomes "1234" and gives 1234.
    return LeadingDigitsToInt(WithoutCharacters(text, u",."));
}

// ---------------------------------------------------------------------------------------------
// Result count

constexpr QStringView kAboutPhrases[] = {
    u"of about <b>",
    u"von ungefähr <b>",
    u"sur un total d'environ <b>",
    u"de aproximadamente <b>",
    u"su circa <b>",
    u"van circa <b>",
    u"af um það bil <b>",
    u"av ungefär <b>",
    u"noin <b>",
    u"van omtrent <b>",
    u"av ca. <b>",
    u"க்கான ஏறக்குறைய <b>",
    u"लगभग <b>",
    u"约有<b>",
};

// The first of kAboutPhrases, in the order of the list, that the text holds, and the index of
// its first occurrence; -1 when none. Every phrase ends with "<b>", so one scan over the "<b>" of
// the text finds the first occurrence of each.
struct PhraseHit
{
    // -1 means no phrase was found, and then phrase is empty.
    qsizetype index = -1;
    QStringView phrase;
};

constexpr QStringView kBold = u"<b>";
// Checked at compile time because FirstAboutPhrase only tests the phrases that end at a "<b>" of
// the text; a phrase without that ending would never be found.
static_assert(
    std::all_of(std::begin(kAboutPhrases), std::end(kAboutPhrases), [](QStringView phrase) {
        return phrase.size() >= 3 && phrase[phrase.size() - 3] == u'<'
            && phrase[phrase.size() - 2] == u'b' && phrase[phrase.size() - 1] == u'>';
    }));

PhraseHit FirstAboutPhrase(QStringView text)
{
    // first[k] holds the start of the earliest occurrence of phrase k, or -1 while it is unseen.
    std::array<qsizetype, std::size(kAboutPhrases)> first;
    first.fill(-1);
    // Each "<b>" is visited once, front to back, so the first start stored for a phrase is its
    // earliest one.
    for (qsizetype at = FindText(text, kBold); at >= 0; at = FindText(text, kBold, at + 1)) {
        const qsizetype end = at + kBold.size();
        for (std::size_t k = 0; k < first.size(); ++k) {
            const QStringView phrase = kAboutPhrases[k];
            // The size test keeps the slice from starting before the text. Example: in "of about
            // <b>5</b>" the "<b>" is at 9, so end is 12, the phrase "of about <b>" has 12
            // characters, the slice (0, 12) matches and first[0] becomes 0.
            if (first[k] < 0 && end >= phrase.size()
                && text.sliced(end - phrase.size(), phrase.size()) == phrase)
                first[k] = end - phrase.size();
        }
    }
    // The choice follows list order, not page order: a later list entry seen earlier in the page
    // loses to an earlier entry seen anywhere.
    for (std::size_t k = 0; k < first.size(); ++k) {
        if (first[k] >= 0)
            return { first[k], kAboutPhrases[k] };
    }
    return {};
}

// Removed from the lowercased statistics line before its digits are read, e.g. "about 1,230
// results" leaves " 1,230 ", which gives 1230.
constexpr QStringView kResultStatsWords[] = {
    u"about",
    u"results",
    u"search",
    u"ungefähr",
    u"ergebnisse",
};

// The text up to "</b>" with line breaks, separators and blanks removed; false without "</b>".
bool BoldNumber(QStringView work, int *count)
{
    const qsizetype end = FindText(work, u"</b>");
    if (end < 0)
        return false;
    *count = LeadingDigitsToInt(WithoutCharacters(work.left(end), u"\n\r,. "));
    // True even when no digits precede "</b>": the caller then returns that count and tries no
    // later pattern.
    return true;
}

// ---------------------------------------------------------------------------------------------
// Organic results

constexpr QStringView kTranslationPhrases[] = {
    u"Diese Seite übersetzen",
    u"Traduire cette page",
    u"Traduzca esta página",
    u"Traduci questa pagina",
    u"Vertaal deze pagina",
    u"Översätt den här sidan",
    u"Käännä tämä sivu",
    u"Oversett denne siden",
};

// Any number of quotes is removed at each end, e.g. "\"\"a\"" gives "a"; text made only of quotes
// gives an empty string.
QString WithoutQuotesAtEnds(QString text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u'"')
        ++start;
    while (end > start && text.at(end - 1) == u'"')
        --end;
    return text.mid(start, end - start);
}

QString ResultUrl(QStringView block)
{
    const qsizetype href = FindText(block, u"href=");
    if (href < 0)
        return QStringLiteral("-");
    QStringView rest = block.mid(href + 5);
    while (rest.startsWith(u'"'))
        rest = rest.mid(1);
    const qsizetype cut = IndexOfEarliest(rest, { u" ", u">", u"&amp;", u"\"" });
    if (cut < 0)
        return QStringLiteral("-");
    QString url = rest.left(cut).toString();
    static const QString redirect = QStringLiteral("/url?q=");
    Replace(url, redirect, QString());
    return WithoutQuotesAtEnds(Decode(url).trimmed());
}

// The snippet of the span of class "st": line breaks kept as line feeds.
QString StSpanSnippet(QStringView block)
{
    const qsizetype start = FindText(block, u"<span class=\"st\"");
    if (start < 0)
        return {};
    const qsizetype end = FindText(block, u"</span>", start);
    // Without a closing "</span>" the rest of the block is taken.
    QString text = Decode(block.mid(start, end < 0 ? -1 : end - start));
    // Line breaks become line feeds before tags are blanked, else the breaks would be lost as
    // blanks.
    BreaksToLineFeeds(text);
    text = TagBlank(text).trimmed();
    SpacedLineEndsToBlanks(text);
    return text;
}

// Called only when the block holds "<cite>", so cite is never -1 here and the "+ 6" steps over
// that tag.
QString UrlFromCite(QStringView block)
{
    const qsizetype cite = FindText(block, u"<cite>");
    const qsizetype start = cite + 6;
    const qsizetype end = FindText(block, u"</cite>", start);
    QStringView text = block.mid(start, end < 0 ? -1 : end - start);
    // Only the text up to the first blank is kept as the address.
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0)
        text = text.left(blank);
    QString url = Decode(TagBlank(text)).trimmed();
    url.remove(QLatin1Char(' '));
    if (!url.startsWith(u"http"))
        url.prepend(QStringLiteral("http://"));
    return url;
}

void ReadResultBlock(QStringView block, SearchResults &results)
{
    QString url = ResultUrl(block);
    QString title = QStringLiteral("-");
    QString snippet = QStringLiteral("-");

    // The block starts just after the result heading marker, so its first '>' closes the link's
    // opening tag and the title text follows it.
    const qsizetype firstGt = block.indexOf(u'>');
    if (firstGt >= 0) {
        const QStringView source = block.mid(firstGt + 1);
        const qsizetype anchorEnd = FindText(source, u"</a>");
        if (anchorEnd >= 0) {
            // The snippet is the text between the end of the link and the next "<cite>", or the
            // rest of the block.
            const qsizetype cite = FindText(source, u"<cite>", anchorEnd);
            snippet = Decode(TagBlank(source.mid(anchorEnd, cite < 0 ? -1 : cite - anchorEnd)))
                          .trimmed();
            SpacedLineEndsToBlanks(snippet);
            if (snippet.isEmpty())
                snippet = StSpanSnippet(block);
            title = source.left(anchorEnd).toString();
        }
        // Without a "</a>" the title stays "-", which is still decoded and trimmed.
        title = Decode(TagBlank(title)).trimmed();
    }
    title = Punctuation(title);
    snippet = Punctuation(snippet);
    // Each phrase of the list is tested in turn against the snippet as left by the earlier ones.
    for (const QStringView phrase : kTranslationPhrases) {
        if (snippet.startsWith(phrase))
            snippet = snippet.mid(phrase.size()).trimmed();
    }

    if (!url.startsWith(u"http") && FindText(block, u"<cite>") >= 0)
        url = UrlFromCite(block);
    if (!url.startsWith(u"http")) {
        const qsizetype scheme = FindText(url, u"http://");
        if (scheme >= 0) {
            url = url.mid(scheme);
            const qsizetype amp = url.indexOf(QLatin1Char('&'));
            if (amp >= 0)
                url.truncate(amp);
        }
    }
    if (url.startsWith(u"http"))
        results.Append(url, title, snippet);
}

// Each block runs from a "<p><a href=\"/url?" to the next "</p>"; the address is the green text
// before " - ", the title the text from "<p>" to "</a>", and the snippet the text from "</a>" to
// "<br>".
void ReadOlderLayout(const QString &page, SearchResults &results)
{
    static const QString fontGreen = QStringLiteral("<font color=\"green\">");
    static const QString dash = QStringLiteral(" - ");
    static const QString paragraph = QStringLiteral("<p>");
    static const QString anchorEnd = QStringLiteral("</a>");
    static const QString lineBreak = QStringLiteral("<br>");
    constexpr QStringView marker = u"<p><a href=\"/url?";
    const QStringView text(page);

    qsizetype pos = FindText(text, marker);
    while (pos >= 0) {
        const qsizetype close = FindText(text, u"</p>", pos + marker.size());
        const qsizetype end = close < 0 ? text.size() : close + 4;
        const QStringView block = text.mid(pos, end - pos);

        QString url = Decode(TagBlank(Between(block, fontGreen, dash))).trimmed();
        SpacedLineEndsToBlanks(url);
        const QString title
            = Punctuation(Decode(TagBlank(Between(block, paragraph, anchorEnd))).trimmed());
        const QString snippet
            = Punctuation(Decode(TagBlank(Between(block, anchorEnd, lineBreak))).trimmed());
        // A block adds a result only when all three fields are non-empty.
        if (!url.isEmpty() && !title.isEmpty() && !snippet.isEmpty())
            results.Append(url, title, snippet);

        // A block without a closing "</p>" runs to the end of the page and is the last one read.
        if (close < 0)
            break;
        pos = FindText(text, marker, end);
    }
}

// ---------------------------------------------------------------------------------------------
// Advertisements

enum class AdTextRule {
    AfterCite, // "<a id=pa", "<li class=ta": from "</cite>" to "</div>" or "<h3>", wrapped
    AfterTitle // the others: from "</a>" to "<cite>", else the span of class "ac"
};

// One way to find ads: the text that opens each ad block, where the block begins, how its text is
// read, and an optional further marker that ScanAds scans after it.
struct AdMarker
{
    QStringView text;
    bool blockAfterMarker; // the block runs from after the marker (not from the marker itself)
    AdTextRule textRule;
    const AdMarker *restartWith; // scanned again over the whole page when this one is exhausted
};

// Decoded, line breaks as line feeds, tags blanked, trimmed.
QString AdTextPiece(QStringView piece)
{
    QString text = Decode(piece);
    BreaksToLineFeeds(text);
    return TagBlank(text).trimmed();
}

QString AdLandingUrl(QStringView block)
{
    for (const QStringView marker :
        { QStringView(u"&amp;lp="), QStringView(u"&amp;adurl="), QStringView(u"&amp;q=") }) {
        const qsizetype index = FindText(block, marker);
        if (index < 0)
            continue;
        const QStringView rest = block.mid(index + marker.size());
        const qsizetype quoteBlank = FindText(rest, u"\" ");
        const qsizetype gt = rest.indexOf(u'>');
        qsizetype end = -1;
        if (quoteBlank >= 0 && (gt < 0 || quoteBlank < gt))
            end = quoteBlank;
        else
            end = IndexOfEarliest(rest, { u"&amp;source=", u"\">" });
        return UrlDecode(Decode(rest.left(end < 0 ? rest.size() : end))).trimmed();
    }
    return QStringLiteral("-");
}

// Gives "-" when the cite element is missing or unclosed; all blanks of the shown address are
// removed.
QString AdDisplayUrl(QStringView block)
{
    const qsizetype start = FindText(block, u"<cite>");
    if (start < 0)
        return QStringLiteral("-");
    const qsizetype end = FindText(block, u"</cite>", start);
    if (end < 0)
        return QStringLiteral("-");
    QString url = UrlDecode(Decode(TagBlank(block.mid(start, end - start))));
    url.remove(QLatin1Char(' '));
    return url.trimmed();
}

// The text of the first link, from its "<a" to "</a>", with its tags blanked.
QString AdTitle(QStringView block)
{
    const qsizetype start = FindText(block, u"<a");
    if (start < 0)
        return QStringLiteral("-");
    const qsizetype end = FindText(block, u"</a>", start);
    if (end < 0)
        return QStringLiteral("-");
    return Decode(TagBlank(block.mid(start, end - start))).trimmed();
}

QString AdText(QStringView block, AdTextRule rule)
{
    // AfterCite ads read from "</cite>" to the earliest "</div>" or "<h3>", and the text is
    // wrapped to two lines by WrapAdLine.
    if (rule == AdTextRule::AfterCite) {
        const qsizetype start = FindText(block, u"</cite>");
        if (start < 0)
            return QStringLiteral("-");
        const QStringView rest = block.mid(start);
        const qsizetype end = IndexOfEarliest(rest, { u"</div>", u"<h3>" });
        return WrapAdLine(AdTextPiece(rest.left(end < 0 ? rest.size() : end)));
    }
    const qsizetype start = FindText(block, u"</a>");
    if (start < 0)
        return QStringLiteral("-");
    const qsizetype cite = FindText(block, u"<cite>", start);
    QString text = AdTextPiece(block.mid(start, cite < 0 ? -1 : cite - start));
    // When nothing lies between the link and the cite, the span of class "ac" gives the text, or
    // the result stays empty.
    if (text.isEmpty()) {
        const qsizetype span = FindText(block, u"<span class=\"ac\"");
        if (span >= 0) {
            const qsizetype spanEnd = FindText(block, u"</span>", span);
            text = AdTextPiece(block.mid(span, spanEnd < 0 ? -1 : spanEnd - span));
        }
    }
    return text;
}

void ReadAdBlock(QStringView block, AdTextRule rule, AdResults &ads)
{
    // Each block adds one ad, even when every field is "-" or empty.
    ads.Append(AdDisplayUrl(block), AdLandingUrl(block), AdTitle(block), AdText(block, rule));
}

void ScanAds(QStringView page, const AdMarker &marker, AdResults &ads)
{
    // Each marker of the chain scans the whole page again, so the ads of "<a id=pa" are followed
    // by those of "<a id=an" in the same list.
    for (const AdMarker *current = &marker; current; current = current->restartWith) {
        const QStringView text = current->text;
        qsizetype pos = FindText(page, text);
        while (pos >= 0) {
            qsizetype start = pos;
            qsizetype next = -1;
            // When the block starts after the marker, the next occurrence is looked for from
            // there; otherwise the search resumes after the marker's tag closes, so the current
            // occurrence is not found again.
            if (current->blockAfterMarker) {
                start = pos + text.size();
                next = FindText(page, text, start);
            } else {
                const qsizetype gt = page.indexOf(u'>', pos);
                next = gt < 0 ? -1 : FindText(page, text, gt + 1);
            }
            // A block ends at the next occurrence of its marker, or at the end of the page for the
            // last one.
            const qsizetype end = next < 0 ? page.size() : next;
            ReadAdBlock(page.mid(start, end - start), current->textRule, ads);
            pos = next;
        }
    }
}

// Top ads of the older layout: the anchors from "<a id=pa1" to the next "</div>".
void ReadOlderTopAds(QStringView page, AdResults &ads)
{
    static const QString green = QStringLiteral("color=\"green\">");
    static const QString fontEnd = QStringLiteral("</font>");
    static const QString adurl = QStringLiteral("&amp;adurl=");
    static const QString quoteBlank = QStringLiteral("\" ");
    static const QString lineBreak = QStringLiteral("<br>");
    static const QString lineFeed = QStringLiteral("\n");

    // The id may appear quoted or unquoted.
    qsizetype start = FindText(page, u"<a id=\"pa1\"");
    if (start < 0)
        start = FindText(page, u"<a id=pa1");
    if (start < 0)
        return;
    // The section ends at the first "</div>" after the first top ad, or at the end of the page.
    const qsizetype end = FindText(page, u"</div>", start);
    const QStringView section = page.mid(start, end < 0 ? -1 : end - start);

    qsizetype pos = 0;
    while (pos < section.size()) {
        // Searching from pos + 1 skips the anchor that opens the current piece, so each piece runs
        // from one "<a " to the next.
        const qsizetype next = FindText(section, u"<a ", pos + 1);
        const QStringView piece = section.mid(pos, next < 0 ? -1 : next - pos);
        pos = next < 0 ? section.size() : next;

        const qsizetype anchorEnd = FindText(piece, u"</a>");
        // Pieces without a closing "</a>" add no ad.
        if (anchorEnd < 0)
            continue;
        const QString display = Decode(TagBlank(Between(piece, green, fontEnd)));
        const QString landing = Decode(TagBlank(Between(piece, adurl, quoteBlank)));
        const QString title = Decode(TagBlank(piece.left(anchorEnd))).trimmed();
        QString text;
        const qsizetype font = FindText(piece, u"</font>");
        if (font >= 0) {
            // The text after "</font>" (7 characters) is the ad's copy, its "<br>" turned into
            // line feeds before the tags are blanked.
            QString after = piece.mid(font + 7).toString();
            Replace(after, lineBreak, lineFeed);
            text = WrapAdLine(Decode(TagBlank(after)).trimmed());
        }
        ads.Append(display, landing, title, text);
    }
}

// Side ads of the older layout: the pieces between "<br><br>" after "Sponsored Links".
void ReadOlderSideAds(QStringView page, AdResults &ads)
{
    static const QString fontGreen = QStringLiteral("<font color=\"green\">");
    static const QString fontEnd = QStringLiteral("</font>");
    static const QString adurl = QStringLiteral("&amp;adurl=");
    static const QString quote = QStringLiteral("\"");
    static const QString anchorEnd = QStringLiteral("</a>");
    static const QString lineBreak = QStringLiteral("<br>");
    static const QString lineFeed = QStringLiteral("\n");
    constexpr QStringView heading = u"Sponsored Links";
    constexpr QStringView separator = u"<br><br>";

    const qsizetype found = FindText(page, heading);
    if (found < 0)
        return;
    const qsizetype start = found + heading.size();
    const qsizetype second = FindText(page, heading, start);
    // The section lies between the first "Sponsored Links" and a second one, or the end of the
    // page.
    const QStringView section = page.mid(start, second < 0 ? -1 : second - start);

    qsizetype pos = 0;
    while (pos <= section.size()) {
        const qsizetype next = FindText(section, separator, pos);
        const QStringView piece = section.mid(pos, next < 0 ? -1 : next - pos);
        // Setting pos past the end after the last separator makes the loop read the final piece
        // once and then stop; a piece that starts a separator is skipped as empty.
        pos = next < 0 ? section.size() + 1 : next + separator.size();

        const qsizetype titleEnd = FindText(piece, anchorEnd);
        if (titleEnd < 0)
            continue;
        const QString display = Decode(TagBlank(Between(piece, fontGreen, fontEnd)));
        const QString landing = Decode(TagBlank(Between(piece, adurl, quote)));
        // The copy is the text between the end of the title link and the green display address.
        QString text = Between(piece, anchorEnd, fontGreen);
        Replace(text, lineBreak, lineFeed);
        text = Decode(TagBlank(text)).trimmed();
        const QString title = Decode(TagBlank(piece.left(titleEnd))).trimmed();
        ads.Append(display, landing, title, text);
    }
}

} // namespace

// The patterns are tried in order and the first that yields a number wins. A pattern that finds
// its marker but gives no number still narrows work for the patterns after it.
int ParseGoogleResultCount(const QString &page)
{
    QStringView work(page);

    // 1. "... <b>1,234</b> results (<b>0.2</b> seconds)"
    constexpr QStringView resultsTime = u"</b> results (<b>";
    qsizetype index = FindText(work, resultsTime);
    if (index >= 0) {
        // The number is the text after the last '>' before the marker. Example: "<b>1,234</b>
        // results (<b>" leaves "...<b>1,234", so "1,234" is read, giving 1234.
        work = work.left(index);
        const qsizetype gt = work.lastIndexOf(u'>');
        if (gt >= 0)
            return NumberWithoutSeparators(TagBlank(work.mid(gt + 1)).trimmed());
    }

    // 2. "<div>About 1,230 results"
    constexpr QStringView about = u"<div>About ";
    index = FindText(work, about);
    if (index >= 0) {
        work = work.mid(index + about.size());
        // "results" must start within 19 characters after "About "; the 26-character window leaves
        // room for its 7 letters. Example: "<div>About 1,230 results" leaves "1,230 results",
        // "results" is at 6, and "1,230" gives 1230.
        const qsizetype results = FindText(work.left(19 + 7), u"results");
        if (results >= 0 && results <= 19)
            return NumberWithoutSeparators(TagBlank(work.left(results)).trimmed());
    }

    // 3. The result statistics line.
    constexpr QStringView stats = u"<div id=resultStats>";
    constexpr QStringView statsQuoted = u"<div id=\"resultStats\">";
    index = FindText(work, stats);
    qsizetype markerSize = stats.size();
    if (index < 0) {
        index = FindText(work, statsQuoted);
        markerSize = statsQuoted.size();
    }
    if (index >= 0) {
        work = work.mid(index + markerSize);
        const qsizetype end = FindText(work, u"</div>");
        if (end >= 0) {
            // Lowercased so that the removed words also match "About" or "Results".
            QString text = TagBlank(work.left(end)).toLower();
            for (const QStringView word : kResultStatsWords)
                text.remove(word.toString());
            return NumberWithoutSeparators(text.trimmed());
        }
    }

    // 4. "of about <b>1,234</b>" and its translations.
    const PhraseHit aboutPhrase = FirstAboutPhrase(work);
    const bool phraseFound = aboutPhrase.index >= 0;
    if (phraseFound) {
        work = work.mid(aboutPhrase.index + aboutPhrase.phrase.size());
        int count = 0;
        if (BoldNumber(work, &count))
            return count;
    }

    // 5. "... 1,234 linking to"
    if (!phraseFound) {
        index = FindText(work, u" linking to");
        if (index >= 0) {
            work = work.left(index).trimmed();
            // The last word before " linking to" is the count, e.g. "of 1,234 linking to" gives
            // 1234.
            const qsizetype blank = work.lastIndexOf(u' ');
            if (blank >= 0)
                return NumberWithoutSeparators(TagBlank(work.mid(blank + 1)).trimmed());
        }
    }

    // 6. "<b>1</b> - <b>10</b>": the last rank shown.
    constexpr QStringView firstRank = u"<b>1</b> - <b>";
    // Example: "<b>1</b> - <b>10</b>" leaves "10</b>", which gives 10.
    index = FindText(work, firstRank);
    if (index >= 0) {
        work = work.mid(index + firstRank.size());
        int count = 0;
        if (BoldNumber(work, &count))
            return count;
    }
    return 0;
}

int ParseGoogleResults(const QString &page, SearchResults &results)
{
    results.Clear();
    const QStringView text(page);
    QStringView marker;
    // Only the first marker that the page holds is used, tried in this order.
    for (const QStringView candidate : { QStringView(u"<h2 class=r>"),
             QStringView(u"<h3 class=\"r\">"), QStringView(u"<h3 class=r>") }) {
        if (FindText(text, candidate) >= 0) {
            marker = candidate;
            break;
        }
    }
    if (marker.isEmpty()) {
        ReadOlderLayout(page, results);
        return int(results.Count());
    }

    qsizetype pos = FindText(text, marker);
    while (pos >= 0) {
        // Each block starts after a marker and runs to the next one, or to the end of the page.
        const qsizetype start = pos + marker.size();
        const qsizetype next = FindText(text, marker, start);
        ReadResultBlock(text.mid(start, (next < 0 ? text.size() : next) - start), results);
        pos = next;
    }
    return int(results.Count());
}

int ParseGoogleAds(const QString &page, AdResults &ads)
{
    // Static, so the restartWith pointers into h3Ads and anAds stay valid across calls; the array
    // holds copies of them, so pages with only those markers are read too.
    static const AdMarker h3Ads { u"<li><h3>", false, AdTextRule::AfterTitle, nullptr };
    static const AdMarker anAds { u"<a id=an", false, AdTextRule::AfterTitle, nullptr };
    static const AdMarker markers[] = {
        { u"<h2 class=\"r\">", true, AdTextRule::AfterTitle, nullptr },
        { u"<a id=pa", false, AdTextRule::AfterCite, &anAds },
        anAds,
        { u"<li class=ta", false, AdTextRule::AfterCite, &h3Ads },
        h3Ads,
    };

    ads.Clear();
    const QStringView text(page);
    // The first marker, in array order, that the page holds decides the whole scan; any later
    // marker is read only through its restartWith chain.
    for (const AdMarker &marker : markers) {
        if (FindText(text, marker.text) >= 0) {
            ScanAds(text, marker, ads);
            return int(ads.Count());
        }
    }
    // When no marker is present, the top ads come before the side ads in the list.
    ReadOlderTopAds(text, ads);
    ReadOlderSideAds(text, ads);
    return int(ads.Count());
}

// The text is broken at most once. When character 35 is a letter or digit, the break moves to the
// last blank in the first 35 characters if that blank is at index 25 or more, and the blank starts
// the second line. Example: 40 characters with a blank at 30 and a letter at 34 give 30
// characters, a line feed, then " " and the other 9.
QString WrapAdLine(const QString &text)
{
    constexpr qsizetype kLineLength = 35;
    if (text.size() <= kLineLength)
        return text;
    qsizetype split = kLineLength;
    if (text.at(kLineLength - 1).isLetterOrNumber()) {
        const qsizetype blank = QStringView(text).left(kLineLength).lastIndexOf(u' ');
        if (blank >= 25)
            split = blank;
    }
    return text.left(split) + QLatin1Char('\n') + text.mid(split);
}

} // namespace zv
