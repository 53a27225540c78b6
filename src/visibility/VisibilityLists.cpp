/*
 * Maps each VisibilityList to its fixed texts: the command-line name, the title users read, the
 * figure columns, the store file name, the settings key and the default download address. Each
 * function switches on the list and returns an empty value, or 0, for a value outside the enum.
 * ListFromName works the other way, walking kVisibilityLists and comparing against ListName.
 */
#include "visibility/VisibilityLists.h"

#include "data/ColumnNames.h"

namespace zv {

QString ListName(VisibilityList list)
{
    switch (list) {
    case VisibilityList::Tranco:
        return QStringLiteral("tranco");
    case VisibilityList::Majestic:
        return QStringLiteral("majestic");
    case VisibilityList::WebGraph:
        return QStringLiteral("webgraph");
    }
    return {};
}

std::optional<VisibilityList> ListFromName(const QString &name)
{
    for (VisibilityList list : kVisibilityLists) {
        // The input is trimmed and compared without regard to case, so " Majestic " finds the
        // Majestic list.
        if (ListName(list).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return list;
    }
    return std::nullopt;
}

QString ListTitle(VisibilityList list)
{
    switch (list) {
    case VisibilityList::Tranco:
        return QStringLiteral("Tranco");
    case VisibilityList::Majestic:
        return QStringLiteral("Majestic Million");
    case VisibilityList::WebGraph:
        return QStringLiteral("Web Graph");
    }
    return {};
}

int ListFigureCount(VisibilityList list)
{
    // As many as ListFigureColumns names; asked once a row, so it builds no list.
    switch (list) {
    // These counts must match the sizes of the ListFigureColumns lists (1, 3 and 2) and stay
    // within kMaxListFigures.
    case VisibilityList::Tranco:
        return 1;
    case VisibilityList::Majestic:
        return 3;
    case VisibilityList::WebGraph:
        return 2;
    }
    return 0;
}

QStringList ListFigureColumns(VisibilityList list)
{
    switch (list) {
    case VisibilityList::Tranco:
        return { column::TrancoRank };
    case VisibilityList::Majestic:
        return { column::MajesticRank, column::ReferringSubnets, column::ReferringIps };
    case VisibilityList::WebGraph:
        return { column::WebGraphRank, column::WebGraphPageRank };
    }
    return {};
}

QString ListFileName(VisibilityList list)
{
    // ListName is already lower-case, so the file is named, for example, "majestic.zvv".
    return ListName(list) + QStringLiteral(".zvv");
}

QString ListUrlKey(VisibilityList list)
{
    switch (list) {
    case VisibilityList::Tranco:
        return QStringLiteral("Tranco URL");
    case VisibilityList::Majestic:
        return QStringLiteral("Majestic URL");
    case VisibilityList::WebGraph:
        return QStringLiteral("Web Graph URL");
    }
    return {};
}

QString DefaultListUrl(VisibilityList list)
{
    switch (list) {
    case VisibilityList::Tranco:
        return QStringLiteral("https://tranco-list.eu/top-1m.csv.zip");
    case VisibilityList::Majestic:
        return QStringLiteral("https://downloads.majestic.com/majestic_million.csv");
    case VisibilityList::WebGraph:
        return QStringLiteral("https://data.commoncrawl.org/projects/hyperlinkgraph/"
                              "cc-main-2024-25-dec-jan-feb/domain/"
                              "cc-main-2024-25-dec-jan-feb-domain-ranks.txt.gz");
    }
    return {};
}

} // namespace zv
