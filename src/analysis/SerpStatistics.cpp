/*
 * Counts the sites of the competition site table by domain suffix and by hyphens, and lists the
 * sites that all three engines ranked. It then presents these either as plain text or as table
 * rows. BuildSerpStatistics produces the counts once, and both FormatSerpStatisticsText and
 * SerpStatisticsRows read the same counts, so the text and the view agree. The command form and
 * the view form differ in their suffix list and in how the text of an all-three entry is written.
 */
#include "analysis/SerpStatistics.h"

#include "data/SearchResultTableData.h"
#include "engines/NumberText.h"

namespace zv {

namespace {

QString WithoutSlashesAtEnds(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    // Slashes are stripped from both ends, so "/example.com/" becomes "example.com". A text made
    // only of slashes becomes empty.
    while (start < end && text.at(start) == QLatin1Char('/'))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char('/'))
        --end;
    return text.mid(start, end - start);
}

quint8 RankByte(int rank)
{
    // Ranks are clamped into 0 to 255 to fit a byte, so a rank of 300 is stored as 255.
    return quint8(qBound(0, rank, 255));
}

} // namespace

const QStringList &CommandTldList()
{
    static const QStringList list { QStringLiteral(".com"), QStringLiteral(".net"),
        QStringLiteral(".org"), QStringLiteral(".edu"), QStringLiteral(".biz"),
        QStringLiteral(".info"), QStringLiteral(".us"), QStringLiteral(".co.uk") };
    return list;
}

const QStringList &ViewTldList()
{
    static const QStringList list { QStringLiteral(".com"), QStringLiteral(".net"),
        QStringLiteral(".org"), QStringLiteral(".edu"), QStringLiteral(".biz"),
        QStringLiteral(".info"), QStringLiteral(".us"), QStringLiteral(".uk"),
        QStringLiteral(".gov") };
    return list;
}

SerpStatistics BuildSerpStatistics(
    const CGenericTableData &siteTable, const QStringList &tlds, SerpEntryForm form)
{
    SerpStatistics statistics;
    statistics.total = siteTable.GetRowCount();
    // Every site starts as other and leaves it for each suffix it matches.
    statistics.other = statistics.total;
    statistics.tldCounts = QList<int>(tlds.size(), 0);
    for (int row = 0; row < siteTable.GetRowCount(); ++row) {
        const QString site = WithoutSlashesAtEnds(siteTable.GetText(row, u"Site"));
        const int google = TextToInt(siteTable.GetText(row, u"Google #"));
        const int yahoo = TextToInt(siteTable.GetText(row, u"Yahoo #"));
        const int bing = TextToInt(siteTable.GetText(row, u"Bing #"));
        // Only sites with a rank of at least 1 from each of the three engines are listed.
        if (google >= 1 && yahoo >= 1 && bing >= 1) {
            SerpAllThreeEntry entry;
            entry.site = site;
            entry.googleRank = RankByte(google);
            entry.yahooRank = RankByte(yahoo);
            entry.bingRank = RankByte(bing);
            // The command text lists the ranks in the order Google, Bing, Yahoo, as in
            // "example.com G:2 B:5 Y:3". The view form uses the site alone.
            entry.text = form == SerpEntryForm::CommandText
                ? QStringLiteral("%1 G:%2 B:%3 Y:%4")
                      .arg(site, QString::number(google), QString::number(bing),
                          QString::number(yahoo))
                : site;
            statistics.allThree.append(entry);
        }

        // "a-b.com" counts as a single hyphen and "a-b-c.com" as multiple hyphens.
        const qsizetype hyphens = site.count(QLatin1Char('-'));
        if (hyphens == 1)
            ++statistics.singleHyphen;
        else if (hyphens >= 2)
            ++statistics.multipleHyphens;

        for (qsizetype i = 0; i < tlds.size(); ++i) {
            const QString &suffix = tlds.at(i);
            // A suffix must be shorter than the site, so a site of just ".com" is not counted.
            // Matching ignores case, so "Shop.COM" counts under ".com".
            if (suffix.size() < site.size() && site.endsWith(suffix, Qt::CaseInsensitive)) {
                ++statistics.tldCounts[i];
                --statistics.other;
            }
        }
    }
    return statistics;
}

