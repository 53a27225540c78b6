#pragma once

#include <QList>
#include <QString>

// Market regions: the region table, the region code rules and the region-change rule.
//
// A project keeps its region as one text, the code, a colon and the display name
// ("us:United States"). The code decides the Google country host and the country and language
// parameters of the three keyword queries.
namespace zv {

struct MarketRegion
{
    QString code; // "us", "be-fr" ...
    QString displayName; // "United States"
    QString googleGl; // the gl parameter ("be" for both Belgian regions)
    QString googleHl; // the hl parameter, empty when the region sends none
    QString yahooSuffix; // appended to the Yahoo query, may be empty
    QString bingSuffix; // appended to the Bing query, may be empty

    // "us:United States"
    QString RegionText() const;
};

// The 22 regions in the order of the region gallery.
const QList<MarketRegion> &MarketRegions();

// The code of a region text: the text before the first ":" (the whole text without one).
// Empty for an empty text.
QString RegionCode(const QString &region);

// RegionCode with an empty code taken as "us", in lower case.
QString EffectiveRegionCode(const QString &region);

// The table entry of the region's code (compared without regard to case), or nullptr for a code
// outside the table.
const MarketRegion *FindMarketRegion(const QString &region);

// True when the code may stand in a host name: ASCII letters, digits and "-", 1 to 63 characters.
bool IsHostSafeRegionCode(const QString &code);

// Index of the region in the gallery: the entry with the region's code, 0 when the region is
// empty or outside the table.
int RegionGalleryIndex(const QString &region);

// The region pane of the status bar: the region code in capital letters ("US" for an empty one).
QString RegionStatusText(const QString &region);

// What choosing `chosen` in the region gallery does to a project whose region is `current`.
enum class RegionChange {
    None, // the same region (ignoring case): nothing changes
    Apply, // store the new region and mark the project modified
    AskFirst // the project holds keyword results: apply only when the user answers Yes
};

RegionChange DecideRegionChange(
    const QString &current, const QString &chosen, bool hasKeywordResults);

// The question asked before a region change of a project that holds keyword results.
QString RegionChangeQuestion();

} // namespace zv
