/*
 * Turns stored search lookups into per-site ranks for a list of tracked sites. SiteMatcher scans a
 * lookup's result URLs in rank order and caches each URL's host. For each site it records the
 * first result whose host lies under that site's domain. SiteRanks gives one row per lookup and
 * site. RankTrends walks those rows in order, keeping the last and best rank per keyword, site and
 * engine. LastTwoRanks picks the two latest lookups per keyword and engine and matches both; its
 * history overload reads the lookups first.
 */
#include "history/RankHistory.h"

#include "history/ProjectHistory.h"
#include "history/SiteDomain.h"

#include <QHash>

#include <map>

namespace zv {

namespace {

// The sites of one lookup's results: for each site, its best rank and URL.
class SiteMatcher
{
public:
    explicit SiteMatcher(const QStringList &sites)
        : m_sites(sites)
    { }

    // Best rank (from 1) and URL per site of `lookup`; rank 0 where the site is absent.
    std::vector<std::pair<int, QString>> Match(const LookupRecord &lookup)
    {
        // Every site starts at rank 0 with no URL; `missing` counts the sites still without a hit,
        // so the scan stops once all are found.
        std::vector<std::pair<int, QString>> found(size_t(m_sites.size()), { 0, QString() });
        qsizetype missing = m_sites.size();
        for (qsizetype i = 0; i < lookup.urls.size() && missing > 0; ++i) {
            const QString &host = HostOf(lookup.urls.at(i));
            for (qsizetype s = 0; s < m_sites.size(); ++s) {
                auto &slot = found[size_t(s)];
                if (slot.first == 0 && HostBelongsTo(host, m_sites.at(s))) {
                    slot = { int(i + 1), lookup.urls.at(i) };
                    --missing;
                }
            }
        }
        return found;
    }

private:
    // Hosts are cached per URL text across lookups. The returned reference points into the hash
    // and holds only until the next call.
    const QString &HostOf(const QString &url)
    {
        auto it = m_hosts.constFind(url);
        if (it == m_hosts.constEnd()) {
            // The cache is emptied once past 200000 entries, which bounds its memory at the cost
            // of parsing again.
            if (m_hosts.size() > 200000)
                m_hosts.clear();
            it = m_hosts.insert(url, HostOfUrlOrHost(url));
        }
        return *it;
    }