QString FormatSerpStatisticsText(
    const QString &keyword, const SerpStatistics &statistics, const QStringList &tlds)
{
    const QString lineEnd = QStringLiteral("\r\n");
    // Lines end in CRLF, and blank lines separate the sections.
    QString text = QStringLiteral("SERP Statistics For \"%1\"\r\n\r\n").arg(keyword);
    text += QStringLiteral("Total Domains: %1\r\n\r\n").arg(statistics.total);
    for (qsizetype i = 0; i < tlds.size(); ++i) {
        text += QStringLiteral("%1 Domains: %2\r\n")
                    .arg(tlds.at(i))
                    .arg(statistics.tldCounts.value(i));
    }
    // The extra lineEnd leaves a blank line after the suffix counts.
    text += QStringLiteral("Other Domains: %1\r\n").arg(statistics.other) + lineEnd;
    text += QStringLiteral("Domains with single hyphen: %1\r\n").arg(statistics.singleHyphen);
    text += QStringLiteral("Domains with multiple hyphens: %1\r\n").arg(statistics.multipleHyphens)
        + lineEnd;
    text += QStringLiteral("Ranked in All Three SEs: %1\r\n").arg(statistics.allThree.size());
    for (const SerpAllThreeEntry &entry : statistics.allThree)
        text += QLatin1Char('\t') + entry.text + lineEnd;
    text += lineEnd;
    return text;
}

QString SerpStatisticsCommandText(const CSearchResultTableData &results)
{
    const SerpStatistics statistics
        = BuildSerpStatistics(results.SiteTable(), CommandTldList(), SerpEntryForm::CommandText);
    return FormatSerpStatisticsText(results.GetCurrentKey(), statistics, CommandTldList());
}

QList<SerpStatisticsRow> SerpStatisticsRows(
    const SerpStatistics &statistics, const QStringList &tlds)
{
    const int suffixes = int(tlds.size());
    // The counted rows are one per suffix, then other, single hyphen, multiple hyphens and Total.
    // With the 9 view suffixes this gives 13 rows.
    const int fixedRows = suffixes + 4;
    // The table is as long as the longer of the counted rows and the all-three sites. With 20 such
    // sites and 13 counted rows it has 20 rows, and the last 7 have no count.
    const int rowCount = qMax(fixedRows, int(statistics.allThree.size()));
    QList<SerpStatisticsRow> rows(rowCount);
    for (int k = 0; k < rowCount; ++k) {
        SerpStatisticsRow &row = rows[k];
        row.hasCount = k < fixedRows;
        if (k < suffixes) {
            row.label = QStringLiteral("%1 domains").arg(tlds.at(k));
            row.count = statistics.tldCounts.value(k);
        } else if (k == suffixes) {
            row.label = QStringLiteral("other domains");
            row.count = statistics.other;
        } else if (k == suffixes + 1) {
            row.label = QStringLiteral("domains with single hyphen (-)");
            row.count = statistics.singleHyphen;
        } else if (k == suffixes + 2) {
            row.label = QStringLiteral("domains with multiple hyphens (-)");
            row.count = statistics.multipleHyphens;
        } else if (k == suffixes + 3) {
            row.label = QStringLiteral("Total");
            row.count = statistics.total;
        }
        // The site columns fill from the top in the same rows as the counts but do not depend on
        // them.
        if (k < statistics.allThree.size()) {
            const SerpAllThreeEntry &entry = statistics.allThree.at(k);
            row.hasSite = true;
            row.site = entry.site;
            row.googleRank = entry.googleRank;
            row.yahooRank = entry.yahooRank;
            row.bingRank = entry.bingRank;
        }
    }
    return rows;
}

SerpStatisticsView BuildSerpStatisticsView(const CSearchResultTableData &results)
{
    const SerpStatistics statistics
        = BuildSerpStatistics(results.SiteTable(), ViewTldList(), SerpEntryForm::ViewRow);
    return { SerpStatisticsRows(statistics, ViewTldList()),
        FormatSerpStatisticsText(results.GetCurrentKey(), statistics, ViewTldList()) };
}

} // namespace zv
