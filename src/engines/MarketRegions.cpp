/*
 * Builds the market-region table once and answers questions about a region text of the form
 * "code:name". RegionCode takes the code before the colon, and the other lookups and status rules
 * build on it. FindMarketRegion returns a pointer into the function-local static list, so the
 * pointer stays valid for the whole run. RegionGalleryIndex turns that pointer into a position in
 * the list, which makes the table order the gallery order.
 */
#include "engines/MarketRegions.h"

namespace zv {

namespace {

// Arguments follow the field order of MarketRegion, because the brace initialiser fills the fields
// in that order.
MarketRegion Region(const char16_t *code, const char16_t *name, const char16_t *gl,
    const char16_t *hl, const char16_t *yahoo, const char16_t *bing)
{
    return { QString::fromUtf16(code), QString::fromUtf16(name), QString::fromUtf16(gl),
        QString::fromUtf16(hl), QString::fromUtf16(yahoo), QString::fromUtf16(bing) };
}

} // namespace

QString MarketRegion::RegionText() const
{
    return code + QLatin1Char(':') + displayName;
}

const QList<MarketRegion> &MarketRegions()
{
    // The static list is built on the first call and never changes. An empty suffix or hl value
    // means nothing is sent for that engine or parameter.
    static const QList<MarketRegion> regions = {
        Region(u"us", u"United States", u"us", u"en", u"&vc=us", u"&setmkt=en-US"),
        Region(u"uk", u"United Kingdom", u"uk", u"", u"&vc=uk", u"&setmkt=en-GB"),
        Region(u"fr", u"France", u"fr", u"fr", u"&vc=fr&vl=lang_fr&fl=1", u"&setmkt=fr-FR"),
        Region(u"de", u"Germany", u"de", u"de", u"&vc=de&vl=lang_de&fl=1", u"&setmkt=de-DE"),
        Region(u"es", u"Spain", u"es", u"es", u"&vc=es&vl=lang_es&fl=1", u"&setmkt=es-ES"),
        Region(u"it", u"Italy", u"it", u"it", u"", u"&setmkt=it-IT"),
        Region(u"ca", u"Canada", u"ca", u"", u"&vc=ca", u"&setmkt=en-CA"),
        Region(u"au", u"Australia", u"au", u"", u"&vc=au", u"&setmkt=en-AU"),
        Region(u"in", u"India", u"in", u"", u"&vc=in", u"&setmkt=en-IN"),
        Region(u"nl", u"Netherlands", u"nl", u"nl", u"", u"&setmkt=nl-NL"),
        Region(u"ie", u"Ireland", u"ie", u"", u"", u"&setmkt=en-IE"),
        Region(u"nz", u"New Zealand", u"nz", u"", u"", u"&setmkt=en-NZ"),
        Region(u"fi", u"Finland", u"fi", u"fi", u"", u"&setmkt=fi-FI"),
        Region(u"se", u"Sweden", u"se", u"sv", u"", u"&setmkt=sv-SE"),
        Region(u"is", u"Iceland", u"is", u"is", u"", u""),
        Region(u"za", u"South Africa", u"za", u"af", u"", u"&setmkt=en-ZA"),
        Region(u"no", u"Norway", u"no", u"no", u"", u"&setmkt=nb-NO"),
        Region(u"cn", u"China", u"cn", u"zh-CN", u"", u"&setmkt=zh-CN"),
        Region(u"be-nl", u"Belgium (Dutch)", u"be", u"nl", u"", u"&setmkt=nl-BE"),
        Region(u"be-fr", u"Belgium (French)", u"be", u"fr", u"", u"&setmkt=fr-BE"),
        Region(u"gr", u"Greece", u"gr", u"en", u"", u"&setmkt=el-GR"),
        Region(u"pl", u"Polish", u"pl", u"pl", u"&vc=pl&vl=lang_pl&fl=1", u""),
    };
    return regions;
}

QString RegionCode(const QString &region)
{
    // Splits at the first colon, so "be-fr:Belgium (French)" gives "be-fr".
    const qsizetype colon = region.indexOf(QLatin1Char(':'));
    return colon < 0 ? region : region.left(colon);
}

QString EffectiveRegionCode(const QString &region)
{
    const QString code = RegionCode(region);
    // "" gives "us", and "UK:United Kingdom" gives "uk".
    return code.isEmpty() ? QStringLiteral("us") : code.toLower();
}

const MarketRegion *FindMarketRegion(const QString &region)
{
    const QString code = RegionCode(region);
    if (code.isEmpty())
        return nullptr;
    for (const MarketRegion &entry : MarketRegions()) {
        // The first entry whose code matches wins. A code like "us-x" does not match "us", because
        // the whole code is compared.
        if (entry.code.compare(code, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

bool IsHostSafeRegionCode(const QString &code)
{
    // 63 characters is the longest one DNS label may be.
    if (code.isEmpty() || code.size() > 63)
        return false;
    for (const QChar c : code) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
            || (u >= u'0' && u <= u'9') || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

int RegionGalleryIndex(const QString &region)
{
    const MarketRegion *entry = FindMarketRegion(region);
    // Pointer difference into the same static list. "fr:France" gives 2, and an unknown or empty
    // region gives 0, the same index as United States.
    return entry ? int(entry - MarketRegions().constData()) : 0;
}

QString RegionStatusText(const QString &region)
{
    return EffectiveRegionCode(region).toUpper();
}

RegionChange DecideRegionChange(
    const QString &current, const QString &chosen, bool hasKeywordResults)
{
    // Compares the whole region texts, names included. "us" and "us:United States" therefore count
    // as a change, while "US:United States" and "us:United States" do not.
    if (current.compare(chosen, Qt::CaseInsensitive) == 0)
        return RegionChange::None;
    return hasKeywordResults ? RegionChange::AskFirst : RegionChange::Apply;
}

QString RegionChangeQuestion()
{
    return QStringLiteral("The project already contains data for a different market region.\n\n"
                          "Are you sure you want to change the market region?");
}

} // namespace zv
