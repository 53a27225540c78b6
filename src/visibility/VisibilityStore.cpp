/*
 * Keeps one opened list file per VisibilityList in a folder and looks up a host in all of them.
 * Refresh opens or reopens the files: it compares each file's identity with the one seen last,
 * reopens only files that changed, and keeps an error text for those that fail. Lookup asks each
 * opened file for the host and, failing that, for its domain. VisibilityFigures::Columns then lays
 * out the hits in the column order of VisibilityColumns.
 */
#include "visibility/VisibilityStore.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectStore.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace zv {

namespace {

// Built from device, inode and change time in nanoseconds: a replaced file gets a new inode and a
// rewritten one a new change time, so both give a new text. A file that cannot be stat'ed, such as
// a missing one, gives an empty text.
QString FileIdentity(const QString &path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return QStringLiteral("%1:%2:%3.%4")
        .arg(info.st_dev)
        .arg(info.st_ino)
        .arg(info.st_ctim.tv_sec)
        .arg(info.st_ctim.tv_nsec);
}

} // namespace

std::vector<std::pair<QString, std::optional<quint32>>> VisibilityFigures::Columns() const
{
    std::vector<std::pair<QString, std::optional<quint32>>> columns;
    for (VisibilityList list : kVisibilityLists) {
        const std::optional<ListFigures> &found = lists[std::size_t(list)];
        const QStringList names = ListFigureColumns(list);
        for (int i = 0; i < names.size(); ++i) {
            std::optional<quint32> value;
            // A list with no hit, or one that is not open, still adds its columns with no value,
            // so every result has the same columns in the same order.
            if (found)
                value = (*found)[std::size_t(i)];
            columns.emplace_back(names.at(i), value);
        }
    }
    return columns;
}

bool IsListOld(const QDateTime &imported, const QDateTime &now)
{
    // An invalid import time is never old. The age must exceed kListOldAfterDays, so a list
    // exactly that many days old is not old yet.
    return imported.isValid() && imported.daysTo(now) > kListOldAfterDays;
}

QStringList VisibilityColumns()
{
    QStringList columns;
    for (VisibilityList list : kVisibilityLists)
        columns += ListFigureColumns(list);
    return columns;
}

CVisibilityStore::CVisibilityStore(const QString &folder)
    : m_folder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
{ }

QString CVisibilityStore::FolderFor(CSettingsStore &settings)
{
    // Without a data directory of its own the default one is only named, not made: a lookup
    // creates no folders.
    const bool configured
        = !settings.GetText(section::Settings, key::DataDirectory).trimmed().isEmpty();
    const QString dataDirectory = configured ? CProjectStore(settings).GetDataDirectory()
                                             : CProjectStore::DefaultDataDirectory();
    return dataDirectory + QStringLiteral("visibility/");
}

QString CVisibilityStore::ListPath(VisibilityList list) const
{
    return m_folder + ListFileName(list);
}

void CVisibilityStore::Refresh()
{
    for (VisibilityList list : kVisibilityLists) {
        Slot &slot = m_slots[std::size_t(list)];
        const QString path = ListPath(list);
        const QString identity = FileIdentity(path);
        // Skipped when the identity is unchanged and the slot is settled: already open, already
        // failed with a message, or missing both then and now. A file that failed is not retried
        // until it changes.
        if (identity == slot.identity && (slot.file || !slot.error.isEmpty() || identity.isEmpty()))
            continue;
        slot.identity = identity;
        slot.error.clear();
        slot.file.reset();
        if (identity.isEmpty())
            continue;
        auto file = std::make_unique<CListFile>();
        QString error;
        if (!file->Open(path, &error) || file->Info().list != list) {
            slot.error
                = error.isEmpty() ? QStringLiteral("%1: holds another list").arg(path) : error;
            continue;
        }
        slot.file = std::move(file);
    }
}

const CListFile *CVisibilityStore::List(VisibilityList list) const
{
    return m_slots[std::size_t(list)].file.get();
}

QString CVisibilityStore::OpenError(VisibilityList list) const
{
    return m_slots[std::size_t(list)].error;
}

VisibilityFigures CVisibilityStore::Lookup(const QString &hostOrUrl) const
{
    return Lookup(HostNamesOf(hostOrUrl));
}

VisibilityFigures CVisibilityStore::Lookup(const HostNames &names) const
{
    VisibilityFigures figures;
    figures.names = names;
    // An empty lookup host returns the names with no figures at all.
    if (names.lookupHost.isEmpty())
        return figures;
    const QByteArray host = names.lookupHost.toUtf8();
    const QByteArray domain = names.domain.toUtf8();
    for (VisibilityList list : kVisibilityLists) {
        const CListFile *file = List(list);
        if (!file)
            continue;
        ListFigures found {};
        // The full host is tried first, and its domain only when the two differ, so a hit on the
        // host wins over a hit on the domain.
        if (file->Find(std::string_view(host.constData(), std::size_t(host.size())), found)
            || (domain != host
                && file->Find(
                    std::string_view(domain.constData(), std::size_t(domain.size())), found)))
            figures.lists[std::size_t(list)] = found;
    }
    return figures;
}

} // namespace zv
