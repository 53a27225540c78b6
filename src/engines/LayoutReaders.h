#pragma once

#include "engines/PageStatus.h"
#include "engines/ResultLists.h"

#include <QString>
#include <QStringView>

#include <span>

// Readers of the result-page layouts that came after the ones the engine readers
// (GoogleReaders.h, YahooBingReaders.h) know: Google's result containers with the heading inside
// the link, Bing's "b_algo" list, Yahoo's "res" and "algo" blocks. Each is a pure function of the
// page; titles and snippets get the same punctuation blanking as the older readers' results, and
// redirect links are unwrapped to the address they lead to.
//
// ReadResultPage keeps what the older reader gives, except where it finds nothing or the page
// carries the markers of a layout that the older rules misread (that layout is then read first,
// and the older reader only where it finds nothing).
namespace zv {

// Google, layouts after 2012: every <h3> inside a link to an outside address is a result;
// boxes whose links stay on the engine (news, images, maps, "people also ask", sitelinks
// without a heading link) are not. Clears `results`; returns the number of results.
int ReadGoogleHeadingLinks(QStringView page, SearchResults &results);
// Google advertisements of the layouts after 2012 (headings linked through the ad click, "ads-ad"
// items, text-ad blocks), in page order. Clears `ads`; returns the number of ads.
int ReadGoogleTextAds(QStringView page, AdResults &ads);
// The count of Google's "result-stats" line in any language; 0 when there is none.
int ReadGoogleResultStats(QStringView page);

// Bing, "b_algo" list items. Clears `results`; returns the number of results.
int ReadBingAlgoList(QStringView page, SearchResults &results);
// The count of Bing's "sb_count" line in any language; 0 when there is none.
int ReadBingResultCount(QStringView page);

// Yahoo, "res" and "algo" blocks of the layouts from 2013 on. Clears `results`; returns the
// number of results.
int ReadYahooResultBlocks(QStringView page, SearchResults &results);

using LayoutResultReader = int (*)(QStringView page, SearchResults &results);

// One layout of one engine: its markers (any of them present marks the layout) and its reader.
// `misreadByOlderRules`: when the markers are present the older reader's results are not
// trusted (it takes boxes or sitelinks of that layout for results) and this reader's are used.
struct ResultLayout
{
    int engine;
    QStringView name;
    std::span<const QStringView> markers;
    bool misreadByOlderRules;
    LayoutResultReader read;
};

// The older reader of the engine (kGoogle, kYahoo, kBing) alone: ParseGoogleResults,
// ParseYahooResults or ParseBingResults; nothing for another engine.
SearchResults ReadWithOlderRules(int engine, const QString &page);

// Every known layout of today, in the order they are tried.
std::span<const ResultLayout> ResultLayouts();

// What one result page gave: the results, the layout that gave them ("" for the older rules),
// and the page's status.
struct ResultPageReading
{
    SearchResults results;
    QString layout;
    PageStatus status = PageStatus::Unknown;
};

// Reads a result page of the engine (kGoogle, kYahoo, kBing): a layout the older rules misread
// where its markers stand, otherwise the older reader, and the layouts of today where it finds
// nothing; then classifies the page.
ResultPageReading ReadResultPage(int engine, const QString &page);

// Whether the page is a captcha or a consent wall of any engine: a page a person must get past
// before the engine shows results.
bool IsCaptchaOrConsentWall(const QString &page);

// Google advertisements: on a page with the ad lists of today (quoted "tads", "tadsb" and "mbEnd"
// ids, "ads-ad" items, text-ad blocks) the reader of those lists where it finds any; otherwise
// the older ad reader.
int ReadResultPageAds(const QString &page, AdResults &ads);

// Bing's ad list: every "sb_add" block of the "b_ad" items (top and bottom), its heading link
// unwrapped to the landing address. Clears `ads`; returns the number of ads.
int ReadBingAds(QStringView page, AdResults &ads);
// Yahoo's lists of sponsored links ("spns", "searchCenterTopAds" ...), without Yahoo's
// promotions of its own services. Clears `ads`; returns the number of ads.
int ReadYahooAds(QStringView page, AdResults &ads);
// The ads of a result page of the engine (kGoogle, kYahoo, kBing): ReadResultPageAds for Google,
// ReadYahooAds and ReadBingAds for the others. Clears `ads`; returns the number of ads.
int ReadEngineAds(int engine, const QString &page, AdResults &ads);

// The result count a Google or Bing page states: the older count forms, then today's
// "result-stats" / "sb_count" lines.
int ReadStatedResultCount(int engine, const QString &page);

} // namespace zv
