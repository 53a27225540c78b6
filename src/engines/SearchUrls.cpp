#include "engines/SearchUrls.h"

#include "engines/EngineHosts.h"
#include "engines/MarketRegions.h"
#include "page/UrlUtils.h"
#include "settings/SettingsStore.h"

#include <QUrl>

namespace zv {

namespace {

constexpr int kBingMaxResults = 50;

QString Http(const QString &host)
{
    return QStringLiteral("http://") + host;
}

} // namespace

QString KeywordQueryForm(const QString &keyword)
{
    QString query = keyword;
    query.replace(QLatin1Char(' '), QLatin1Char('+'));
    return query;
}

QString EncodeQueryValue(const QString &text)
{
    QString encoded = UrlEncode(text);
    encoded.replace(QLatin1Char('&'), QStringLiteral("%26"));
    return encoded;
}

QString BuildGoogleSearchUrl(
    const QString &keyword, int resultCount, const QString &region, const CSettingsStore &settings)
{
    const QString code = EffectiveRegionCode(region);
    const MarketRegion *entry = FindMarketRegion(code);
    QString gl = entry ? entry->googleGl : code;
    if (!IsHostSafeRegionCode(gl))
        gl = QString::fromLatin1(QUrl::toPercentEncoding(gl));
    QString url = Http(GoogleHostForRegion(settings, code)) + QStringLiteral("/search?q=")
        + EncodeQueryValue(keyword)
        + QStringLiteral("&num=%1&gl=%2").arg(resultCount).arg(gl.toLower());
    if (entry && !entry->googleHl.isEmpty())
        url += QStringLiteral("&hl=") + entry->googleHl;
    return url;
}

QString BuildGoogleSearchUrl(const QString &keyword, int resultCount, const QString &region)
{
    return BuildGoogleSearchUrl(keyword, resultCount, region, AppSettings());
}

QString BuildYahooSearchUrl(
    const QString &keyword, int resultCount, const QString &region, const CSettingsStore &settings)
{
    QString url = Http(ServiceHost(settings, hostkey::Yahoo)) + QStringLiteral("/search?p=")
        + EncodeQueryValue(keyword) + QStringLiteral("&n=") + QString::number(resultCount);
    if (const MarketRegion *entry = FindMarketRegion(region))
        url += entry->yahooSuffix;
    return url;
}

QString BuildYahooSearchUrl(const QString &keyword, int resultCount, const QString &region)
{
    return BuildYahooSearchUrl(keyword, resultCount, region, AppSettings());
}

QString BuildBingSearchUrl(
    const QString &query, int resultCount, const QString &region, const CSettingsStore &settings)
{
    const int count = qMin(resultCount, kBingMaxResults);
    QString url = Http(ServiceHost(settings, hostkey::Bing)) + QStringLiteral("/search?q=")
        + EncodeQueryValue(query) + QStringLiteral("&count=") + QString::number(count)
        + QStringLiteral("&setlang=en-US&format=rss");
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
