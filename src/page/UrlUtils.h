#pragma once

#include <QList>
#include <QString>

// URL encoding, host and site derivation, link resolution.
namespace zv {

// Replaces, in order and case-sensitively, "%252520" "%3A" "%2F" "%3F" "%26" "%25" "%3D" "%2B" by
// "%20" ":" "/" "?" "&" "%" "=" "+". Other escapes stay.
QString UrlDecode(const QString &url);

// Percent-encodes (UTF-8, upper-case hex) every character except ASCII letters, digits and
// "$&+,./:;=?@-_!*()'%". Existing escapes pass through.
QString UrlEncode(const QString &text);

// The URL without its "http://" or "https://" prefix, cut before the first "/", "?" or "#".
// Case, port and "www." are kept.
QString GetUrlHost(const QString &url);

// The scheme and authority of a URL that starts with "http://" or "https://" (ignoring case):
// everything before the first "/", "?" or "#" after the scheme. False, and `root` untouched,
// when the URL has no such scheme.
bool GetSiteRoot(const QString &url, QString *root);

// When the last "/" belongs to the URL's path (it stands after the scheme's "//" and the host,
// or at index 7 or later in a URL without scheme), cuts the URL before it and returns true.
bool CutAtLastSlash(QString &url);

// Puts "http://" in front of a URL without "http://" or "https://"; removes one trailing "/"
// from a URL longer than one character; writes the scheme and host name of an http or https
// URL in lower case (the path keeps its case).
QString NormalizeSiteUrl(const QString &url);

// Resolves `link`, found in the page at `pageUrl`, against that URL; the absolute URL is
// returned in `pageUrl`. False when the link cannot be used (empty, a root-relative link on a
// page without scheme, another site with `sameSiteOnly`); then `pageUrl` is unchanged.
// A relative link containing one of ' ', '(', ')', ':', '"', '\'' (javascript:, mailto: ...)
// or an empty page URL leaves `pageUrl` unchanged and gives true; callers filter such links.
bool ResolveLink(QString link, bool dropFragment, bool sameSiteOnly, QString &pageUrl);

// A (domain, fragment) pair: a URL containing both (ignoring case) is an advertisement.
struct AdvertisementRule
{
    QString domain;
    QString fragment;
};

// Parses "domain|fragment;domain|fragment..." (the setting "Settings", "Advertisement URLs");
// items with an empty domain or fragment are skipped.
QList<AdvertisementRule> ParseAdvertisementRules(const QString &setting);

bool IsAdvertisementUrl(const QString &url, const QList<AdvertisementRule> &rules);

// With the rules of the setting "Settings", "Advertisement URLs" of AppSettings().
bool IsAdvertisementUrl(const QString &url);

} // namespace zv
