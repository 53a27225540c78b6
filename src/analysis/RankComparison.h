// CSERankComparison: the rank comparison: one result list per engine, side by side.
// CSERankListModel: one engine's list of that comparison.

#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

// The side-by-side comparison of the three engines' result lists of the current keyword: what
// each list shows, how it sorts, which rows are marked and where the other lists scroll when a
// result is selected. The views draw what this model says.
namespace zv {

class CSearchResultTableData;

// Caption icons of the rank lists: none, host found in the list, host missing.
enum RankCaptionIcon : int {
    kCaptionNoIcon = 0,
    kCaptionHostFound = 1301,
    kCaptionHostMissing = 1310
};

// One engine's list: copies of the engine's results taken at the last fill.
class CSERankListModel
{
public:
    // `sectionName` is the engine's name ("Google", "Yahoo", "Bing"): the list's settings
    // section, its caption and the engine the list stands for.
    explicit CSERankListModel(QString sectionName)
        : m_sectionName(std::move(sectionName))
    { }

    const QString &SectionName() const { return m_sectionName; }
    // The engine of the section name (ignoring case), or -1.
    int OwnEngine() const;
    // The engine of the last fill, or -1 before the first.
    int Engine() const { return m_nEngine; }

    // Copies engine `engine`'s results of the current keyword and numbers the rows "1.", "2.", ...
    // False (nothing changed) for an engine index outside 0 to 2.
    bool Fill(const CSearchResultTableData &results, int engine);

    int RowCount() const { return m_rowCount; }
    // The text of a cell by the column's header: "#" (exact), "Host Name", "URL", "Title",
    // "Snippet" (ignoring case); empty for another header or a row outside the list it reads.
    QString GetCellText(int row, const QString &header) const;
    QString UrlAt(int row) const { return m_urls.value(row); }
    QString HostAt(int row) const { return m_hosts.value(row); }
    const QStringList &Urls() const { return m_urls; }
    // The first row whose (non-empty) host equals `host` ignoring case, or -1.
    int FindHost(const QString &host) const;
    // Grows with every fill and sort, so that what is derived from the URLs can be kept.
    quint64 Generation() const { return m_generation; }

    enum class SortAction {
        Sorted, // one list sorted; rows numbered "1", "2", ...
        RefillRequested, // "#": the list asks to be filled again in result order
        MarkOnly // nothing to sort
    };
    // Sorts the list the header names (URLs for "Host Name" and "URL", titles, snippets); each
    // sort reorders only that list.
    SortAction SortColumn(const QString &header, bool ascending);
    // The header of the sort mark, empty when none shows.
    const QString &SortHeader() const { return m_sortHeader; }
    bool SortAscending() const { return m_sortAscending; }

private:
    void Number(bool withPoint);
    // Hosts of the URLs and the first row of each, after the URLs changed.
    void IndexHosts();

    QString m_sectionName;
    QStringList m_titles;
    QStringList m_urls;
    QStringList m_snippets;
    QStringList m_rowNumbers;
    QStringList m_hosts; // GetUrlHost of each URL
    QHash<QString, int> m_firstRowOfHost; // by lower-case host
    quint64 m_generation = 0;
    int m_nEngine = -1;
    int m_rowCount = 0;
    QString m_sortHeader;
    bool m_sortAscending = true;
};

// Where the rank comparison places its captions and lists in a client area of `width` x `height`
// pixels: three columns of a third of the width (T = width / 3) at x 0, T + 1 and 2T + 1, T, T - 1
// and T - 1 wide; captions 24 pixels high at the top, the lists below them to the bottom.
struct RankComparisonLayout
{
    static constexpr int kCaptionHeight = 24;

    std::array<QRect, 3> captions;
    std::array<QRect, 3> lists;
};
RankComparisonLayout LayOutRankComparison(int width, int height);

// The rows by which a list scrolls to bring `foundRow` to its top while `topRow` is its top row;
// back to the first row when the host was not found (`foundRow` negative).
int RankScrollRows(int foundRow, int topRow);

// The three lists in engine order with their captions.
class CSERankComparison
{
public:
    CSERankComparison();

    CSERankListModel &List(int engine) { return m_lists.at(size_t(engine)); }
    const CSERankListModel &List(int engine) const { return m_lists.at(size_t(engine)); }

    // Fills one list and resets all three captions to their names without icon.
    void FillEngineList(const CSearchResultTableData &results, int engine);
    void FillAll(const CSearchResultTableData &results);

    // The first row of the engine's list whose host equals `host` ignoring case, or -1.
    int FindHostInList(int engine, const QString &host) const;
    // True when the row's host appears in one of the other engines' lists (special colours).
    bool IsRowMarked(int engine, int row) const;

    // Which row list `engine` brings to its top for `host`: the host's row, or row 0 when the
    // list lacks it; sets that list's caption icon to found or missing.
    int ScrollToHost(int engine, const QString &host);
    // A selection in list `engine`: with exactly one selected row inside the list, the other
    // lists scroll to its host and the list's own caption shows the found icon. False when
    // nothing happens.
    bool OnResultSelected(int engine, const QList<int> &selectedRows);

    // The top row each list was last told to show (0 after a fill).
    int TopRow(int engine) const { return m_topRows.at(size_t(engine)); }
    int CaptionIcon(int engine) const { return m_captionIcons.at(size_t(engine)); }
    QString CaptionText(int engine) const { return List(engine).SectionName(); }

private:
    static bool IsEngine(int engine) { return engine >= 0 && engine <= 2; }

    // Which rows are marked, kept until a list's URLs change (rows are asked on every paint).
    void UpdateMarks() const;

    std::array<CSERankListModel, 3> m_lists;
    mutable std::array<QList<bool>, 3> m_marks;
    mutable std::array<quint64, 3> m_markedGenerations { ~quint64(0), ~quint64(0), ~quint64(0) };
    std::array<int, 3> m_captionIcons {};
    std::array<int, 3> m_topRows {};
};

} // namespace zv
