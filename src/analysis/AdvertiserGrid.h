#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The rows of the advertisers grid: each advertisement of the current keyword with its title and
// text as formatted markup, its URLs, and where its host also ranks among each engine's organic
// results, summed up by a status mark. The grid widget draws what these rows say.
namespace zv {

class CSearchResultTableData;

// Images of the grid's icon strip: the engines (also the header icons of the rank columns), the
// status column's header and the three status marks.
enum AdGridImage : int {
    kImageGoogle = 0,
    kImageYahoo = 1,
    kImageStatusHeader = 5,
    kImageStatusOtherTop10 = 7, // ranks in the first ten of Yahoo or Bing
    kImageStatusGoogleTop10 = 8, // ranks in the first ten of Google
    kImageStatusFurtherDown = 9, // ranks further down in some engine
    kImageBing = 10,
    kImageNone = -1
};

// The value of a rank cell whose engine does not list the advertiser; shown as "-".
constexpr int kAdNoRank = 255;

// The status mark for the indexes (0-based, -1 when absent) of the advertiser's host in the
// Google, Yahoo and Bing results.
int AdStatusImage(int googleIndex, int yahooIndex, int bingIndex);
// The rank cell's value: index + 1, or kAdNoRank when the index is negative.
int AdRankValue(int index);
// The rank cell's text: the number, or "-" for kAdNoRank.
QString AdRankText(int value);
// What the status mark means, for screen readers and tooltips.
QString AdStatusMeaning(int image);

// The formatted "Title and Text" cell: the title in bold, a line break and the text. Line feeds
// become line breaks; "&", "<" and ">" of the texts are written as entities.
QString AdTitleMarkup(const QString &title, const QString &text);

struct AdGridRow
{
    int number = 0; // 1-based
    QString title; // the four texts are cut to 255 characters when longer than 256
    QString snippet;
    QString displayUrl;
    QString landingUrl;
    QString titleTooltip; // title, LF, snippet
    QString titleMarkup; // from the whole texts
    int statusImage = kImageNone;
    std::array<int, 3> ranks { kAdNoRank, kAdNoRank, kAdNoRank }; // Google, Yahoo, Bing
};

// One row per row of the advertisement table, in table order.
QList<AdGridRow> BuildAdGridRows(const CSearchResultTableData &results);

// The clipboard text of the ad titles (or, with `titles` false, the ad texts) of "Title and
// Text" cells given as plain text (markup removed, not CSV-quoted, so that quotes of the ads stay
// as they are): each split at the first LF (the title before it, the text from it on; without LF
// both are the whole text), trimmed and followed by CR LF.
QString AdTitlesOrTextsText(const QStringList &cells, bool titles);

// The address that "Add To Site Analyzer" adds for a display URL: trimmed, with "http://" in
// front when it holds neither "http://" nor "https://" (ignoring case); empty for an empty text.
QString AdSiteAnalyzerUrl(const QString &displayUrl);

} // namespace zv
