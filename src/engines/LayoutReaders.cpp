#include "engines/LayoutReaders.h"

#include "data/EngineNames.h"
#include "engines/GoogleReaders.h"
#include "engines/PopularityReaders.h"
#include "engines/YahooBingReaders.h"
#include "page/TextUtils.h"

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

const ResultLayout kLayouts[] = {
    { kGoogle, u"heading links", kGoogleHeadingLinkMarkers, true, ReadGoogleHeadingLinks },
    { kBing, u"b_algo", kBingAlgoMarkers, false, ReadBingAlgoList },
    { kYahoo, u"result blocks", kYahooBlockMarkers, false, ReadYahooResultBlocks },
};

bool HasMarker(const ResultLayout &layout, const QString &page)
{
    for (QStringView marker : layout.markers) {
        if (FindText(page, marker) >= 0)
            return true;
    }
    return false;
}

void ReadWithOlderRules(int engine, const QString &page, SearchResults &results)
{
    results.Clear();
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
}

} // namespace

std::span<const ResultLayout> ResultLayouts()
{
    return kLayouts;
}

ResultPageReading ReadResultPage(int engine, const QString &page)
{
    ResultPageReading reading;
    ReadWithOlderRules(engine, page, reading.results);
    const bool olderFound = reading.results.Count() > 0;
    for (const ResultLayout &layout : kLayouts) {
        if (layout.engine != engine)
            continue;
        if (olderFound && !(layout.misreadByOlderRules && HasMarker(layout, page)))
            continue;
        SearchResults today;
        if (layout.read(page, today) > 0) {
            reading.results = std::move(today);
            reading.layout = layout.name.toString();
            break;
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
    if (ParseGoogleAds(page, ads) > 0)
        return int(ads.Count());
    return ReadGoogleTextAds(page, ads);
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
