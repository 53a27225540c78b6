// Bing's ad list and Yahoo's ad lists of the layouts from 2013 on.
#include "engines/LayoutReaders.h"

#include "data/EngineNames.h"
#include "engines/MarkupPieces.h"
#include "engines/ReaderText.h"
#include "page/TextUtils.h"
#include "page/UrlUtils.h"

#include <QByteArray>
#include <QUrl>
#include <QUrlQuery>

namespace zv {

namespace {

using namespace Qt::StringLiterals;

// How much text one ad may hold: a bound that keeps every search linear in the page.
constexpr qsizetype kAdWindow = 8000;

// The address behind an engine's ad click ("r.msn.com/?ld=...&u=<address>",
// "bing.com/aclk?ld=...&u=<base64 of the address>"): its "u" parameter, percent-encoded or in
// base64 (with or without the "a1" in front). Empty when it is none.
QString AdClickParameter(const QString &href)
{
    const QString value = QUrlQuery(QUrl(href).query(QUrl::FullyEncoded))
                              .queryItemValue(u"u"_s, QUrl::FullyDecoded);
    if (value.startsWith(u"http"_s))
        return value;
    const QStringView encoded = value.startsWith(u"a1"_s) ? QStringView(value).sliced(2) : value;
    const auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    const QString address = QString::fromUtf8(*decoded);
    return address.startsWith(u"http"_s) ? address : QString();
}

// Whether the address stays on the engine's own hosts (its click counters and searches).
bool IsEngineHost(const QString &url)
{
    const QString host = GetUrlHost(url).toLower();
    for (QStringView own : { u"bing.com", u"msn.com", u"yahoo.com", u"yahoo.net" }) {
        if (host == own || host.endsWith(u'.' + own.toString()))
            return true;
    }
    return false;
}

// The landing address of an ad link: the engines' redirect forms unwrapped, the ad click's "u"
// parameter, the link itself when it leads outside the engine; else the display address.
QString AdLanding(const QString &href, const QString &display)
{
    const QString link = DecodeEntities(href, false).trimmed();
    QString landing = markup::UnwrapResultLink(link);
    if (!landing.isEmpty() && !IsEngineHost(landing))
        return landing;
    landing = AdClickParameter(link);
    if (!landing.isEmpty())
        return landing;
    if (display.isEmpty())
        return {};
    return display.startsWith(u"http"_s) ? display : u"http://"_s + display;
}

// One ad of a block: the heading's link and text, the display address of its first `cite` (or of
// the element after `displayMarker`), its text from `textMarker` (or its longest text run).
struct AdMarkup
{
    QStringView headingOpen;
    QStringView headingClose;
    QStringView displayMarker; // tried when the block has no <cite>
    QStringView textMarker;
    QStringView textClose;
};

void ReadAdBlock(QStringView block, const AdMarkup &markup, AdResults &ads)
{
    const qsizetype heading = FindText(block, markup.headingOpen);
    if (heading < 0)
        return;
    const qsizetype headingEnd = FindText(block, markup.headingClose, heading);
    if (headingEnd < 0)
        return;
    const QStringView headingHtml = block.sliced(heading, headingEnd - heading);
    const qsizetype anchor = FindText(headingHtml, u"<a ");
    if (anchor < 0)
        return;
    const QString href = markup::AttributeValue(markup::TagAt(headingHtml, anchor), u"href");
    const QString title = markup::VisibleText(headingHtml);
    if (title.isEmpty())
        return;

    const QStringView rest = block.sliced(headingEnd);
    QString display = markup::ElementText(rest, u"<cite", u"</cite>");
    if (display.isEmpty() && !markup.displayMarker.isEmpty())
        display = markup::ElementText(rest, markup.displayMarker, u"</");
    display.remove(u' ');
    const QString landing = AdLanding(href, display);
    if (landing.isEmpty())
        return;
    if (display.isEmpty())
        display = GetUrlHost(landing);

    QString text = markup::ElementText(rest, markup.textMarker, markup.textClose);
    if (text.isEmpty())
        text = markup::LongestTextRun(rest);
    ads.Append(display, landing, title, text);
}

// The ads of the blocks that `nextBlock(from)` finds (the start of the next block at or after
// `from`, or -1); a block ends where the next starts, at most kAdWindow on.
template<typename NextBlock>
void ReadAdBlocks(QStringView page, const AdMarkup &markup, AdResults &ads, NextBlock nextBlock)
{
    qsizetype start = nextBlock(0);
    while (start >= 0) {
        const qsizetype next = nextBlock(start + 1);
        const qsizetype end = std::min(next < 0 ? page.size() : next, start + kAdWindow);
        ReadAdBlock(page.sliced(start, end - start), markup, ads);
        start = next;
    }
}

// The start of the tag that holds the text at `at`: the "<" before it with no ">" between, at
// most kTagWindow back; -1 when `at` stands outside a tag.
constexpr qsizetype kTagWindow = 400;

qsizetype TagStartBefore(QStringView page, qsizetype at)
{
    const qsizetype windowStart = std::max<qsizetype>(0, at - kTagWindow);
    const QStringView window = page.sliced(windowStart, at - windowStart);
    const qsizetype open = window.lastIndexOf(u'<');
    if (open < 0 || window.indexOf(u'>', open) >= 0)
        return -1;
    return windowStart + open;
}

// The start of the next tag at or after `from` that holds `marker`, or -1.
qsizetype NextTagWith(QStringView page, QStringView marker, qsizetype from)
{
    qsizetype at = from;
    while ((at = FindText(page, marker, at)) >= 0) {
        const qsizetype tag = TagStartBefore(page, at);
        if (tag >= from)
            return tag;
        at += marker.size();
    }
    return -1;
}

// Yahoo's lists of sponsored links: the list's tag holds one of these.
constexpr QStringView kYahooAdListMarkers[] = {
    u"class=\"spns",
    u"searchCenterTopAds",
    u"searchCenterBottomAds",
    u"searchRightTopAds",
    u"searchRightBottomAds",
};

// The start of the next Yahoo ad list at or after `from`, or -1.
qsizetype NextYahooAdList(QStringView page, qsizetype from)
{
    qsizetype first = -1;
    for (QStringView marker : kYahooAdListMarkers) {
        const qsizetype at = NextTagWith(page, marker, from);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    return first;
}

} // namespace

int ReadBingAds(QStringView page, AdResults &ads)
{
    ads.Clear();
    // Each ad of the list ("b_ad" items, top and bottom) is an "sb_add" block.
    static constexpr AdMarkup markup { u"<h2", u"</h2>", {}, u"<p", u"</p>" };
    ReadAdBlocks(page, markup, ads,
        [page](qsizetype from) { return NextTagWith(page, u"class=\"sb_add", from); });
    return int(ads.Count());
}

int ReadYahooAds(QStringView page, AdResults &ads)
{
    ads.Clear();
    static constexpr AdMarkup markup { u"<h3", u"</h3>", u"class=\"eca", u"class=\"abs", u"</p>" };
    qsizetype list = NextYahooAdList(page, 0);
    while (list >= 0) {
        const qsizetype close = reader::IndexOfEarliest(page.sliced(list), { u"</ul>", u"</ol>" });
        const qsizetype listEnd
            = std::min(close < 0 ? page.size() : list + close, list + 10 * kAdWindow);
        const QStringView items = page.sliced(list, listEnd - list);
        // The items of the list, except Yahoo's promotions of its own services ("rais").
        ReadAdBlocks(items, markup, ads, [items](qsizetype from) {
            for (qsizetype item = FindText(items, u"<li", from); item >= 0;
                 item = FindText(items, u"<li", item + 1)) {
                const QStringView tag = markup::TagAt(items, item);
                const bool listItem = tag.size() > 3 && (tag.at(3) == u' ' || tag.at(3) == u'>');
                if (listItem && FindText(tag, u"rais") < 0)
                    return item;
            }
            return qsizetype(-1);
        });
        list = NextYahooAdList(page, listEnd);
    }
    return int(ads.Count());
}

int ReadEngineAds(int engine, const QString &page, AdResults &ads)
{
    switch (engine) {
    case kGoogle:
        return ReadResultPageAds(page, ads);
    case kYahoo:
        return ReadYahooAds(page, ads);
    case kBing:
        return ReadBingAds(page, ads);
    default:
        ads.Clear();
        return 0;
    }
}

} // namespace zv
