/*
 * Keeps one copied result list per engine and derives from it what the side-by-side views show.
 * Fill copies an engine's URLs, titles and snippets, numbers the rows and indexes the hosts, and
 * every host indexing raises a generation counter. CSERankComparison compares these generations to
 * rebuild its row marks only when a list changed. Selecting a row scrolls the other two lists to
 * its host and sets the caption icons. The layout and scroll helpers turn this into pixel
 * rectangles and row offsets.
 */
#include "analysis/RankComparison.h"

#include "data/SearchResultTableData.h"
#include "page/UrlUtils.h"
#include "page/WordUtils.h"

namespace zv {

int CSERankListModel::OwnEngine() const
{
    return FindEngine(m_sectionName);
}

bool CSERankListModel::Fill(const CSearchResultTableData &results, int engine)
{
    // On failure nothing below runs, so the engine, row numbers, host index, row count and sort
    // mark keep their earlier values.
    if (!results.GetEngineResults(EngineName(engine), m_urls, m_titles, m_snippets))
        return false;
    m_nEngine = engine;
    Number(true);
    IndexHosts();
    m_sortHeader.clear();
    // The row count follows the URL list. Titles or snippets of another length read as empty
    // through value().
    m_rowCount = int(m_urls.size());
    return true;
}

void CSERankListModel::IndexHosts()
{
    // The counter is raised before the rebuild, so UpdateMarks notices any change to the URLs and
    // recomputes.
    ++m_generation;
    m_hosts.clear();
    m_hosts.reserve(m_urls.size());
    m_firstRowOfHost.clear();
    for (qsizetype i = 0; i < m_urls.size(); ++i) {
        const QString host = GetUrlHost(m_urls.at(i));
        m_hosts.append(host);
        const QString key = host.toLower();
        // Empty hosts are never indexed, so FindHost cannot match rows whose URL gave no host.
        if (!host.isEmpty() && !m_firstRowOfHost.contains(key))
            m_firstRowOfHost.insert(key, int(i)); // the first row wins
    }
}

int CSERankListModel::FindHost(const QString &host) const
{
    if (host.isEmpty())
        return -1;
    return m_firstRowOfHost.value(host.toLower(), -1);
}

void CSERankListModel::Number(bool withPoint)
{
    m_rowNumbers.clear();
    m_rowNumbers.reserve(m_urls.size());
    for (qsizetype i = 0; i < m_urls.size(); ++i)
        m_rowNumbers.append(withPoint ? QStringLiteral("%1.").arg(i + 1) : QString::number(i + 1));
}

QString CSERankListModel::GetCellText(int row, const QString &header) const
{
    if (header == QStringLiteral("#"))
        return row >= 0 && row < m_rowNumbers.size() ? m_rowNumbers.at(row) : QStringLiteral("-");
    const auto is = [&header](const char16_t *name) {
        return header.compare(QStringView(name), Qt::CaseInsensitive) == 0;
    };
    if (is(u"Host Name"))
        return HostAt(row);
    if (is(u"URL"))
        return m_urls.value(row);
    if (is(u"Title"))
        return m_titles.value(row);
    if (is(u"Snippet"))
        return m_snippets.value(row);
    return {};
}

CSERankListModel::SortAction CSERankListModel::SortColumn(const QString &header, bool ascending)
{
    m_sortHeader = header;
    m_sortAscending = ascending;
    const auto is = [&header](const char16_t *name) {
        return header.compare(QStringView(name), Qt::CaseInsensitive) == 0;
    };
    QStringList *sorted = nullptr;
    // Host Name sorts the URL list, because hosts are derived from the URLs and are reindexed
    // after the sort.
    if (is(u"Host Name") || is(u"URL"))
        sorted = &m_urls;
    else if (is(u"Title"))
        sorted = &m_titles;
    else if (is(u"Snippet"))
        sorted = &m_snippets;
    if (sorted) {
        SortList(*sorted, ascending);
        if (sorted == &m_urls)
            IndexHosts();
        m_rowCount = int(sorted->size());
        // Numbering without the point ("1" rather than "1.") marks a sorted order, as opposed to
        // the result order a fill gives.
        Number(false);
        return SortAction::Sorted;
    }
    if (header == QStringLiteral("#")) {
        // The result order comes back with the next fill; either way no sort mark stays.
        m_sortHeader.clear();
        // A refill is requested only once a fill has set the engine. Before that, "#" gives
        // MarkOnly.
        if (m_nEngine >= 0 && m_nEngine <= 2)
            return SortAction::RefillRequested;
    }
    return SortAction::MarkOnly;
}

RankComparisonLayout LayOutRankComparison(int width, int height)
{
    RankComparisonLayout layout;
    // A width of 301 gives a third of 100: columns at x 0, 101 and 201, with widths 100, 99 and
    // 99. A height below 24 gives lists of zero height.
    const int third = qMax(0, width) / 3;
    const int listHeight = qMax(0, height - RankComparisonLayout::kCaptionHeight);
    for (int i = 0; i < 3; ++i) {
        const int x = i == 0 ? 0 : i * third + 1;
        const int w = qMax(0, i == 0 ? third : third - 1);
        layout.captions.at(size_t(i)) = QRect(x, 0, w, RankComparisonLayout::kCaptionHeight);
        layout.lists.at(size_t(i)) = QRect(x, RankComparisonLayout::kCaptionHeight, w, listHeight);
    }
    return layout;
}

int RankScrollRows(int foundRow, int topRow)
{
    // A found row of 7 with top row 3 scrolls 4 rows down. A host that was not found, with top row
    // 3, scrolls -3, back to row 0.
    return foundRow >= 0 ? foundRow - topRow : -topRow;
}

CSERankComparison::CSERankComparison()
    : m_lists { CSERankListModel(EngineName(kGoogle)), CSERankListModel(EngineName(kYahoo)),
        CSERankListModel(EngineName(kBing)) }
{ }

void CSERankComparison::FillEngineList(const CSearchResultTableData &results, int engine)
{
    if (!IsEngine(engine) || !List(engine).Fill(results, engine))
        return;
    m_topRows.at(size_t(engine)) = 0;
    // Every caption loses its icon, so the found or missing icons of an earlier selection do not
    // stay after a refill.
    m_captionIcons.fill(kCaptionNoIcon);
}

void CSERankComparison::FillAll(const CSearchResultTableData &results)
{
    for (int engine = 0; engine < 3; ++engine)
        FillEngineList(results, engine);
}

int CSERankComparison::FindHostInList(int engine, const QString &host) const
{
    return IsEngine(engine) ? List(engine).FindHost(host) : -1;
}

void CSERankComparison::UpdateMarks() const
{
    std::array<quint64, 3> generations;
    for (size_t i = 0; i < 3; ++i)
        generations.at(i) = m_lists.at(i).Generation();
    // Marks depend on all three lists, so a change in any one generation rebuilds all of them. The
    // all-ones starting generations force the first build.
    if (generations == m_markedGenerations)
        return;
    for (int engine = 0; engine < 3; ++engine) {
        const CSERankListModel &list = List(engine);
        const int own = list.OwnEngine();
        QList<bool> &marks = m_marks.at(size_t(engine));
        marks = QList<bool>(list.Urls().size(), false);
        for (qsizetype row = 0; row < marks.size(); ++row) {
            const QString host = list.HostAt(int(row));
            // The loop stops at the first other list that holds the host. The list's own engine,
            // taken from its section name, is never compared with itself.
            for (int other = 0; other < 3 && !marks.at(row); ++other)
                marks[row] = other != own && FindHostInList(other, host) >= 0;
        }
    }
    m_markedGenerations = generations;
}

bool CSERankComparison::IsRowMarked(int engine, int row) const
{
    if (!IsEngine(engine))
        return false;
    // An empty list answers false without triggering a rebuild of the marks.
    if (List(engine).RowCount() == 0)
        return false;
    UpdateMarks();
    return m_marks.at(size_t(engine)).value(row, false);
}

int CSERankComparison::ScrollToHost(int engine, const QString &host)
{
    if (!IsEngine(engine))
        return -1;
    const int found = FindHostInList(engine, host);
    // A missing host resets the list's top row to 0 and shows the missing icon.
    m_topRows.at(size_t(engine)) = found >= 0 ? found : 0;
    m_captionIcons.at(size_t(engine)) = found >= 0 ? kCaptionHostFound : kCaptionHostMissing;
    return m_topRows.at(size_t(engine));
}

bool CSERankComparison::OnResultSelected(int engine, const QList<int> &selectedRows)
{
    // Empty selections and multiple selections do nothing.
    if (!IsEngine(engine) || selectedRows.size() != 1)
        return false;
    const int row = selectedRows.first();
    const CSERankListModel &list = List(engine);
    if (row < 0 || row >= list.Urls().size())
        return false;
    const QString host = list.HostAt(row);
    for (int other = 0; other < 3; ++other) {
        if (other != engine)
            ScrollToHost(other, host);
    }
    m_captionIcons.at(size_t(engine)) = kCaptionHostFound;
    return true;
}

} // namespace zv
