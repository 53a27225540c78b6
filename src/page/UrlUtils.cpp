#include "page/UrlUtils.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace zv {

namespace {

const QLatin1StringView kHttp("http://");
const QLatin1StringView kHttps("https://");
constexpr QChar kSlash = QLatin1Char('/');

// Length of the "http://" or "https://" prefix of the URL (ignoring case), or 0.
qsizetype SchemePrefixLength(const QString &url)
{
    if (url.startsWith(kHttp, Qt::CaseInsensitive))
        return kHttp.size();
    if (url.startsWith(kHttps, Qt::CaseInsensitive))
        return kHttps.size();
    return 0;
}

// Index of the first "/", "?" or "#" at or after `from`, or the length of the text.
qsizetype AuthorityEnd(const QString &url, qsizetype from)
{
    for (qsizetype i = from; i < url.size(); ++i) {
        const QChar c = url.at(i);
        if (c == kSlash || c == QLatin1Char('?') || c == QLatin1Char('#'))
            return i;
    }
    return url.size();
}

// Index of the first character of the URL's path: the first "/", "?" or "#" after the host of a
// URL that starts with a scheme and "://"; 7 (just past "http://") for a URL without a scheme.
// A slash before this index belongs to the scheme's "//" and never starts a path.
qsizetype PathStart(const QString &url)
{
    const qsizetype separator = url.indexOf(QLatin1StringView("://"));
    const bool hasScheme = separator > 0 && url.at(0).isLetter()
        && std::all_of(url.cbegin(), url.cbegin() + separator, [](QChar c) {
               return c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-')
                   || c == QLatin1Char('.');
           });
    if (!hasScheme)
        return 7;
    return AuthorityEnd(url, separator + 3);
}

// The URL without its query and fragment.
QString WithoutQuery(const QString &url)
{
    // The earlier of "?" and "#" wins, so "a#b?c" is cut to "a".
    qsizetype cut = url.size();
    for (const QChar marker : { QLatin1Char('?'), QLatin1Char('#') }) {
        const qsizetype at = url.indexOf(marker);
        if (at >= 0 && at < cut)
            cut = at;
    }
    return url.left(cut);
}

bool IsAllowedInUrl(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        return true;
    static constexpr char16_t kept[] = u"$&+,./:;=?@-_!*()'%";
    for (const char16_t k : kept) {
        // The zero test skips the array's terminating null, so U+0000 is not treated as allowed.
        if (k != 0 && k == c)
            return true;
    }
    return false;
}

} // namespace

QString UrlDecode(const QString &url)
{
    // Order matters and each entry is applied once over the whole text: "%253A" has no "%3A" when
    // that entry runs, then "%25" turns it into "%3A", which stays; "%252520" becomes "%20" and is
    // not decoded further.
    static const std::pair<QLatin1StringView, QLatin1StringView> replacements[] = {
        { QLatin1StringView("%252520"), QLatin1StringView("%20") },
        { QLatin1StringView("%3A"), QLatin1StringView(":") },
        { QLatin1StringView("%2F"), QLatin1StringView("/") },
        { QLatin1StringView("%3F"), QLatin1StringView("?") },
        { QLatin1StringView("%26"), QLatin1StringView("&") },
        { QLatin1StringView("%25"), QLatin1StringView("%") },
        { QLatin1StringView("%3D"), QLatin1StringView("=") },
        { QLatin1StringView("%2B"), QLatin1StringView("+") },
    };
    QString decoded = url;
    // Without any "%" none of the eight replacements can match, so the scans are skipped.
    if (!decoded.contains(QLatin1Char('%')))
        return decoded;
    for (const auto &[escape, plain] : replacements)
        decoded.replace(escape, plain, Qt::CaseSensitive);
    return decoded;
}

