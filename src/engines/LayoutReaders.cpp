#include "engines/LayoutReaders.h"

#include "data/EngineNames.h"
#include "engines/GoogleReaders.h"
#include "engines/PopularityReaders.h"
#include "engines/YahooBingReaders.h"
#include "page/TextUtils.h"

#include <array>
#include <iterator>

namespace zv {

namespace {

// Markers of each layout of today. Those of a layout the older rules misread must never occur
// in the pages those rules read right (the older layouts up to 2015).
constexpr QStringView kGoogleHeadingLinkMarkers[] = {
    u"class=\"LC20lb",
    u"class=\"yuRUbf\"",
    u"id=\"result-stats\"",
    u"class=\"kCrYT\"",
};
constexpr QStringView kBingAlgoMarkers[] = { u"<li class=\"b_algo" };
constexpr QStringView kYahooBlockMarkers[] = { u"<div class=\"res\"", u"class=\"dd algo" };

// Markers of Google's ad lists after 2012: the quoted ids of the top and bottom ("tads",
// "tadsb") and side ("mbEnd") lists, the "ads-ad" items and the text-ad blocks; the pages up to
// 2012 write their ids without quotes.
constexpr QStringView kGoogleTextAdMarkers[] = {
    u"id=\"tads",
    u"id=\"mbEnd\"",
    u"<li class=\"ads-ad\"",
    u"data-text-ad",
};

const ResultLayout kLayouts[] = {
    { kGoogle, u"heading links", kGoogleHeadingLinkMarkers, true, ReadGoogleHeadingLinks },
    { kBing, u"b_algo", kBingAlgoMarkers, false, ReadBingAlgoList },
    { kYahoo, u"result blocks", kYahooBlockMarkers, false, ReadYahooResultBlocks },
};

bool HasAnyMarker(std::span<const QStringView> markers, const QString &page)
{
    for (QStringView marker : markers) {
        if (FindText(page, marker) >= 0)
            return true;
    }
    return false;
}

bool HasMarker(const ResultLayout &layout, const QString &page)
{
    return HasAnyMarker(layout.markers, page);
}

} // namespace

SearchResults ReadWithOlderRules(int engine, const QString &page)
{
    SearchResults results;
    switch (engine) {
    case kGoogle:
        ParseGoogleResults(page, results);
        break;
    case kYahoo:
        ParseYahooResults(page, results);
        break;
    case kBing:
        ParseBingResults(page, results);
        break;
    default:
        break;
    }
    return results;
}

std::span<const ResultLayout> ResultLayouts()
{
    return kLayouts;
}

ResultPageReading ReadResultPage(int engine, const QString &page)
{
    ResultPageReading reading;
    // Layouts the older rules misread are read first where their markers stand: their results
    // win over the older reader's, whose pass over the page would be wasted.
    std::array<bool, std::size(kLayouts)> tried {};
    const auto readLayout = [&](size_t index) {
        tried[index] = true;
        SearchResults today;
        if (kLayouts[index].read(page, today) <= 0)
            return false;
        reading.results = std::move(today);
        reading.layout = kLayouts[index].name.toString();
        return true;
    };
    bool found = false;
    for (size_t i = 0; i < std::size(kLayouts) && !found; ++i) {
        const ResultLayout &layout = kLayouts[i];
        if (layout.engine == engine && layout.misreadByOlderRules && HasMarker(layout, page))
            found = readLayout(i);
    }
    if (!found) {
        reading.results = ReadWithOlderRules(engine, page);
        // Where the older rules find nothing, the other layouts of today are tried in order.
        for (size_t i = 0; i < std::size(kLayouts) && reading.results.Count() == 0; ++i) {
            if (kLayouts[i].engine == engine && !tried[i])
                readLayout(i);
        }
    }
    reading.status = ClassifyResultPage(engine, page, int(reading.results.Count()));
    return reading;
}

bool IsCaptchaOrConsentWall(const QString &page)
{
    for (int engine = 0; engine < kEngineCount; ++engine) {
        const PageStatus status = ReadResultPage(engine, page).status;
        if (status == PageStatus::Captcha || status == PageStatus::Consent)
            return true;
    }
    return false;
}

int ReadResultPageAds(const QString &page, AdResults &ads)
{
    // Where the ad lists of today stand, the older ad reader would take only some of them (the
    // side column of the pages of 2013 to 2015, whose top ads it does not know). Without their
    // markers the readers of today's lists find nothing.
    if (HasAnyMarker(kGoogleTextAdMarkers, page) && ReadGoogleTextAds(page, ads) > 0)
        return int(ads.Count());
    return ParseGoogleAds(page, ads);
}

int ReadStatedResultCount(int engine, const QString &page)
{
    if (engine == kGoogle) {
        const int count = ParseGoogleResultCount(page);
        return count > 0 ? count : ReadGoogleResultStats(page);
    }
    if (engine == kBing) {
        const int count = ParseBingLinkCount(page);
        return count > 0 ? count : ReadBingResultCount(page);
    }
    return 0;
}

} // namespace zv
