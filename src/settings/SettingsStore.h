// CSettingsStore: the per-user settings (an INI file): numbers, texts and bytes by section and key.

#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace zv {

// The per-user settings store: integers, texts and byte arrays by section and key.
//
// Section and key names are matched without regard to case: the first spelling written is kept
// and later reads and writes in any other case reach the same value. Every read names its
// default; the overloads without a default take it from the table of settings (SettingsTable.h).
// The store is an INI file; reads and writes may come from any thread.
class CSettingsStore
{
public:
    // Opens the store at `iniPath`; the file and its folder are created on the first write.
    explicit CSettingsStore(const QString &iniPath);
    ~CSettingsStore();

    CSettingsStore(const CSettingsStore &) = delete;
    CSettingsStore &operator=(const CSettingsStore &) = delete;

    // ~/.config/Zentravox/ZENTRAVOX.ini (XDG_CONFIG_HOME respected).
    static QString DefaultPath();

    QString FilePath() const;

    int GetInt(const QString &section, const QString &key, int defaultValue) const;
    QString GetText(const QString &section, const QString &key, const QString &defaultValue) const;
    QByteArray GetBytes(
        const QString &section, const QString &key, const QByteArray &defaultValue = {}) const;

    // Reads with the default of the table of settings (0 or "" for a name the table lacks).
    int GetInt(const QString &section, const QString &key) const;
    QString GetText(const QString &section, const QString &key) const;

    bool SetInt(const QString &section, const QString &key, int value);
    bool SetText(const QString &section, const QString &key, const QString &value);
    bool SetBytes(const QString &section, const QString &key, const QByteArray &value);

    bool HasValue(const QString &section, const QString &key) const;
    bool DeleteKey(const QString &section, const QString &key);
    QStringList Keys(const QString &section) const;

    // Writes pending changes to the file; false when the file cannot be written.
    bool Sync();

private:
    QString StoredSection(const QString &section) const;
    QString StoredKey(const QString &storedSection, const QString &key) const;
    QString ExistingPath(const QString &section, const QString &key) const;
    QString PathForWrite(const QString &section, const QString &key) const;
    bool Write(const QString &section, const QString &key, const QVariant &value);

    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};

// The store of this process. The programs install it once at start (after reading --settings);
// until then it is the user's own store.
CSettingsStore &AppSettings();
void InstallAppSettings(std::unique_ptr<CSettingsStore> store);

} // namespace zv
