/*
 * Builds the request URLs of the Google, Yahoo and Bing keyword searches from a keyword, a result
 * count, a region and a result offset. Hosts come from the settings, and region parameters come
 * from the market-region table. BuildSearchUrl dispatches by engine, and the overloads without
 * settings use AppSettings(). Offsets are 0-based on input, and each engine gets its own paging
 * parameter.
 */
#include "engines/SearchUrls.h"

#include "data/EngineNames.h"
#include "engines/EngineHosts.h"
#include "engines/MarketRegions.h"
#include "page/UrlUtils.h"
#include "settings/SettingsStore.h"

#include <QUrl>

namespace zv {

namespace {

QString Http(const QString &host)
{
    return QStringLiteral("http://") + host;
}

} // namespace

QString KeywordQueryForm(const QString &keyword)
{
    QString query = keyword;
    // Only blanks become "+", so "red shoes" gives "red+shoes".
    query.replace(QLatin1Char(' '), QLatin1Char('+'));
    return query;
}

QString EncodeQueryValue(const QString &text)
{
    QString encoded = UrlEncode(text);
    // This runs after UrlEncode, so the "%26" written here never passes through the encoder.
    encoded.replace(QLatin1Char('&'), QStringLiteral("%26"));
    return encoded;
}

int EngineResultDepth(int engine, int depth)
{
    // With depth 80, Bing reads 50 while Google and Yahoo read 80.
    return engine == kBing ? qMin(depth, kBingMaxResults) : depth;
}

QString BuildSearchUrl(int engine, const QString &keyword, int resultCount, const QString &region,
    const CSettingsStore &settings, int offset)
{
    switch (engine) {
    case kGoogle:
        return BuildGoogleSearchUrl(keyword, resultCount, region, settings, offset);
    case kYahoo:
        return BuildYahooSearchUrl(keyword, resultCount, region, settings, offset);
    case kBing:
        return BuildBingSearchUrl(keyword, resultCount, region, settings, offset);
    default:
        return {};
    }
}

QString BrowserSearchUrl(
    int engine, const QString &keyword, const QString &region, const CSettingsStore &settings)
{
    constexpr int kBrowserResultCount = 100;
    QString url
        = BuildSearchUrl(engine, KeywordQueryForm(keyword), kBrowserResultCount, region, settings);
    // The browser should open Bing's HTML page, so the feed switch that BuildBingSearchUrl adds is
    // removed again.
    if (engine == kBing)
        url.remove(QStringLiteral("&format=rss"));
    return url;
}

QString BuildGoogleSearchUrl(const QString &keyword, int resultCount, const QString &region,
    const CSettingsStore &settings, int offset)
{
    const QString code = EffectiveRegionCode(region);
    const MarketRegion *entry = FindMarketRegion(code);
    // gl comes from the region table when the code is listed, otherwise from the code itself. It
    // is percent-encoded unless IsHostSafeRegionCode accepts it.
    QString gl = entry ? entry->googleGl : code;
    if (!IsHostSafeRegionCode(gl))
        gl = QString::fromLatin1(QUrl::toPercentEncoding(gl));
    QString url = Http(GoogleHostForRegion(settings, code)) + QStringLiteral("/search?q=")
        + EncodeQueryValue(keyword) + QStringLiteral("&num=%1").arg(resultCount);
    // Google's start is the 0-based offset, while Yahoo's b and Bing's first are 1-based. Offset
    // 10 gives start=10, b=11 and first=11.
    if (offset > 0)
        url += QStringLiteral("&start=%1").arg(offset);
    // gl is always sent lowercased; hl is sent only for a table entry that has one.
    url += QStringLiteral("&gl=") + gl.toLower();
    if (entry && !entry->googleHl.isEmpty())
        url += QStringLiteral("&hl=") + entry->googleHl;
    return url;
}

QString BuildGoogleSearchUrl(const QString &keyword, int resultCount, const QString &region)
{
    return BuildGoogleSearchUrl(keyword, resultCount, region, AppSettings());
}

QString BuildYahooSearchUrl(const QString &keyword, int resultCount, const QString &region,
    const CSettingsStore &settings, int offset)
{
    QString url = Http(ServiceHost(settings, hostkey::Yahoo)) + QStringLiteral("/search?p=")
        + EncodeQueryValue(keyword) + QStringLiteral("&n=") + QString::number(resultCount);
    if (offset > 0)
        url += QStringLiteral("&b=") + QString::number(offset + 1);
    // Unlike Google, the region is looked up as given, without EffectiveRegionCode, and an
    // unlisted region adds no parameter.
    if (const MarketRegion *entry = FindMarketRegion(region))
        url += entry->yahooSuffix;
    return url;
}

QString BuildYahooSearchUrl(const QString &keyword, int resultCount, const QString &region)
{
    return BuildYahooSearchUrl(keyword, resultCount, region, AppSettings());
}

QString BuildBingSearchUrl(const QString &query, int resultCount, const QString &region,
    const CSettingsStore &settings, int offset)
{
    // The count is capped here too, so a direct call cannot ask for more than 50 results.
    const int count = qMin(resultCount, kBingMaxResults);
    QString url = Http(ServiceHost(settings, hostkey::Bing)) + QStringLiteral("/search?q=")
        + EncodeQueryValue(query) + QStringLiteral("&count=") + QString::number(count);
    if (offset > 0)
        url += QStringLiteral("&first=") + QString::number(offset + 1);
    // format=rss selects the feed form, which ParseBingResults reads before the HTML.
    url += QStringLiteral("&setlang=en-US&format=rss");
    if (const MarketRegion *entry = FindMarketRegion(region))
        url += entry->bingSuffix;
    url += QStringLiteral("&showResults=1");
    return url;
}

QString BuildBingSearchUrl(const QString &query, int resultCount, const QString &region)
{
    return BuildBingSearchUrl(query, resultCount, region, AppSettings());
}

} // namespace zv
