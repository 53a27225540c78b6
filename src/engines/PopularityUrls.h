#pragma once

#include <QString>

// Request URLs of the link-popularity lookups of the site analyzer, and the PageRank query with
// its checksum. The URL passed in is a site-analyzer URL in its normalised form (with scheme).
namespace zv {

class CSettingsStore;

// http://<Google host>/search?q=<encoded "link:<URL>">&hl=en
QString BuildGoogleLinkUrl(const QString &url, const CSettingsStore &settings);
QString BuildGoogleLinkUrl(const QString &url);

// The Bing query "+linkdomain: <URL without scheme>" for 10 results and no region.
QString BuildBingLinkUrl(const QString &url, const CSettingsStore &settings);
QString BuildBingLinkUrl(const QString &url);

// "Blekko Query" with the term "link:http://<URL without scheme>", in lower case.
QString BuildBlekkoLinkUrl(const QString &url, const CSettingsStore &settings);
QString BuildBlekkoLinkUrl(const QString &url);

// "Altavista Query" with the URL as term.
QString BuildAltavistaLinkUrl(const QString &url, const CSettingsStore &settings);
QString BuildAltavistaLinkUrl(const QString &url);

// "Alexa Query" with the URL's host as term.
QString BuildAlexaUrl(const QString &url, const CSettingsStore &settings);
QString BuildAlexaUrl(const QString &url);

// "PageRank Query" with its three slots filled with the host (the "PageRank" host when `host` is
// empty), the checksum of the URL and the URL.
QString BuildPageRankUrl(const QString &url, const QString &host, const CSettingsStore &settings);
QString BuildPageRankUrl(const QString &url, const QString &host);

// "7", a check digit and the unsigned decimal hash of the text's UTF-16 code units:
// "abc" gives "728738946", "" gives "774096".
QString PageRankChecksum(const QString &text);

// The text with characters that would end or restructure the URL part it is put into
// (blanks, controls, "#", "&", quotes, angle brackets, non-ASCII ...) percent-encoded as UTF-8;
// with `inPath` also "?". Other characters, "%" escapes included, stay as they are.
QString EscapeUrlBreakers(const QString &text, bool inPath);

} // namespace zv
