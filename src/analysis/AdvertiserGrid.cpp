#include "analysis/AdvertiserGrid.h"

#include "analysis/KeywordSelection.h"
#include "data/SearchResultTableData.h"
#include "page/UrlUtils.h"
#include "page/WordUtils.h"

namespace zv {

namespace {

// Engines show ten results on their first page, so indexes 0 to 9 count as the first page.
constexpr int kFirstPage = 10; // results on the first page of an engine

QString CutLongText(const QString &text)
{
    // Texts of up to 256 characters stay whole, and longer ones are cut to 255. For example, 256
    // characters stay 256 and 300 become 255.
    return text.size() > 256 ? text.left(255) : text;
}

bool OnFirstPage(int index)
{
    return index >= 0 && index < kFirstPage;
}

QString EscapeMarkup(QString text)
{
    // '&' is replaced first so that the entities added by the later replacements are not escaped
    // again. For example, "a<b" becomes "a&lt;b" and not "a&amp;lt;b".
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<LineBreak/>"));
    return text;
}

} // namespace

// Google's first page outranks the other engines, and any first page outranks a lower rank. For
// example, indexes (12, 3, -1) give kImageStatusOtherTop10, and (-1, -1, -1) give kImageNone.
int AdStatusImage(int googleIndex, int yahooIndex, int bingIndex)
{
    if (OnFirstPage(googleIndex))
        return kImageStatusGoogleTop10;
    if (OnFirstPage(yahooIndex) || OnFirstPage(bingIndex))
        return kImageStatusOtherTop10;
    if (googleIndex >= kFirstPage || yahooIndex >= kFirstPage || bingIndex >= kFirstPage)
        return kImageStatusFurtherDown;
    return kImageNone;
}

int AdRankValue(int index)
{
    // For example, index 0 gives rank 1 and index -1 gives kAdNoRank (255).
    return index >= 0 ? index + 1 : kAdNoRank;
}

QString AdRankText(int value)
{
    return value == kAdNoRank ? QStringLiteral("-") : QString::number(value);
}

QString AdStatusMeaning(int image)
{
    switch (image) {
    case kImageStatusGoogleTop10:
        return QStringLiteral("Hot: ranks in Google's first ten results");
    case kImageStatusOtherTop10:
        return QStringLiteral("Warm: ranks in the first ten results of Yahoo or Bing");
    case kImageStatusFurtherDown:
        return QStringLiteral("Lukewarm: ranks below the first ten results");
    // kImageNone and any value not listed above share this meaning.
    default:
        return QStringLiteral("Not: ranks in no organic results");
    }
}

QString AdTitleMarkup(const QString &title, const QString &text)
{
    return QStringLiteral("<StackPanel VerticalAlignment='Top' HorizontalAlignment='Left'>"
                          "<TextBlock><Bold>%1</Bold><LineBreak/>%2</TextBlock></StackPanel>")
        .arg(EscapeMarkup(title), EscapeMarkup(text));
}

QList<AdGridRow> BuildAdGridRows(const CSearchResultTableData &results)
{
    const CGenericTableData &ads = results.AdTable();
    QStringList hosts[3];
    // The host lists are filled in the order the ranks array keeps: Google, Yahoo, Bing.
    GetResultHosts(results, hosts[0], hosts[1], hosts[2]);

    QList<AdGridRow> rows;
    rows.reserve(ads.GetRowCount());
    for (int r = 0; r < ads.GetRowCount(); ++r) {
        const QString title = ads.GetText(r, u"Title");
        const QString snippet = ads.GetText(r, u"Snippet");
        AdGridRow row;
        row.number = r + 1;
        row.title = CutLongText(title);
        row.snippet = CutLongText(snippet);
        row.displayUrl = CutLongText(ads.GetText(r, u"Display URL"));
        row.landingUrl = CutLongText(ads.GetText(r, u"Landing URL"));
        row.titleTooltip = row.title + QLatin1Char('\n') + row.snippet;
        // The markup is built from the uncut title and snippet, while the tooltip uses the cut
        // ones.
        row.titleMarkup = AdTitleMarkup(title, snippet);

        // The host comes from the cut display URL in lower case. Each engine's index then feeds
        // both the rank cell and, through AdStatusImage, the status mark.
        const QString host = GetUrlHost(row.displayUrl).toLower();
        int indexes[3];
        for (int engine = 0; engine < 3; ++engine) {
            indexes[engine] = FindContaining(hosts[engine], host);
            row.ranks.at(size_t(engine)) = AdRankValue(indexes[engine]);
        }
        row.statusImage = AdStatusImage(indexes[0], indexes[1], indexes[2]);
        rows.append(row);
    }
    return rows;
}

QString AdTitlesOrTextsText(const QStringList &cells, bool titles)
{
    QString text;
    for (const QString &cell : cells) {
        const qsizetype lineFeed = cell.indexOf(QLatin1Char('\n'));
        QString part = cell;
        if (lineFeed >= 0)
            part = titles ? cell.left(lineFeed) : cell.mid(lineFeed);
        text += part.trimmed() + QStringLiteral("\r\n");
    }
    return text;
}

QString AdSiteAnalyzerUrl(const QString &displayUrl)
{
    const QString url = displayUrl.trimmed();
    if (url.isEmpty())
        return {};
    if (url.contains(QStringLiteral("http://"), Qt::CaseInsensitive)
        || url.contains(QStringLiteral("https://"), Qt::CaseInsensitive))
        return url;
    return QStringLiteral("http://") + url;
}

} // namespace zv