QString UrlEncode(const QString &text)
{
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    QString encoded;
    encoded.reserve(text.size());
    // Characters needing encoding are collected into runs so that both halves of a surrogate pair
    // reach toUtf8 together and give one code point's bytes.
    qsizetype runStart = -1; // start of a run of characters that need encoding
    auto flushRun = [&](qsizetype runEnd) {
        if (runStart < 0)
            return;
        // A lone surrogate is written as U+FFFD.
        QString run = text.mid(runStart, runEnd - runStart);
        // Lone surrogates become U+FFFD, which UTF-8 encodes as EF BF BD, giving "%EF%BF%BD"; a
        // valid pair is stepped over as a unit.
        for (qsizetype i = 0; i < run.size(); ++i) {
            const bool pair = run.at(i).isHighSurrogate() && i + 1 < run.size()
                && run.at(i + 1).isLowSurrogate();
            if (pair)
                ++i;
            else if (run.at(i).isSurrogate())
                run[i] = QChar::ReplacementCharacter;
        }
        const QByteArray bytes = run.toUtf8();
        for (const char byte : bytes) {
            const auto value = static_cast<unsigned char>(byte);
            encoded.append(QLatin1Char('%'));
            // High nibble first, then low: the byte 0xC3 of "é" (UTF-8 C3 A9) gives "%C3", and the
            // whole letter "%C3%A9".
            encoded.append(QLatin1Char(hexDigits[value >> 4]));
            encoded.append(QLatin1Char(hexDigits[value & 0x0F]));
        }
        runStart = -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (IsAllowedInUrl(c.unicode())) {
            // The pending run is flushed before the allowed character is appended, which keeps the
            // output in input order.
            flushRun(i);
            encoded.append(c);
        } else if (runStart < 0) {
            runStart = i;
        }
    }
    flushRun(text.size());
    // Every input character adds at least one output character, so the result is empty only for an
    // empty input.
    return encoded.isEmpty() ? text : encoded;
}

QString GetUrlHost(const QString &url)
{
    const qsizetype from = SchemePrefixLength(url);
    return url.mid(from, AuthorityEnd(url, from) - from);
}

bool GetSiteRoot(const QString &url, QString *root)
{
    const qsizetype schemeLength = SchemePrefixLength(url);
    if (schemeLength == 0)
        return false;
    if (root)
        *root = url.left(AuthorityEnd(url, schemeLength));
    return true;
}

bool CutAtLastSlash(QString &url)
{
    const qsizetype slash = url.lastIndexOf(kSlash);
    if (slash < 0 || slash < PathStart(url))
        return false;
    url.truncate(slash);
    return true;
}

QString NormalizeSiteUrl(const QString &url)
{
    if (url.isEmpty())
        return url;
    QString normalized = url;
    if (!normalized.contains(kHttp, Qt::CaseInsensitive)
        && !normalized.contains(kHttps, Qt::CaseInsensitive)) {
        normalized.prepend(kHttp);
    }
    if (normalized.size() > 1 && normalized.endsWith(kSlash))
        normalized.chop(1);
    // Scheme and host name are case-insensitive: written in lower case, so that one site gives
    // one text. A user name before "@" and the path keep their case.
    const qsizetype prefix = SchemePrefixLength(normalized);
    if (prefix > 0) {
        const qsizetype end = AuthorityEnd(normalized, prefix);
        const qsizetype at = normalized.lastIndexOf(QLatin1Char('@'), end - 1);
        const qsizetype hostStart = at >= prefix ? at + 1 : prefix;
        normalized.replace(0, prefix, normalized.left(prefix).toLower());
        normalized.replace(
            hostStart, end - hostStart, normalized.mid(hostStart, end - hostStart).toLower());
    }
    return normalized;
}

