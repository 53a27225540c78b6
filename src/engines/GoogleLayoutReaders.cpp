// Google's layouts after 2012: result containers whose heading sits inside the result link.
#include "engines/LayoutReaders.h"
#include "engines/MarkupPieces.h"
#include "engines/ReaderText.h"
#include "page/TextUtils.h"
#include "page/UrlUtils.h"

#include <vector>

namespace zv {

namespace {

using namespace Qt::StringLiterals;

// How far back from a heading its link may start, and how much text after a result may hold
// its snippet: bounds that keep every search linear in the page.
constexpr qsizetype kAnchorWindow = 4000;
constexpr qsizetype kSnippetWindow = 20000;
constexpr qsizetype kAdWindow = 8000;

// Elements that hold a result's snippet in the layouts since 2013, tried in this order.
constexpr QStringView kSnippetMarkers[] = {
    u"class=\"st\"",
    u"class=\"VwiC3b",
    u"class=\"aCOpRe",
    u"class=\"IsZvec",
    u"data-content-feature=\"1\"",
    u"class=\"BNeawe s3v9rd",
};

// Paths on the engine's own hosts that lead to other searches or boxes, never to a result.
constexpr QStringView kEnginePaths[] = {
    u"/search",
    u"/imgres",
    u"/url",
    u"/aclk",
    u"/maps",
    u"/webhp",
    u"/preferences",
    u"/setprefs",
    u"/advanced_search",
};

// The kinds of advertisement lists, tried in this order; the first kind that gives an ad is read.
enum class AdItems {
    AdsAdList, // 2016 on: "ads-ad" list items
    TextAdBlocks, // 2020 on: blocks marked "data-text-ad"
    HeadingAdLinks, // 2013 to 2015: a heading whose link goes through the engine's ad click
};
constexpr AdItems kAdItemKinds[]
    = { AdItems::AdsAdList, AdItems::TextAdBlocks, AdItems::HeadingAdLinks };

// Elements that hold an ad's text, tried in this order.
constexpr QStringView kAdTextMarkers[] = { u"class=\"ac\"", u"class=\"ads-creative" };

constexpr QStringView kStatsMarkers[] = { u"id=\"result-stats\"", u"id=\"resultStats\"" };

bool IsEngineLink(const QString &url)
{
    // Most result links never name the engine: they need no host taken apart.
    if (FindMarker(url, u"google.") < 0)
        return false;
    const QString host = GetUrlHost(url).toLower();
    if (!host.startsWith(u"google."_s) && !host.contains(u".google."_s))
        return false;
    const qsizetype pathStart = url.indexOf(u'/', url.indexOf(u"//"_s) + 2);
    if (pathStart < 0)
        return false;
    const QStringView path = QStringView(url).sliced(pathStart);
    for (QStringView enginePath : kEnginePaths) {
        if (path.startsWith(enginePath))
            return true;
    }
    return false;
}

struct HeadingLink
{
    qsizetype anchorStart;
    qsizetype afterLink; // just after the link's "</a>" (or the heading's end)
    QString url;
    QString title;
};

// Every <h3> that stands inside a link, in page order (links to the engine itself included,
// with an empty url).
std::vector<HeadingLink> FindHeadingLinks(QStringView page)
{
    std::vector<HeadingLink> links;
    qsizetype cursor = 0;
    qsizetype lastAnchorEnd = 0;
    while (true) {
        const qsizetype heading = FindText(page, u"<h3", cursor);
        if (heading < 0)
            break;
        const qsizetype headingEnd = FindText(page, u"</h3>", heading);
        if (headingEnd < 0)
            break;
        cursor = headingEnd + 5;
        const qsizetype windowStart = std::max(lastAnchorEnd, heading - kAnchorWindow);
        const QStringView window = page.sliced(windowStart, heading - windowStart);
        // The nearest link start before the heading, with no link end after it.
        const qsizetype anchor = window.lastIndexOf(u"<a ");
        if (anchor < 0 || FindText(window, u"</a>", anchor + 1) >= 0)
            continue;
        HeadingLink link;
        link.anchorStart = windowStart + anchor;
        const QStringView tag = markup::TagAt(page, link.anchorStart);
        link.url = markup::UnwrapResultLink(markup::AttributeValue(tag, u"href"));
        if (IsEngineLink(link.url))
            link.url.clear();
        link.title
            = reader::Punctuation(markup::VisibleText(page.sliced(heading, headingEnd - heading)));
        const qsizetype close = FindText(page, u"</a>", cursor);
        link.afterLink = close >= 0 && close - cursor < kAnchorWindow ? close + 4 : cursor;
        lastAnchorEnd = link.afterLink;
        cursor = std::max(cursor, link.afterLink);
        links.push_back(std::move(link));
    }
    return links;
}

QString SnippetOf(QStringView region)
{
    for (QStringView marker : kSnippetMarkers) {
        const QString text = markup::ElementText(region, marker, u"</div>");
        if (!text.isEmpty())
            return text;
    }
    return markup::LongestTextRun(region);
}

// Whether a link goes through the engine's ad click ("/aclk?", ".../pagead/aclk?").
bool IsAdClickLink(QStringView href)
{
    return FindText(href, u"aclk") >= 0;
}

// The start of the next heading at or after `from` whose first link is an ad click, or -1. Each
// heading is looked at once: the search goes on after its end.
qsizetype NextHeadingAdLink(QStringView page, qsizetype from)
{
    while ((from = FindText(page, u"<h3", from)) >= 0) {
        const qsizetype end = FindText(page, u"</h3>", from);
        if (end < 0)
            return -1;
        const QStringView heading = page.sliced(from, end - from);
        // Most headings name no ad click at all: their link is not taken apart.
        const qsizetype anchor = IsAdClickLink(heading) ? FindText(heading, u"<a ") : -1;
        if (anchor >= 0
            && IsAdClickLink(markup::AttributeValue(markup::TagAt(heading, anchor), u"href")))
            return from;
        from = end;
    }
    return -1;
}

// The start of the next ad item of the kind at or after `from`, or -1.
qsizetype NextAdItem(QStringView page, AdItems kind, qsizetype from)
{
    switch (kind) {
    case AdItems::AdsAdList:
        return FindText(page, u"<li class=\"ads-ad\"", from);
    case AdItems::TextAdBlocks:
        return FindText(page, u"data-text-ad", from);
    case AdItems::HeadingAdLinks:
        // A page without any ad click has no heading linked through one.
        return from == 0 && !IsAdClickLink(page) ? -1 : NextHeadingAdLink(page, from);
    }
    return -1;
}

// The visible text of an ad's text element, its line breaks kept as line feeds.
QString AdCopy(QStringView html)
{
    QStringList lines;
    qsizetype start = 0;
    while (start <= html.size()) {
        const qsizetype lineBreak = FindText(html, u"<br", start);
        const qsizetype end = lineBreak < 0 ? html.size() : lineBreak;
        const QString line = markup::VisibleText(html.sliced(start, end - start));
        if (!line.isEmpty())
            lines.append(line);
        if (lineBreak < 0)
            break;
        const qsizetype close = html.indexOf(u'>', lineBreak);
        if (close < 0)
            break;
        start = close + 1;
    }
    return lines.join(u'\n');
}

// The ad's text: the first of its text elements that holds any, else its longest text run.
QString AdTextAfterTitle(QStringView rest)
{
    for (QStringView marker : kAdTextMarkers) {
        const qsizetype at = FindText(rest, marker);
        if (at < 0)
            continue;
        const qsizetype tagEnd = rest.indexOf(u'>', at);
        if (tagEnd < 0)
            continue;
        const qsizetype end
            = reader::IndexOfEarliest(rest.sliced(tagEnd), { u"</span>", u"</div>" });
        const QString text
            = AdCopy(rest.sliced(tagEnd + 1, end < 0 ? rest.size() - tagEnd - 1 : end - 1));
        if (!text.isEmpty())
            return text;
    }
    return markup::LongestTextRun(rest);
}

} // namespace

int ReadGoogleHeadingLinks(QStringView page, SearchResults &results)
{
    results.Clear();
    const std::vector<HeadingLink> links = FindHeadingLinks(page);
    for (size_t i = 0; i < links.size(); ++i) {
        const HeadingLink &link = links[i];
        if (link.url.isEmpty())
            continue;
        qsizetype regionEnd = i + 1 < links.size() ? links[i + 1].anchorStart : page.size();
        regionEnd = std::min(regionEnd, link.afterLink + kSnippetWindow);
        const qsizetype regionStart = std::min(link.afterLink, regionEnd);
        const QString snippet = SnippetOf(page.sliced(regionStart, regionEnd - regionStart));
        results.Append(link.url, link.title, reader::Punctuation(snippet));
    }
    return int(results.Count());
}

int ReadGoogleTextAds(QStringView page, AdResults &ads)
{
    ads.Clear();
    for (const AdItems kind : kAdItemKinds) {
        qsizetype start = NextAdItem(page, kind, 0);
        while (start >= 0) {
            const qsizetype next = NextAdItem(page, kind, start + 1);
            const qsizetype end = std::min(next < 0 ? page.size() : next, start + kAdWindow);
            const QStringView block = page.sliced(start, end - start);
            start = next;

            const qsizetype anchor = FindText(block, u"<a ");
            if (anchor < 0)
                continue;
            const QStringView tag = markup::TagAt(block, anchor);
            QString landing = markup::AttributeValue(tag, u"data-pcu");
            if (!landing.isEmpty())
                landing = markup::UnwrapResultLink(landing.section(u',', 0, 0));
            if (landing.isEmpty())
                landing = markup::UnwrapResultLink(markup::AttributeValue(tag, u"href"));
            if (landing.isEmpty())
                continue;

            qsizetype titleStart = FindText(block, u"<h3");
            qsizetype titleEnd = titleStart >= 0 ? FindText(block, u"</h3>", titleStart) : -1;
            if (titleEnd < 0) {
                titleStart = FindText(block, u"role=\"heading\"");
                titleEnd = titleStart >= 0 ? FindText(block, u"</div>", titleStart) : -1;
            }
            if (titleStart >= 0 && block.at(titleStart) != u'<') {
                titleStart = block.indexOf(u'>', titleStart);
                titleStart = titleStart < 0 ? -1 : titleStart + 1;
            }
            if (titleEnd < 0 || titleStart < 0)
                continue;
            const QString title
                = markup::VisibleText(block.sliced(titleStart, titleEnd - titleStart));

            QString display;
            const qsizetype cite = FindText(block, u"<cite");
            const qsizetype citeEnd = cite >= 0 ? FindText(block, u"</cite>", cite) : -1;
            if (citeEnd >= 0)
                display = markup::VisibleText(block.sliced(cite, citeEnd - cite));
            if (display.isEmpty())
                display = GetUrlHost(landing);
            display.remove(u' ');

            const QString text = AdTextAfterTitle(block.sliced(titleEnd));
            ads.Append(display, landing, title, text);
        }
        if (ads.Count() > 0)
            break;
    }
    return int(ads.Count());
}

int ReadGoogleResultStats(QStringView page)
{
    for (QStringView marker : kStatsMarkers) {
        const qsizetype at = FindText(page, marker);
        if (at < 0)
            continue;
        const qsizetype tagEnd = page.indexOf(u'>', at);
        if (tagEnd < 0)
            return 0;
        qsizetype end = FindText(page, u"</div>", tagEnd);
        if (end < 0)
            end = page.size();
        QStringView line = page.sliced(tagEnd + 1, end - tagEnd - 1);
        // The time the search took follows in its own element.
        const qsizetype time = FindText(line, u"<nobr>");
        if (time >= 0)
            line = line.first(time);
        return markup::LargestGroupedNumber(markup::VisibleText(line));
    }
    return 0;
}

} // namespace zv
