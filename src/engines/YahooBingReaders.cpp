/*
 * Reads the organic results of Yahoo and Bing result pages into SearchResults. Yahoo is scanned
 * from its results heading, one list item at a time, and each item is split into title, snippet
 * and a span holding the URL. Bing first tries the feed form, reading link, title and description
 * per item. It falls back to scanning the HTML result list when the feed gives nothing. The HTML
 * readers clean their fields through AppendCleaned, while the feed reader appends Between's
 * decoded text unchanged.
 */
#include "engines/YahooBingReaders.h"

#include "engines/ReaderText.h"
#include "page/TextUtils.h"

namespace zv {

using namespace reader;

namespace {

constexpr auto kAnyCase = Qt::CaseInsensitive;

// The same as QStringView::indexOf ignoring case, for the positions the readers pass (never
// negative).
qsizetype FindAny(QStringView text, QStringView marker, qsizetype from = 0)
{
    return FindMarker(text, marker, from);
}

// Tags blanked, entities decoded, trimmed; the URL without blanks and with a scheme; title and
// snippet with punctuation blanked.
void AppendCleaned(QStringView url, QStringView title, QStringView snippet, SearchResults &results)
{
    QString cleanUrl = Decode(TagBlank(url)).trimmed();
    // Every blank is removed, not only those at the ends, before WithScheme adds a missing scheme.
    cleanUrl.remove(QLatin1Char(' '));
    results.Append(WithScheme(cleanUrl), Punctuation(Decode(TagBlank(title)).trimmed()),
        Punctuation(Decode(TagBlank(snippet)).trimmed()));
}

int ReadBingFeed(const QString &page, SearchResults &results)
{
    static const QString item = QStringLiteral("<item>");
    static const QString itemEnd = QStringLiteral("</item>");
    static const QString title = QStringLiteral("<title>");
    static const QString titleEnd = QStringLiteral("</title>");
    static const QString description = QStringLiteral("<description>");
    static const QString descriptionEnd = QStringLiteral("</description>");
    static const QString link = QStringLiteral("<link>");
    static const QString linkEnd = QStringLiteral("</link>");

    QStringList items;
    AllTextsBetween(page, item, itemEnd, items);
    // Every item counts, even one without a link or title; its missing fields are appended empty.
    for (const QString &text : std::as_const(items))
        results.Append(Between(text, link, linkEnd), Between(text, title, titleEnd),
            Between(text, description, descriptionEnd));
    return int(items.size());
}

int ReadBingHtml(const QString &page, SearchResults &results)
{
    const QStringView text(page);
    if (text.isEmpty())
        return 0;
    // The list opening is tried from the most to the least exact form. Searching then starts at
    // the list, so any "<h3>" before it is skipped.
    qsizetype list = FindAny(text, u"<ul class=\"sb_results\">");
    if (list < 0)
        list = FindAny(text, u"<ul class=\"sb_results\"");
    if (list < 0)
        list = FindAny(text, u"class=\"sb_results\"");
    if (list < 0)
        return 0;
    qsizetype pos = FindAny(text, u"<h3>", list);
    if (pos < 0)
        return 0;

    constexpr QStringView itemMarker = u"<li><h3>";
    constexpr QStringView tileMarker = u"<div class=\"sb_tlst\"><h3>";
    MarkerCursor items(text, itemMarker, kAnyCase);
    MarkerCursor tiles(text, tileMarker, kAnyCase);
    int count = 0;
    while (pos < text.size()) {
        // Each item ends where the next one starts. The tile marker is tried only when no further
        // "<li><h3>" exists, and the last item runs to the end of the page.
        qsizetype next = items.Next(pos);
        qsizetype markerSize = itemMarker.size();
        if (next < 0) {
            next = tiles.Next(pos);
            markerSize = tileMarker.size();
        }
        const QStringView item = text.mid(pos, (next < 0 ? text.size() : next) - pos);
        // pos skips the whole marker, so later items start just after their "<h3>". The first item
        // starts at its own "<h3>" tag, which stays in its title.
        pos = next < 0 ? text.size() : next + markerSize;

        const qsizetype titleEnd = FindAny(item, u"</h3>");
        if (titleEnd < 0)
            continue;
        const QStringView title = item.left(titleEnd);
        // The 5 here and the 7 below are the lengths of "</h3>" and "</cite>".
        QStringView rest = item.mid(titleEnd + 5);

        QStringView url;
        const qsizetype citeEnd = FindAny(rest, u"</cite>");
        if (citeEnd >= 0) {
            const qsizetype cite = FindAny(rest, u"<cite>");
            if (cite >= 0) {
                const qsizetype urlEnd = FindAny(rest, u"</cite>", cite);
                // The URL keeps its "<cite>" tag for AppendCleaned to blank. With no closing tag
                // after it, the URL runs to the end of rest.
                url = rest.mid(cite, urlEnd < 0 ? -1 : urlEnd - cite);
            }
            rest = rest.mid(citeEnd + 7);
        }
        QString snippet;
        const qsizetype paragraphEnd = FindAny(rest, u"</p>");
        if (paragraphEnd >= 0) {
            snippet = rest.left(paragraphEnd).toString();
            snippet.remove(QStringLiteral("Translate this page"), kAnyCase);
        }
        // The item is counted even when its URL or snippet is empty.
        AppendCleaned(url, title, snippet, results);
        ++count;
    }
    return count;
}

} // namespace

int ParseYahooResults(const QString &page, SearchResults &results)
{
    const QStringView text(page);
    if (text.isEmpty())
        return 0;
    qsizetype pos = FindAny(text, u"<h2>Web Results</h2>");
    if (pos < 0)
        pos = FindAny(text, u"<h2>Search Results</h2>");
    if (pos < 0)
        return 0;

    MarkerCursor itemsWithId(text, u"<li id=", kAnyCase);
    MarkerCursor resultItems(text, u"<li><div class=\"res\">", kAnyCase);
    int count = 0;
    while (pos < text.size()) {
        // Items with an id come first; "<li><div class=\"res\">" is used only once no "<li id="
        // remains after pos.
        qsizetype start = itemsWithId.Next(pos);
        if (start < 0)
            start = resultItems.Next(pos);
        if (start < 0)
            break;
        const qsizetype end = FindAny(text, u"</li>", start);
        if (end < 0)
            break;
        const QStringView item = text.mid(start, end - start);
        // pos moves past "</li>" (5 characters), so the next search begins after this item.
        pos = end + 5;

        const qsizetype titleEnd = FindAny(item, u"</div>");
        if (titleEnd < 0)
            continue;
        const QStringView title = item.left(titleEnd);
        QStringView rest = item.mid(titleEnd + 6);
        QStringView snippet;
        const qsizetype snippetEnd = FindAny(rest, u"</div>");
        if (snippetEnd >= 0) {
            snippet = rest.left(snippetEnd);
            rest = rest.mid(snippetEnd + 6);
        }
        // The URL is the first span after the snippet, opening tag included. An item without a
        // closed span is skipped and not counted.
        const qsizetype span = FindAny(rest, u"<span");
        const qsizetype spanEnd = span < 0 ? -1 : FindAny(rest, u"</span>", span);
        if (spanEnd < 0)
            continue;
        AppendCleaned(rest.mid(span, spanEnd - span), title, snippet, results);
        ++count;
    }
    return count;
}

int ParseBingResults(const QString &page, SearchResults &results)
{
    // The HTML is read only when the feed gave no item. Neither reader clears `results` before
    // appending.
    const int fromFeed = ReadBingFeed(page, results);
    if (fromFeed > 0)
        return fromFeed;
    return ReadBingHtml(page, results);
}

} // namespace zv
