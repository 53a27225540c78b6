/*
 * Keeps the recent files as numbered keys in the settings. Entries reads the keys, Add and Remove
 * edit the list in memory, and Store writes back every slot from File1 up to the size.
 */
#include "store/RecentFileList.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QDir>

namespace zv {

namespace {

QString EntryKey(int index)
{
    // Keys are one-based: index 0 is "File1".
    return QStringLiteral("File%1").arg(index + 1);
}

} // namespace

CRecentFileList::CRecentFileList(CSettingsStore &settings, int size)
    : m_settings(settings)
    , m_size(qMax(1, size))
{ }

QStringList CRecentFileList::Entries() const
{
    QStringList entries;
    for (int i = 0; i < m_size; ++i) {
        const QString path = m_settings.GetText(section::RecentFileList, EntryKey(i), QString());
        if (!path.isEmpty())
            entries.append(path);
    }
    return entries;
}

void CRecentFileList::Add(const QString &path)
{
    if (path.isEmpty())
        return;
    // The path is made absolute and clean before the comparison, so a relative and an absolute
    // spelling of one file become a single entry.
    const QString absolute = QDir::cleanPath(QDir().absoluteFilePath(path));
    QStringList entries = Entries();
    entries.removeAll(absolute);
    entries.prepend(absolute);
    Store(entries);
}

void CRecentFileList::Remove(const QString &path)
{
    QStringList entries = Entries();
    entries.removeAll(QDir::cleanPath(QDir().absoluteFilePath(path)));
    Store(entries);
}

void CRecentFileList::Store(const QStringList &entries)
{
    // value(i) gives an empty text past the end of the list. Those slots are therefore cleared,
    // and this is how an entry pushed beyond the size is dropped.
    for (int i = 0; i < m_size; ++i)
        m_settings.SetText(section::RecentFileList, EntryKey(i), entries.value(i));
}

} // namespace zv
