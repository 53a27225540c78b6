// RankHistory: tracked sites' ranks read from the stored lookups: per lookup, with the change
// since the lookup before and the best rank, and the last two lookups for a change report.

#pragma once

#include "history/LookupRecord.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace zv {

class CProjectHistory;

// A site's rank in one lookup: its best (smallest) rank there and the URL at that rank; no rank
// when none of the lookup's results belongs to the site.
struct SiteRank
{
    QDateTime time; // UTC
    int engine = -1;
    QString keyword;
    QString site;
    std::optional<int> rank;
    QString url;
    QString status;
};

// One row per lookup and site, in the lookups' order and then the sites' order.
std::vector<SiteRank> SiteRanks(const std::vector<LookupRecord> &lookups, const QStringList &sites);

// A SiteRank with what the rank list shows beside it: the change since the same site's rank in
// the lookup before of the same keyword and engine (positive: moved up; none when either rank is
// missing or there is no lookup before) and the best rank up to this lookup.
struct RankTrend
{
    SiteRank rank;
    std::optional<int> change;
    std::optional<int> best;
};
std::vector<RankTrend> RankTrends(const std::vector<SiteRank> &ranks);

// A site's ranks in the last two lookups of a keyword and engine; `from` is empty (and
// `hasPrevious` false) when the keyword and engine were looked up once only.
struct RankChange
{
    QString keyword;
    int engine = -1;
    QString site;
    bool hasPrevious = false;
    std::optional<int> from;
    std::optional<int> to;
    QDateTime fromTime; // UTC
    QDateTime toTime;

    bool Changed() const { return hasPrevious && from != to; }
};

// For every keyword and engine of the history and every site of `sites`: its ranks in the last
// two lookups, ordered by keyword (in the order the lookups read meet them), engine and site. False
// when the history cannot be read (its problems say why).
bool LastTwoRanks(
    CProjectHistory &history, const QStringList &sites, std::vector<RankChange> &changes);
// The same from lookups already read (any order, any number per keyword and engine).
std::vector<RankChange> LastTwoRanks(
    const std::vector<LookupRecord> &lookups, const QStringList &sites);

} // namespace zv
