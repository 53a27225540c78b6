#pragma once

#include <QString>

// Host names and query templates of the search engines and popularity services, read from the
// settings section "Hosts". A host may carry a port ("127.0.0.1:8080").
namespace zv {

class CSettingsStore;

namespace hostkey {
inline const QString Google = QStringLiteral("Google"); // the international web-search host
inline const QString Yahoo = QStringLiteral("Yahoo");
inline const QString Bing = QStringLiteral("Bing");
inline const QString Blekko = QStringLiteral("Blekko");
inline const QString Altavista = QStringLiteral("Altavista");
inline const QString Alexa = QStringLiteral("Alexa");
inline const QString PageRank = QStringLiteral("PageRank");
inline const QString PageRankQuery = QStringLiteral("PageRank Query");
inline const QString BlekkoQuery = QStringLiteral("Blekko Query");
inline const QString AltavistaQuery = QStringLiteral("Altavista Query");
inline const QString AlexaQuery = QStringLiteral("Alexa Query");
} // namespace hostkey

// The configured value of a key of "Hosts", trimmed; the default of the table of settings when
// the stored value is empty.
QString ServiceHost(const CSettingsStore &settings, const QString &key);

// The Google web-search host of a region: the key "Google <code>" for a code of the region table
// or any other code made of letters, digits and "-" (default "www.google.<code>" outside the
// table); the international host for an empty region and for a code that cannot stand in a host
// name.
QString GoogleHostForRegion(const CSettingsStore &settings, const QString &region);

// A query template of "Hosts" ("Blekko Query" ...) with "{host}" and "{term}" filled in one pass.
QString FillQueryTemplate(const QString &queryTemplate, const QString &host, const QString &term);

} // namespace zv
