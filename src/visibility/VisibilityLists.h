// The open rank lists of the visibility store: their names, files and figures.

#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace zv {

// The lists the visibility store keeps, one file each.
enum class VisibilityList { Tranco = 0, Majestic = 1, WebGraph = 2 };

inline constexpr std::array<VisibilityList, 3> kVisibilityLists
    = { VisibilityList::Tranco, VisibilityList::Majestic, VisibilityList::WebGraph };

// The most figures one entry of a list holds.
inline constexpr int kMaxListFigures = 3;

// "tranco", "majestic", "webgraph": the name on the command line and in the JSON.
QString ListName(VisibilityList list);
// The list a name stands for (case ignored).
std::optional<VisibilityList> ListFromName(const QString &name);
// "Tranco", "Majestic Million", "Web Graph": the name a user reads.
QString ListTitle(VisibilityList list);
// The number of figures an entry of the list holds: Tranco its rank; Majestic its rank, its
// referring subnets and IPs; the web graph its harmonic-centrality and PageRank positions.
int ListFigureCount(VisibilityList list);
// The site-table column of each figure, in the order of the entry's figures.
QStringList ListFigureColumns(VisibilityList list);
// The store's file of the list in its folder ("tranco.zvv").
QString ListFileName(VisibilityList list);
// The settings key of the list's download address ("Tranco URL", ...).
QString ListUrlKey(VisibilityList list);
// The public download address of the list.
QString DefaultListUrl(VisibilityList list);

} // namespace zv
