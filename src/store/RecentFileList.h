// CRecentFileList: the most recently used project files.

#pragma once

#include <QString>
#include <QStringList>

namespace zv {

class CSettingsStore;

// The most-recently-used project files in section "Recent File List": "File1" (the most recent)
// to "File4". Changes are written to the settings store at once.
class CRecentFileList
{
public:
    static constexpr int kDefaultSize = 4;

    explicit CRecentFileList(CSettingsStore &settings, int size = kDefaultSize);

    // The stored paths, most recent first, without empty entries.
    QStringList Entries() const;
    // Puts `path` first, removing an equal entry and dropping the oldest beyond the size.
    void Add(const QString &path);
    void Remove(const QString &path);

private:
    void Store(const QStringList &entries);

    CSettingsStore &m_settings;
    int m_size;
};

} // namespace zv
