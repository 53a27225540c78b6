/*
 * Merges the parsed result pages of one paged lookup, then writes the merged lists back as a small
 * HTML page in the markup each engine's reader expects. CResultPageMerger takes the pages in
 * order, and only the first page sets the stated count. URLs are deduplicated across pages by
 * exact text, and ads by display URL and title ignoring case. WriteMergedResultPage writes the
 * engine's result block, then the ads, with every field HTML-escaped.
 */
#include "engines/ResultPageMerge.h"

#include "data/EngineNames.h"

#include <QLocale>

#include <algorithm>

namespace zv {

namespace {

// Text as element content or attribute value: "<", ">", "&" and '"' written as entities (the
// readers decode them).
QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString AdKey(const AdResults &ads, qsizetype i)
{
    // A line feed joins the two parts, so different splits of the same characters cannot give one
    // key. Case folding makes "Shop.com" and "shop.com" with the same title one ad.
    return QString(ads.displayUrls.at(i) + QLatin1Char('\n') + ads.titles.at(i)).toCaseFolded();
}

void WriteGoogleResults(QString &page, const SearchResults &results, int statedCount)
{
    if (statedCount > 0) {
        // The number is written in the C locale, so it does not depend on the user's locale. A
        // count of 0 or less writes no line.
        page += QStringLiteral("<div id=\"result-stats\">About %1 results</div>\n")
                    .arg(QLocale::c().toString(statedCount));
    }
    for (qsizetype i = 0; i < results.Count(); ++i) {
        page += QStringLiteral("<div class=\"g\"><a href=\"%1\"><h3 class=\"LC20lb\">%2</h3></a>"
                               "<div class=\"VwiC3b\">%3</div></div>\n")
                    .arg(Escaped(results.urls.at(i)), Escaped(results.titles.at(i)),
                        Escaped(results.snippets.at(i)));
    }
}

void WriteYahooResults(QString &page, const SearchResults &results)
{
    page += QStringLiteral("<h2>Web Results</h2>\n<ol>\n");
    for (qsizetype i = 0; i < results.Count(); ++i) {
        page += QStringLiteral("<li id=\"r%1\"><div>%2</div><div>%3</div><span>%4</span></li>\n")
                    .arg(QString::number(i + 1), Escaped(results.titles.at(i)),
                        Escaped(results.snippets.at(i)), Escaped(results.urls.at(i)));
    }
    page += QStringLiteral("</ol>\n");
}

void WriteBingResults(QString &page, const SearchResults &results, int statedCount)
{
    if (statedCount > 0) {
        page += QStringLiteral("<span class=\"sb_count\">%1 results</span>\n")
                    .arg(QLocale::c().toString(statedCount));
    }
    page += QStringLiteral("<rss version=\"2.0\"><channel>\n");
    for (qsizetype i = 0; i < results.Count(); ++i) {
        page += QStringLiteral(
            "<item><title>%1</title><link>%2</link><description>%3</description></item>\n")
                    .arg(Escaped(results.titles.at(i)), Escaped(results.urls.at(i)),
                        Escaped(results.snippets.at(i)));
    }
    page += QStringLiteral("</channel></rss>\n");
}

// After the results, so that an ad block (which runs to the next one or the page's end) holds
// nothing of them.
void WriteAds(QString &page, const AdResults &ads)
{
    for (qsizetype i = 0; i < ads.Count(); ++i) {
        page += QStringLiteral("<div data-text-ad=\"1\"><a href=\"%1\"><div role=\"heading\">%2"
                               "</div></a><cite>%3</cite><div>%4</div></div>\n")
                    .arg(Escaped(ads.landingUrls.at(i)), Escaped(ads.titles.at(i)),
                        Escaped(ads.displayUrls.at(i)), Escaped(ads.texts.at(i)));
    }
}

} // namespace

// A depth of 0 or less is raised to 1, so the merger keeps at least one result.
CResultPageMerger::CResultPageMerger(int depth)
    : m_depth(std::max(depth, 1))
{ }

int CResultPageMerger::AddPage(const SearchResults &results, const AdResults &ads, int statedCount)
{
    // The increment happens before the test, so only the first AddPage call records the stated
    // count, clamped to 0 or more.
    if (++m_pages == 1)
        m_statedCount = std::max(statedCount, 0);
    int added = 0;
    for (qsizetype i = 0; i < results.Count(); ++i) {
        const QString &url = results.urls.at(i);
        // A URL is marked seen even when the depth is full, so `added` still counts new URLs past
        // the depth. With depth 10 and 10 already kept, a page of 10 new URLs returns 10 but keeps
        // none.
        if (m_seenUrls.contains(url))
            continue;
        m_seenUrls.insert(url);
        ++added;
        if (m_results.Count() < m_depth)
            m_results.Append(url, results.titles.at(i), results.snippets.at(i));
    }
    for (qsizetype i = 0; i < ads.Count(); ++i) {
        const QString key = AdKey(ads, i);
        if (m_seenAds.contains(key))
            continue;
        m_seenAds.insert(key);
        // Ads have no depth limit.
        m_ads.Append(
            ads.displayUrls.at(i), ads.landingUrls.at(i), ads.titles.at(i), ads.texts.at(i));
    }
    return added;
}

QString WriteMergedResultPage(
    int engine, const SearchResults &results, const AdResults &ads, int statedCount)
{
    // The engine is checked before anything is written, so an unknown engine gives an empty string
    // rather than a bare page.
    if (engine != kGoogle && engine != kYahoo && engine != kBing)
        return {};
    QString page;
    // This is only a capacity guess of about 400 characters per entry; the string still grows past
    // it.
    page.reserve(256 + results.Count() * 400 + ads.Count() * 400);
    page += QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>\n");
    if (engine == kGoogle)
        WriteGoogleResults(page, results, statedCount);
    else if (engine == kYahoo)
        WriteYahooResults(page, results);
    else
        WriteBingResults(page, results, statedCount);
    WriteAds(page, ads);
    page += QStringLiteral("</body></html>");
    return page;
}

} // namespace zv
