/*
 * Keeps the per-user settings in an INI file through QSettings and adds case-insensitive names,
 * slash escaping, table defaults and a mutex that serializes access. Reads go through
 * ExistingPath, which finds the stored spelling of the section and then of the key. It yields an
 * empty path when either is missing, so the read falls back to its default. Writes go through
 * PathForWrite, which reuses a stored spelling when one exists and escapes new names otherwise.
 * AppSettings creates the process-wide store at DefaultPath on first use, unless
 * InstallAppSettings has already put one in place.
 */
#include "settings/SettingsStore.h"

#include "settings/SettingsTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace zv {

namespace {

// QSettings treats "/" and "\" as group separators; names of this store never nest.
QString EscapeName(const QString &name)
{
    // Swaps each slash for a look-alike character. A name such as "a/b" then stays one key instead
    // of a group path. UnescapeName reverses this for Keys.
    QString escaped = name;
    escaped.replace(QLatin1Char('/'), QChar(0x2215)); // division slash
    escaped.replace(QLatin1Char('\\'), QChar(0x2216)); // set minus
    return escaped;
}

QString UnescapeName(const QString &name)
{
    QString plain = name;
    plain.replace(QChar(0x2215), QLatin1Char('/'));
    plain.replace(QChar(0x2216), QLatin1Char('\\'));
    return plain;
}

QString FindNoCase(const QStringList &names, const QString &wanted)
{
    // Stored names are escaped, so the wanted name is escaped before comparing. The stored
    // spelling of the first match is returned, or an empty string when there is none.
    const QString escaped = EscapeName(wanted);
    for (const QString &name : names) {
        if (name.compare(escaped, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

} // namespace

CSettingsStore::CSettingsStore(const QString &iniPath)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{ }

CSettingsStore::~CSettingsStore()
{
    // Flushes unsynced writes to the file before the QSettings object goes away.
    m_settings->sync();
}

QString CSettingsStore::DefaultPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Zentravox/ZENTRAVOX.ini");
}

QString CSettingsStore::FilePath() const
{
    return m_settings->fileName();
}

// These lookups take no lock themselves. Every caller in this file already holds m_mutex.
QString CSettingsStore::StoredSection(const QString &section) const
{
    return FindNoCase(m_settings->childGroups(), section);
}

QString CSettingsStore::StoredKey(const QString &storedSection, const QString &key) const
{
    // Group must be ended again. Otherwise later paths would be resolved inside this group.
    m_settings->beginGroup(storedSection);
    const QString found = FindNoCase(m_settings->childKeys(), key);
    m_settings->endGroup();
    return found;
}

QString CSettingsStore::ExistingPath(const QString &section, const QString &key) const
{
    // Empty names never match, so reads of them return their default.
    if (section.isEmpty() || key.isEmpty())
        return {};
    const QString storedSection = StoredSection(section);
    if (storedSection.isEmpty())
        return {};
    const QString storedKey = StoredKey(storedSection, key);
    if (storedKey.isEmpty())
        return {};
    return storedSection + QLatin1Char('/') + storedKey;
}

QString CSettingsStore::PathForWrite(const QString &section, const QString &key) const
{
    QString storedSection = StoredSection(section);
    if (storedSection.isEmpty())
        storedSection = EscapeName(section);
    QString storedKey = StoredKey(storedSection, key);
    if (storedKey.isEmpty())
        storedKey = EscapeName(key);
    return storedSection + QLatin1Char('/') + storedKey;
}

int CSettingsStore::GetInt(const QString &section, const QString &key, int defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    const QString path = ExistingPath(section, key);
    if (path.isEmpty())
        return defaultValue;
    const QVariant value = m_settings->value(path);
    bool ok = false;
    // The value is parsed as trimmed text, so hand-edited entries count too. Text that is not a
    // number gives the default. Example of the wrap below: 4294967295 becomes -1.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return defaultValue;
    // Values written by hand beyond 32 bits wrap as a DWORD would.
    return static_cast<int>(static_cast<quint32>(number));
}

QString CSettingsStore::GetText(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    const QString path = ExistingPath(section, key);
    if (path.isEmpty())
        return defaultValue;
    const QVariant value = m_settings->value(path);
    // In the INI format an unquoted value that contains commas is read as a list. Joining with ','
    // restores the text as it was written.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QByteArray CSettingsStore::GetBytes(
    const QString &section, const QString &key, const QByteArray &defaultValue) const
{
    QMutexLocker lock(&m_mutex);
    const QString path = ExistingPath(section, key);
    if (path.isEmpty())
        return defaultValue;
    const QVariant value = m_settings->value(path);
    // Only a stored byte array counts. Any other stored value yields the default.
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return defaultValue;
}

int CSettingsStore::GetInt(const QString &section, const QString &key) const
{
    // The table default is looked up before GetInt takes the lock.
    return GetInt(section, key, DefaultInt(section, key));
}

QString CSettingsStore::GetText(const QString &section, const QString &key) const
{
    return GetText(section, key, DefaultText(section, key));
}

bool CSettingsStore::Write(const QString &section, const QString &key, const QVariant &value)
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    m_settings->setValue(PathForWrite(section, key), value);
    // The value is only held in memory until Sync or destruction. The result reports whether the
    // file is writable, not whether it has been written.
    return m_settings->isWritable();
}

bool CSettingsStore::SetInt(const QString &section, const QString &key, int value)
{
    return Write(section, key, value);
}

bool CSettingsStore::SetText(const QString &section, const QString &key, const QString &value)
{
    return Write(section, key, value);
}

bool CSettingsStore::SetBytes(const QString &section, const QString &key, const QByteArray &value)
{
    return Write(section, key, value);
}

bool CSettingsStore::HasValue(const QString &section, const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return !ExistingPath(section, key).isEmpty();
}

bool CSettingsStore::DeleteKey(const QString &section, const QString &key)
{
    QMutexLocker lock(&m_mutex);
    const QString path = ExistingPath(section, key);
    if (path.isEmpty())
        return false;
    // Removes the entry under its stored spelling, so a name given in another case deletes the
    // same entry.
    m_settings->remove(path);
    return true;
}

QStringList CSettingsStore::Keys(const QString &section) const
{
    QMutexLocker lock(&m_mutex);
    const QString storedSection = StoredSection(section);
    if (storedSection.isEmpty())
        return {};
    m_settings->beginGroup(storedSection);
    QStringList keys = m_settings->childKeys();
    m_settings->endGroup();
    // Unescaped so callers see the names as they were written.
    for (QString &key : keys)
        key = UnescapeName(key);
    return keys;
}

bool CSettingsStore::Sync()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

namespace {
// Function-local static, so the slot exists from the first call on.
std::unique_ptr<CSettingsStore> &AppSettingsSlot()
{
    static std::unique_ptr<CSettingsStore> store;
    return store;
}
} // namespace

CSettingsStore &AppSettings()
{
    auto &slot = AppSettingsSlot();
    if (!slot)
        slot = std::make_unique<CSettingsStore>(CSettingsStore::DefaultPath());
    return *slot;
}

void InstallAppSettings(std::unique_ptr<CSettingsStore> store)
{
    // Assigning to the slot destroys the previous store, whose destructor syncs it. References
    // obtained from AppSettings before this call refer to that destroyed store.
    AppSettingsSlot() = std::move(store);
}

} // namespace zv
