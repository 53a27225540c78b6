/*
 * Rebuilds the URL, site and title tables and the suggestions of one keyword from the engine pages
 * stored in its row. RebuildCompetitionTables clears the tables, reads each engine's stored page
 * into the result lists, then has CResultScorer walk them rank by rank. Each result adds a weight
 * of 1,000,000 / rank² to its URL, site and title row. CTopList keeps an index from item key to
 * row so that repeated items add up their weight on one row. Afterwards ComputeStrength turns the
 * raw weights into a relative Strength by digit count, and the suggestions are either built from
 * collected phrases or loaded from the row's cache.
 */
#include "analysis/CompetitionTables.h"

#include "analysis/Suggestions.h"
#include "data/ColumnNames.h"
#include "data/SearchResultTableData.h"
#include "engines/LayoutReaders.h"
#include "engines/NumberText.h"
#include "page/UrlUtils.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace zv {

namespace {

// Only the first 50 results of each engine feed the suggestions.
constexpr int kPhraseResults = 50;

// The identity key, used for URLs and sites; only titles use TitleKey.
QString SameItem(const QString &item)
{
    return item;
}

// One of the three top lists with an index of its items for the time of one scoring pass. Rows
// are only appended during the pass, so the index stays true. Items are indexed by `keyOf`, so
// that two spellings of one item share a row (shown as the first one met).
class CTopList
{
public:
    using KeyOf = QString (*)(const QString &);

    CTopList(CGenericTableData &table, const QString &itemColumn, KeyOf keyOf = &SameItem)
        : m_table(table)
        , m_itemColumn(itemColumn)
        , m_keyOf(keyOf)
    {
        // When the table already holds one key twice, only its first row is indexed.
        for (int row = 0; row < table.GetRowCount(); ++row) {
            const CGenericData item = table.GetValue(row, itemColumn);
            if (item.IsText() && !m_rows.contains(m_keyOf(item.GetString())))
                m_rows.insert(m_keyOf(item.GetString()), row);
        }
    }

    // The item's row, or -1.
    int Find(const QString &item) const { return m_rows.value(m_keyOf(item), -1); }

    int Add(const QString &item, double weight, const QString &rankColumn, int rank)
    {
        // The new row is written at the current row count, which keeps the index true as rows are
        // only appended.
        const int row = m_table.GetRowCount();
        m_table.SetText(row, m_itemColumn, item);
        m_table.SetDouble(row, column::RawStrength, weight);
        SetRank(row, rankColumn, rank);
        m_rows.insert(m_keyOf(item), row);
        return row;
    }

    void AddWeight(int row, double weight)
    {
        m_table.SetDouble(row, column::RawStrength,
            m_table.GetValue(row, column::RawStrength).ToDouble() + weight);
    }

    bool HasRank(int row, const QString &rankColumn) const
    {
        // A zero cell means no rank yet; ranks start at 1, so 0 is free to mean that.
        return m_table.GetValue(row, rankColumn).ToInt64() != 0;
    }

    // Ranks are unsigned 8-bit cells; a rank beyond 255 cannot be kept and is left out.
    void SetRank(int row, const QString &rankColumn, int rank)
    {
        if (rank >= 1 && rank <= 255)
            m_table.SetByte(row, rankColumn, quint8(rank));
    }

    CGenericTableData &Table() { return m_table; }

private:
    CGenericTableData &m_table;
    QString m_itemColumn;
    KeyOf m_keyOf;
    QHash<QString, int> m_rows;
};

class CResultScorer
{
public:
    CResultScorer(CSearchResultTableData &results, bool collectPhrases)
        : m_results(results)
        , m_urls(results.UrlTable(), column::Url)
        , m_sites(results.SiteTable(), column::Site)
        , m_titles(results.TitleTable(), column::Title, &TitleKey)
        , m_collectPhrases(collectPhrases)
    { }