bool ResolveLink(QString link, bool dropFragment, bool sameSiteOnly, QString &pageUrl)
{
    if (link.isEmpty())
        return false;
    if (dropFragment) {
        const qsizetype hash = link.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            link.truncate(hash);
        // A link that was only a fragment points to the page itself.
        if (link.isEmpty()) {
            if (pageUrl.isEmpty())
                return false;
            const qsizetype pageHash = pageUrl.indexOf(QLatin1Char('#'));
            if (pageHash >= 0)
                pageUrl.truncate(pageHash);
            return true;
        }
    }

    if (link.startsWith(QLatin1Char('#')) && !pageUrl.isEmpty()) {
        const qsizetype hash = pageUrl.indexOf(QLatin1Char('#'));
        pageUrl = (hash >= 0 ? pageUrl.left(hash) : pageUrl) + link;
        return true;
    }

    if (link.startsWith(QLatin1StringView("//")) && !pageUrl.isEmpty()) {
        // Scheme-relative: the page's scheme with the link's host.
        const qsizetype schemeLength = SchemePrefixLength(pageUrl);
        if (schemeLength == 0)
            return false;
        const QString absolute = pageUrl.left(schemeLength - 2) + link;
        return ResolveLink(absolute, dropFragment, sameSiteOnly, pageUrl);
    }

    if (link.startsWith(kSlash) && !pageUrl.isEmpty()) {
        QString root;
        if (!GetSiteRoot(pageUrl, &root))
            return false;
        pageUrl = root + link;
        return true;
    }

    if (link.startsWith(QLatin1StringView("../")) && !pageUrl.isEmpty()) {
        QString base = WithoutQuery(pageUrl);
        if (!CutAtLastSlash(base) || !CutAtLastSlash(base)) {
            if (!GetSiteRoot(pageUrl, &base))
                return false;
        }
        pageUrl = base + QStringView(link).sliced(2);
        return true;
    }

    if (SchemePrefixLength(link) > 0) {
        if (sameSiteOnly) {
            QString linkRoot;
            QString pageRoot;
            // Roots are compared ignoring case; a page URL without http or https prefix fails the
            // comparison and rejects the link.
            if (!GetSiteRoot(link, &linkRoot) || !GetSiteRoot(pageUrl, &pageRoot)
                || QString::compare(linkRoot, pageRoot, Qt::CaseInsensitive) != 0) {
                return false;
            }
        }
        pageUrl = link;
        return true;
    }

    static const QString unusable = QStringLiteral(" ():\"'");
    const bool plainRelative
        = std::none_of(link.cbegin(), link.cend(), [](QChar c) { return unusable.contains(c); });
    if (plainRelative && !pageUrl.isEmpty()) {
        QString base = WithoutQuery(pageUrl);
        const qsizetype slash = base.lastIndexOf(kSlash);
        if (slash >= 0 && slash >= PathStart(base)
            && QStringView(base).sliced(slash + 1).contains(QLatin1Char('.')))
            base.truncate(slash + 1);
        if (!base.endsWith(kSlash))
            base.append(kSlash);
        pageUrl = base + link;
    }
    return true;
}

QList<AdvertisementRule> ParseAdvertisementRules(const QString &setting)
{
    QList<AdvertisementRule> rules;
    for (const QString &item : setting.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype bar = item.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        // The item is split at its first "|", so further bars stay in the fragment;
        // "ads.x|/banner" gives domain "ads.x" and fragment "/banner".
        AdvertisementRule rule { item.left(bar).trimmed(), item.mid(bar + 1).trimmed() };
        if (!rule.domain.isEmpty() && !rule.fragment.isEmpty())
            rules.append(std::move(rule));
    }
    return rules;
}

bool IsAdvertisementUrl(const QString &url, const QList<AdvertisementRule> &rules)
{
    return std::any_of(rules.cbegin(), rules.cend(), [&url](const AdvertisementRule &rule) {
        // Both texts may occur anywhere in the URL, not only in its host; an empty rule list
        // matches nothing.
        return url.contains(rule.domain, Qt::CaseInsensitive)
            && url.contains(rule.fragment, Qt::CaseInsensitive);
    });
}

bool IsAdvertisementUrl(const QString &url)
{
    // The setting is read on every call; it is parsed again only when its text changed.
    static QMutex mutex;
    static QString cachedSetting;
    static QList<AdvertisementRule> cachedRules;
    static bool parsed = false;
    const QString setting = AppSettings().GetText(section::Settings, key::AdvertisementUrls);
    QList<AdvertisementRule> rules;
    {
        QMutexLocker lock(&mutex);
        // `parsed` forces a parse on the first call whatever the setting's text; afterwards only a
        // changed text is parsed again.
        if (!parsed || setting != cachedSetting) {
            cachedSetting = setting;
            cachedRules = ParseAdvertisementRules(setting);
            parsed = true;
        }
        // The rules are copied under the lock so the matching below runs unlocked and a concurrent
        // reparse cannot alter the list being matched.
        rules = cachedRules;
    }
    return IsAdvertisementUrl(url, rules);
}

} // namespace zv
