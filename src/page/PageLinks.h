#pragma once

#include <QString>
#include <QStringList>

// The page analyzer's link side: the links of a page and the page-links table of a URL.
namespace zv {

class CGenericTableData;

// The anchor shown for a link around an image, and for a frame of a frame set.
inline constexpr QLatin1StringView kImageAnchor { "IMG" };
inline constexpr QLatin1StringView kFrameAnchor { "[Frame]" };

// The links of a page in page order: `targets` as written in the page, `anchors` the visible
// text ("IMG" or "IMG [ alt ]" for an image link). A page without "<a ... href=" links gives
// its frames, each with the anchor "[Frame]". Returns the number of links; both lists always
// have that size.
int ExtractLinks(const QString &html, QStringList &anchors, QStringList &targets);

// Rebuilds `linksTable` ("Anchor", "URL", "Full URL", "Checked?") for the page of `url` in the
// site-analyzer table (its "URL" and "HTML" columns). "Checked?" is "Y" for a link to a page
// of the table, "U" for a link that points back to the page itself (javascript:, mailto:, "#"
// ...), "E [reason]" when the linked page's "Error" holds two words or more, "N" for a link
// outside the table ("P" when it is an advertisement), each followed by " [Ext]" for a link to
// another site. False, with the table emptied, when the URL has no row.
bool AnalyzePageLinks(
    const QString &url, const CGenericTableData &siteTable, CGenericTableData &linksTable);

} // namespace zv
