#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Statistics of the competing sites of the selected keyword: top-level domains, hyphens and the
// sites that all three engines rank.
namespace zv {

class CGenericTableData;
class CSearchResultTableData;

// The suffixes of the clipboard command (".com" ... ".co.uk", 8) and of the statistics view
// (".com" ... ".uk", ".gov", 9).
const QStringList &CommandTldList();
const QStringList &ViewTldList();

enum class SerpEntryForm {
    CommandText, // "%s G:%d B:%d Y:%d"
    ViewRow // the site name, the ranks beside it
};

struct SerpAllThreeEntry
{
    QString text; // the form's entry text: the command line or the site name
    QString site;
    quint8 googleRank = 0;
    quint8 yahooRank = 0;
    quint8 bingRank = 0;
};

struct SerpStatistics
{
    int total = 0;
    QList<int> tldCounts; // one per suffix of the list in use
    int other = 0;
    int singleHyphen = 0;
    int multipleHyphens = 0;
    QList<SerpAllThreeEntry> allThree;
};

// One pass over the site table ("Site", "Google #", "Yahoo #", "Bing #") in table order.
SerpStatistics BuildSerpStatistics(
    const CGenericTableData &siteTable, const QStringList &tlds, SerpEntryForm form);

// The statistics text, lines ending in CR LF.
QString FormatSerpStatisticsText(
    const QString &keyword, const SerpStatistics &statistics, const QStringList &tlds);

// The text the command "View SERP Statistics" puts on the clipboard: the command's suffixes and
// entry form over the site table, headed by the current keyword.
QString SerpStatisticsCommandText(const CSearchResultTableData &results);

// One row of the statistics view.
struct SerpStatisticsRow
{
    QString label;
    int count = 0;
    bool hasCount = false; // rows after the fixed ones show "-"
    bool hasSite = false; // the row carries an all-three entry
    QString site;
    quint8 googleRank = 0;
    quint8 yahooRank = 0;
    quint8 bingRank = 0;

    QString CountText() const { return hasCount ? QString::number(count) : QStringLiteral("-"); }
};

// The rows of the statistics view: one per suffix ("%s domains"), "other domains", the two
// hyphen rows and "Total", then empty rows until every all-three entry has a row; the k-th entry
// stands in row k.
QList<SerpStatisticsRow> SerpStatisticsRows(
    const SerpStatistics &statistics, const QStringList &tlds);

// The view's statistics over the site table: its rows and its "Copy All Rows" text.
struct SerpStatisticsView
{
    QList<SerpStatisticsRow> rows;
    QString text;
};
SerpStatisticsView BuildSerpStatisticsView(const CSearchResultTableData &results);

} // namespace zv
