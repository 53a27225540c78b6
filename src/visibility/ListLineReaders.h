// The line readers of the open rank lists: one line of a Tranco, Majestic Million or web-graph
// file to an entry.

#pragma once

#include "visibility/VisibilityLists.h"

#include <QtGlobal>

#include <array>
#include <string>
#include <string_view>

namespace zv {

// The longest host name an entry may carry (DNS limit).
inline constexpr std::size_t kMaxListHostLength = 253;

// One entry of a list: the host name (lower-case ASCII, punycode for international names, no
// trailing dot) and its figures in the order of ListFigureColumns().
struct ListEntry
{
    std::string host;
    std::array<quint32, kMaxListFigures> figures {};
};

enum class ListLineKind {
    Entry, // `entry` holds the line's entry
    Header, // the list's header line
    Blank, // an empty line: neither counted nor refused
    Bad, // a line that cannot be read: skipped and counted
    NotTheList, // a first line that shows the file is not the list (another header)
};

struct ListLineResult
{
    ListLineKind kind = ListLineKind::Bad;
    // Why a line is Bad or NotTheList (a fixed text).
    const char *reason = "";
};

// Reads one line of the list, without its line end (a trailing CR is dropped here).
// `lineNumber` counts from 1: the header is looked for on the first line only, and Majestic and
// web-graph files must start with theirs. Never throws; `entry` is changed only for an Entry.
//
// - Tranco: "rank,domain" (an optional first line "rank,domain" is a header);
// - Majestic Million: the twelve columns of its header, GlobalRank, Domain, RefSubNets and RefIPs
//   read;
// - web graph: six tab-separated columns, "#harmonicc_pos #harmonicc_val #pr_pos #pr_val
//   #host_rev #n_hosts", the reversed name ("com.example") turned round.
ListLineResult ReadListLine(
    VisibilityList list, std::string_view line, qint64 lineNumber, ListEntry &entry);

// Makes `name` an entry's host name in `out`: ASCII letters lowered, one trailing dot dropped,
// international names in punycode; false for a name that is no host name (empty labels,
// characters other than letters, digits, "-" and "_", longer than kMaxListHostLength).
bool NormalizeListHost(std::string_view name, std::string &out);

} // namespace zv