    QStringList m_sites;
    QHash<QString, QString> m_hosts;
};

// Turns the matcher's 0 for "absent" into no rank.
std::optional<int> RankOf(int rank)
{
    return rank > 0 ? std::optional<int>(rank) : std::nullopt;
}

} // namespace

std::vector<SiteRank> SiteRanks(const std::vector<LookupRecord> &lookups, const QStringList &sites)
{
    std::vector<SiteRank> ranks;
    // Lookups times sites rows, e.g. 10 lookups and 3 sites give 30.
    ranks.reserve(lookups.size() * size_t(sites.size()));
    // One matcher serves all lookups so its host cache carries over.
    SiteMatcher matcher(sites);
    for (const LookupRecord &lookup : lookups) {
        const auto found = matcher.Match(lookup);
        for (qsizetype s = 0; s < sites.size(); ++s) {
            SiteRank rank;
            rank.time = lookup.time;
            rank.engine = lookup.engine;
            rank.keyword = lookup.keyword;
            rank.site = sites.at(s);
            rank.rank = RankOf(found[size_t(s)].first);
            rank.url = found[size_t(s)].second;
            rank.status = lookup.status;
            ranks.push_back(std::move(rank));
        }
    }
    return ranks;
}

// "The lookup before" is the previous row with the same key in the given order, not the previous
// by time.
std::vector<RankTrend> RankTrends(const std::vector<SiteRank> &ranks)
{
    struct Seen
    {
        bool any = false;
        std::optional<int> last;
        std::optional<int> best;
    };
    QHash<QString, Seen> seen;
    std::vector<RankTrend> trends;
    trends.reserve(ranks.size());
    for (const SiteRank &rank : ranks) {
        // Lower-cased keyword, site and engine joined by newlines, so "Shoes" and "shoes" share
        // one trend.
        const QString key
            = QStringLiteral("%1\n%2\n%3").arg(rank.keyword.toLower(), rank.site).arg(rank.engine);
        Seen &before = seen[key];
        RankTrend trend;
        trend.rank = rank;
        // A change needs both ranks: last 5 and now 3 gives +2 (moved up). After a row with no
        // rank there is no change.
        if (before.any && before.last && rank.rank)
            trend.change = *before.last - *rank.rank;
        // Best is the smallest rank seen so far, this row included; a row without a rank keeps the
        // earlier best.
        if (rank.rank && (!before.best || *rank.rank < *before.best))
            before.best = rank.rank;
        trend.best = before.best;
        before.any = true;
        // Last is overwritten even when there is no rank, so the row after a missing rank shows no
        // change.
        before.last = rank.rank;
        trends.push_back(std::move(trend));
    }
    return trends;
}

std::vector<RankChange> LastTwoRanks(
    const std::vector<LookupRecord> &lookups, const QStringList &sites)
{
    // Per keyword and engine, the last two lookups; keywords in the order first met.
    struct Pair
    {
        const LookupRecord *previous = nullptr;
        const LookupRecord *latest = nullptr;
    };
    // keywordOrder keeps each lower-cased keyword once, in the order first met; spelling keeps its
    // first spelling for output.
    QStringList keywordOrder;
    QHash<QString, QString> spelling;
    // Keyed by lower-cased keyword and engine; it holds pointers into `lookups`.
    std::map<std::pair<QString, int>, Pair> pairs;
    for (const LookupRecord &lookup : lookups) {
        const QString key = lookup.keyword.toLower();
        if (!spelling.contains(key)) {
            spelling.insert(key, lookup.keyword);
            keywordOrder.append(key);
        }
        Pair &pair = pairs[{ key, lookup.engine }];
        // `a` is later when `b` is empty, or `a` has a later time, with ties going to the larger
        // id. Input times t1, t3, t2 leave latest t3 and previous t2.
        const auto later = [](const LookupRecord *a, const LookupRecord *b) {
            return !b || a->time > b->time || (a->time == b->time && a->id > b->id);
        };
        if (later(&lookup, pair.latest)) {
            pair.previous = pair.latest;
            pair.latest = &lookup;
        } else if (later(&lookup, pair.previous)) {
            pair.previous = &lookup;
        }
    }
    std::vector<RankChange> changes;
    SiteMatcher matcher(sites);
    for (const QString &key : keywordOrder) {
        // Only engines 0, 1 and 2 are reported, in that order.
        for (int engine = 0; engine < 3; ++engine) {
            const auto it = pairs.find({ key, engine });
            if (it == pairs.end())
                continue;
            const Pair &pair = it->second;
            // Latest is always set, since an entry is made while its first lookup becomes latest.
            const auto latest = matcher.Match(*pair.latest);
            std::vector<std::pair<int, QString>> previous;
            if (pair.previous)
                previous = matcher.Match(*pair.previous);
            for (qsizetype s = 0; s < sites.size(); ++s) {
                RankChange change;
                change.keyword = spelling.value(key);
                change.engine = engine;
                change.site = sites.at(s);
                change.to = RankOf(latest[size_t(s)].first);
                change.toTime = pair.latest->time;
                if (pair.previous) {
                    change.hasPrevious = true;
                    change.from = RankOf(previous[size_t(s)].first);
                    change.fromTime = pair.previous->time;
                }
                changes.push_back(std::move(change));
            }
        }
    }
    return changes;
}

bool LastTwoRanks(
    CProjectHistory &history, const QStringList &sites, std::vector<RankChange> &changes)
{
    std::vector<LookupRecord> lookups;
    // On a failed read `changes` is left as it was.
    if (!history.ReadLatest(2, lookups))
        return false;
    changes = LastTwoRanks(lookups, sites);
    return true;
}

} // namespace zv
