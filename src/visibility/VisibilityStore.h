// CVisibilityStore: the imported rank lists in the data store's "visibility" folder and the
// lookup of a host's figures in them.

#pragma once

#include "visibility/DomainNames.h"
#include "visibility/ListFile.h"
#include "visibility/VisibilityLists.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zv {

class CSettingsStore;

// The figures of one host in the lists: per list the entry found for the host (without
// "www.") or else for its registrable domain; nothing where the list has no entry or is not
// imported.
struct VisibilityFigures
{
    HostNames names;
    std::array<std::optional<ListFigures>, kVisibilityLists.size()> lists;

    // The six site-table columns in order ("Tranco Rank", "Majestic Rank", "Referring Subnets",
    // "Referring IPs", "Web Graph Rank", "Web Graph PageRank") with their values.
    std::vector<std::pair<QString, std::optional<quint32>>> Columns() const;
};

// A list imported more than this many days ago is worth downloading again.
inline constexpr int kListOldAfterDays = 90;
// Whether a list imported at `imported` is older than kListOldAfterDays at `now`.
bool IsListOld(const QDateTime &imported, const QDateTime &now);

// The six columns of VisibilityFigures::Columns(), in order.
QStringList VisibilityColumns();

// The lists of the visibility store, one file per list in one folder that every project shares
// (`<Data Directory>/visibility/`). Lists are mapped when first needed and mapped again when
// their file was replaced by an import (Refresh), so a long-running program sees new imports.
class CVisibilityStore
{
public:
    explicit CVisibilityStore(const QString &folder);

    // The store's folder in the data store of `settings` (not created here; an import makes it).
    static QString FolderFor(CSettingsStore &settings);
    QString Folder() const { return m_folder; }
    QString ListPath(VisibilityList list) const;

    // Maps lists whose file appeared or was replaced since the last call; one file status per
    // list.
    void Refresh();

    // The list's file as last mapped; nullptr when it is not imported (or cannot be read:
    // OpenError says why).
    const CListFile *List(VisibilityList list) const;
    QString OpenError(VisibilityList list) const;

    VisibilityFigures Lookup(const QString &hostOrUrl) const;
    VisibilityFigures Lookup(const HostNames &names) const;

private:
    struct Slot
    {
        std::unique_ptr<CListFile> file;
        QString identity; // of the file last looked at, mapped or not
        QString error;
    };

    QString m_folder;
    std::array<Slot, kVisibilityLists.size()> m_slots;
};

} // namespace zv
