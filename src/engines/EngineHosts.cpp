/*
 * Resolves service host names from the "Hosts" settings section, falling back to the defaults of
 * the settings table, and expands query templates. GoogleHostForRegion builds a per-region key
 * from the lowercased region code and reads it with a computed fallback. FillQueryTemplate
 * substitutes the host and term into a template in one left-to-right scan.
 */
#include "engines/EngineHosts.h"

#include "engines/MarketRegions.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

namespace zv {

QString ServiceHost(const CSettingsStore &settings, const QString &key)
{
    // A stored value of only blanks counts as empty and yields the default.
    const QString value = settings.GetText(section::Hosts, key).trimmed();
    return value.isEmpty() ? DefaultText(section::Hosts, key).trimmed() : value;
}

QString GoogleHostForRegion(const CSettingsStore &settings, const QString &region)
{
    const QString code = RegionCode(region).toLower();
    // The United States are served by the international host.
    if (code.isEmpty() || code == QStringLiteral("us") || !IsHostSafeRegionCode(code))
        return ServiceHost(settings, hostkey::Google);
    const QString key = hostkey::Google + QLatin1Char(' ') + code;
    const QString fallback = FindSetting(section::Hosts, key)
        ? DefaultText(section::Hosts, key)
        : QStringLiteral("www.google.") + code;
    // A stored value of only blanks also yields the fallback.
    const QString value = settings.GetText(section::Hosts, key, fallback).trimmed();
    return value.isEmpty() ? fallback : value;
}

QString FillQueryTemplate(const QString &queryTemplate, const QString &host, const QString &term)
{
    static const QString hostSlot = QStringLiteral("{host}");
    static const QString termSlot = QStringLiteral("{term}");
    QString result;
    result.reserve(queryTemplate.size() + host.size() + term.size());
    qsizetype pos = 0;
    while (pos < queryTemplate.size()) {
        const qsizetype brace = queryTemplate.indexOf(QLatin1Char('{'), pos);
        if (brace < 0) {
            result += QStringView(queryTemplate).mid(pos);
            break;
        }
        result += QStringView(queryTemplate).mid(pos, brace - pos);
        const QStringView rest = QStringView(queryTemplate).mid(brace);
        // Inserted text is not scanned again, so a term that holds "{host}" stays literal.
        if (rest.startsWith(hostSlot)) {
            result += host;
            pos = brace + hostSlot.size();
        } else if (rest.startsWith(termSlot)) {
            result += term;
            pos = brace + termSlot.size();
        } else {
            // An unknown brace such as "{x}" is copied as is, and scanning resumes right after the
            // brace.
            result += QLatin1Char('{');
            pos = brace + 1;
        }
    }
    return result;
}

} // namespace zv