    void AddResult(int index, int engine)
    {
        const QString engineName = EngineName(engine);
        const QString rankColumn = RankColumn(engineName);
        const QStringList &titles = m_results.ResultTitles(engine);
        const QStringList &urls = m_results.ResultUrls(engine);
        // For example, index 0 gives rank 1 and weight 1,000,000, and index 9 gives rank 10 and
        // weight 10,000.
        const int rank = index + 1;
        const double weight = RankWeight(rank);

        if (index < titles.size()) {
            const QString &title = titles.at(index);
            const int row = m_titles.Find(title);
            if (row < 0) {
                const int added = m_titles.Add(title, weight, rankColumn, rank);
                // Only a newly added title row gets the engine's own column set to 1.
                m_titles.Table().SetByte(added, engineName, 1);
            } else {
                m_titles.AddWeight(row, weight);
                if (!m_titles.HasRank(row, rankColumn))
                    m_titles.SetRank(row, rankColumn, rank);
            }
        }

        if (index >= urls.size())
            return;
        QString url = urls.at(index);
        if (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        const int urlRow = m_urls.Find(url);
        if (urlRow < 0) {
            m_urls.Add(url, weight, rankColumn, rank);
        } else {
            m_urls.AddWeight(urlRow, weight);
            if (!m_urls.HasRank(urlRow, rankColumn))
                m_urls.SetRank(urlRow, rankColumn, rank);
        }

        const QString site = GetUrlHost(url);
        const int siteRow = m_sites.Find(site);
        if (siteRow < 0) {
            m_sites.Add(site, weight, rankColumn, rank);
        } else if (!m_sites.HasRank(siteRow, rankColumn)) {
            m_sites.AddWeight(siteRow, weight);
            m_sites.SetRank(siteRow, rankColumn, rank);
        } else {
            m_sites.AddWeight(siteRow, RepeatSiteWeight(rank));
        }

        // value() gives an empty string past the end of either list.
        if (m_collectPhrases && index < kPhraseResults) {
            const QStringList &snippets = m_results.ResultSnippets(engine);
            CollectPhrases(m_results.Phrases(), titles.value(index), snippets.value(index));
        }
    }

private:
    CSearchResultTableData &m_results;
    CTopList m_urls;
    CTopList m_sites;
    CTopList m_titles;
    bool m_collectPhrases;
};

// Number of decimal digits of the integer part (at least 1).
int IntegerDigits(double value)
{
    // Non-finite values count as one digit. The 400 cap bounds the loop; finite doubles have at
    // most 309 integer digits. For example, 12345.6 gives 5.
    if (!std::isfinite(value))
        return 1;
    double whole = std::floor(std::fabs(value));
    int digits = 1;
    while (whole >= 10.0 && digits < 400) {
        whole = std::floor(whole / 10.0);
        ++digits;
    }
    return digits;
}

void ParseInto(CSearchResultTableData &results, int engine, const QString &page)
{
    const SearchResults parsed = ReadResultPage(engine, page).results;
    results.SetEngineResults(engine, parsed.urls, parsed.titles, parsed.snippets);
}

} // namespace

QString TitleKey(const QString &title)
{
    // Letters and digits in lower case, every run of anything else one blank: engines that drop
    // a title's punctuation and those that keep it give one key.
    QString key;
    key.reserve(title.size());
    bool gap = false;
    for (const QChar c : title) {
        if (c.isLetterOrNumber()) {
            // A blank is added only before a letter or digit that follows a gap and only once the
            // key has begun. Leading and trailing punctuation therefore add nothing: "Foo, Bar!"
            // and "Foo Bar" both give "foo bar".
            if (gap && !key.isEmpty())
                key += QLatin1Char(' ');
            key += c.toCaseFolded();
            gap = false;
        } else {
            gap = true;
        }
    }
    // A title without a letter or digit keeps its own key.
    return key.isEmpty() ? title : key;
}

double RankWeight(int rank)
{
    const double r = rank;
    // For example, rank 3 gives 1,000,000 / 9 ≈ 111,111.1.
    return 1000000.0 / (r * r);
}

double RepeatSiteWeight(int rank)
{
    const double r = rank;
    return 500.0 / (r * r);
}

void ScoreEngineResults(CSearchResultTableData &results, bool collectPhrases)
{
    CResultScorer scorer(results, collectPhrases);
    // The loop runs to the longest URL or title list of any engine; AddResult skips indexes past a
    // shorter list.
    qsizetype count = 0;
    for (int engine = 0; engine < kEngineCount; ++engine)
        count = qMax(count, results.ResultUrls(engine).size());
    for (int engine = 0; engine < kEngineCount; ++engine)
        count = qMax(count, results.ResultTitles(engine).size());
    // Results are walked rank by rank, engines in index order, so an item's row is created by its
    // best-ranked mention, and that spelling is the one kept.
    for (int i = 0; i < count; ++i) {
        for (int engine = 0; engine < kEngineCount; ++engine)
            scorer.AddResult(i, engine);
    }
    ComputeStrength(results.SiteTable());
    ComputeStrength(results.TitleTable());
    ComputeStrength(results.UrlTable());
}

SearchResults ReadStoredEngineResults(
    const CSearchResultTableData &results, const QString &keyword, int engine)
{
    const int row = results.FindKeywordRow(keyword);
    if (row < 0 || engine < 0 || engine >= kEngineCount)
        return {};
    SearchResults read
        = ReadResultPage(engine, results.GetText(row, DataColumn(EngineName(engine)))).results;
    // When the Bing column reads no results, the column under the legacy Bing name is read
    // instead.
    if (engine == kBing && read.Count() == 0)
        read = ReadResultPage(engine, results.GetText(row, DataColumn(LegacyBingName()))).results;
    return read;
}

bool RebuildCompetitionTables(CSearchResultTableData &results, const QString &keyword)
{
    // The tables are cleared first. An unknown keyword therefore leaves them empty and returns
    // false, and a keyword not fully looked up returns true with empty tables.
    results.ClearCompetitionTables();
    const int row = results.FindKeywordRow(keyword);
    if (row < 0)
        return false;
    if (!results.IsFullyLookedUp(keyword))
        return true;

    for (int engine = 0; engine < kEngineCount; ++engine)
        ParseInto(results, engine, results.GetText(row, DataColumn(EngineName(engine))));
    if (results.ResultUrls(kBing).isEmpty())
        ParseInto(results, kBing, results.GetText(row, DataColumn(LegacyBingName())));

    const QString cache = results.GetText(row, CSearchResultTableData::SuggestionsColumn());
    // A cached suggestion text means phrases are not collected; the cache is loaded instead of
    // building suggestions.
    const bool collectPhrases = cache.isEmpty();
    if (collectPhrases)
        results.ClearPhrases();

    ScoreEngineResults(results, collectPhrases);

    if (collectPhrases)
        BuildSuggestions(results, keyword);
    else
        LoadSuggestions(results.SuggestionTable(), cache);
    RankSuggestions(results.SuggestionTable());
    return true;
}

void ComputeStrength(CGenericTableData &table)
{
    table.SortByColumn(column::RawStrength, true);
    if (table.GetRowCount() == 0)
        return;
    // Row 0 after the sort gives the reference digit count, which is at least 1. For example, with
    // 1,000,000 (7 digits) first, a row of 10,000 (5 digits) gets 5 * 100 / 7 = 71.
    const int firstDigits = IntegerDigits(table.GetValue(0, column::RawStrength).ToDouble());
    for (int row = 0; row < table.GetRowCount(); ++row) {
        const int digits = IntegerDigits(table.GetValue(row, column::RawStrength).ToDouble());
        table.SetShort(row, column::Strength, qint16(qMin(digits * 100 / firstDigits, 32767)));
    }
}

QString StrengthBarText(const QString &strengthText)
{
    // Strengths are 16-bit cells; a larger number cannot come from a table.
    const int value = qMin(TextToInt(strengthText), 32767);
    // One bar is drawn per 4 points and fewer than 4 give no bar. For example, 100 gives 25 bars
    // and the 32767 cap gives 8191.
    return value < 4 ? QString() : QString(value / 4, QLatin1Char('|'));
}

QString FormatStrengthCell(const QString &column, const QString &text)
{
    // Only the Strength column is drawn as a bar; every other column keeps its text.
    return column == column::Strength ? StrengthBarText(text) : text;
}

} // namespace zv
