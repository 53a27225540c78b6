// CSearchResultTableData: the keyword table: each base keyword with the three engines' result
// pages, and the competition tables of the selected keyword.

#pragma once

#include "data/EngineNames.h"
#include "data/PivotedTableData.h"

#include <QStringList>

#include <array>

namespace zv {

// The keyword table of a project: one row per base keyword with the text each engine's result
// page delivered and when. The current key is the selected keyword.
//
// Besides its rows it holds the tables derived from the selected keyword's pages (top URLs,
// sites, titles, suggestions, advertisements) and the working lists they are built from. Only
// the keyword rows and the current key are saved; the rest is rebuilt by the competition
// analysis (analysis/CompetitionTables.h) for the current keyword.
class CSearchResultTableData : public CPivotedTableData
{
public:
    // Columns of the keyword table.
    static QString KeywordColumn() { return QStringLiteral("Keyword"); }
    static QString SuggestionsColumn() { return QStringLiteral("Keyword Suggestions"); }

    // The keyword's row (found ignoring case), or -1.
    int FindKeywordRow(const QString &keyword) const;
    // The keyword's row, appended with "Keyword" set when there is none; -1 for an empty keyword.
    int FindOrAddKeywordRow(const QString &keyword);

    // Stores an engine's page text in the keyword's row (appending the row when needed) and
    // stamps its "%s Lookup At" with now; `status` (the page status name) goes into "%s Status"
    // (an empty status only empties a status stored before). Nothing for an empty keyword or
    // engine name.
    void StoreEngineResult(const QString &keyword, const QString &engine, const QString &text,
        const QString &status = QString());
    // The stored page status of the engine for the keyword; empty when the keyword has no row
    // or its page was stored without one (projects written before pages were classified).
    QString EngineStatus(const QString &keyword, const QString &engine) const;
    // False only when the keyword's row has a valid stamp of the engine no more than
    // `limitMinutes` whole minutes old.
    bool NeedsLookup(const QString &keyword, const QString &engine, int limitMinutes) const;
    bool HasGoogleResult(const QString &keyword) const;
    // Valid Google, Yahoo and Bing stamps; "Live Lookup At" may stand in for "Bing Lookup At".
    bool IsFullyLookedUp(const QString &keyword) const;
    // Empties the lookup stamps, the cached suggestions and the "Live" columns of the keyword's
    // row; the data texts stay until new data replaces them. False when there is no row.
    bool ResetKeyword(const QString &keyword);

    // Derived tables of the current keyword.
    CPivotedTableData &UrlTable() { return m_urlTable; }
    CPivotedTableData &SiteTable() { return m_siteTable; }
    CPivotedTableData &TitleTable() { return m_titleTable; }
    CPivotedTableData &SuggestionTable() { return m_suggestionTable; }
    CPivotedTableData &AdTable() { return m_adTable; }
    const CPivotedTableData &UrlTable() const { return m_urlTable; }
    const CPivotedTableData &SiteTable() const { return m_siteTable; }
    const CPivotedTableData &TitleTable() const { return m_titleTable; }
    const CPivotedTableData &SuggestionTable() const { return m_suggestionTable; }
    const CPivotedTableData &AdTable() const { return m_adTable; }

    // Candidate phrases of 1 to 4 words (index 0 to 3).
    std::array<QStringList, 4> &Phrases() { return m_phrases; }
    const std::array<QStringList, 4> &Phrases() const { return m_phrases; }
    void ClearPhrases();

    // The organic results of the current keyword per engine (kGoogle, kYahoo, kBing), in result
    // order.
    const QStringList &ResultUrls(int engine) const { return m_resultUrls.at(size_t(engine)); }
    const QStringList &ResultTitles(int engine) const { return m_resultTitles.at(size_t(engine)); }
    const QStringList &ResultSnippets(int engine) const
    {
        return m_resultSnippets.at(size_t(engine));
    }
    void SetEngineResults(int engine, const QStringList &urls, const QStringList &titles,
        const QStringList &snippets);
    // Copies the lists of the engine named `engine` (ignoring case); false for another name.
    bool GetEngineResults(
        const QString &engine, QStringList &urls, QStringList &titles, QStringList &snippets) const;

    // Deletes the rows of the URL, site, title and suggestion tables and empties the nine
    // result lists (the advertisement table is rebuilt on its own).
    void ClearCompetitionTables();
    // Empties everything: keyword rows, current key, derived tables and lists.
    void ResetAll();

private:
    bool HasValidStamp(int row, const QString &engine) const;

    CPivotedTableData m_urlTable;
    CPivotedTableData m_siteTable;
    CPivotedTableData m_titleTable;
    CPivotedTableData m_suggestionTable;
    CPivotedTableData m_adTable;
    std::array<QStringList, 4> m_phrases;
    std::array<QStringList, kEngineCount> m_resultUrls;
    std::array<QStringList, kEngineCount> m_resultTitles;
    std::array<QStringList, kEngineCount> m_resultSnippets;
};

} // namespace zv
