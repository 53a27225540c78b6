/*
 * Builds the request URLs of the link-popularity lookups from the service host and query template
 * in the settings store. The URL, its host or a lowercased link: term goes in after escaping. Each
 * overload without a store uses AppSettings(). The PageRank request also carries a checksum built
 * from two 32-bit hashes and a check digit.
 */
#include "engines/PopularityUrls.h"

#include "engines/EngineHosts.h"
#include "engines/SearchUrls.h"
#include "page/UrlUtils.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

namespace zv {

namespace {

// The URL with every "http://" and "https://" removed.
QString WithoutSchemes(const QString &url)
{
    QString text = url;
    text.remove(QStringLiteral("http://"));
    text.remove(QStringLiteral("https://"));
    return text;
}

bool BreaksUrl(char16_t c, bool inPath)
{
    // Code units up to 0x20 (controls and the blank) and from 0x7F on (DEL and all non-ASCII,
    // surrogates included) break; "?" breaks only in a path, where it would start a query.
    if (c <= 0x20 || c >= 0x7F)
        return true;
    switch (c) {
    case u'"':
    case u'<':
    case u'>':
    case u'\\':
    case u'^':
    case u'`':
    case u'{':
    case u'|':
    case u'}':
    case u'#':
    case u'&':
        return true;
    case u'?':
        return inPath;
    default:
        return false;
    }
}

// Check digit over the decimal digits of the hash, from the last digit to the first.
int CheckDigit(const QString &digits)
{
    int sum = 0;
    for (qsizetype position = 0; position < digits.size(); ++position) {
        // Digits are taken from the right, and every second one is doubled and, if above 9,
        // reduced by 9: for "4096", 6 + (18-9) + 0 + 8 = 23.
        int digit = digits.at(digits.size() - 1 - position).unicode() - u'0';
        if (position % 2 == 1) {
            digit *= 2;
            if (digit >= 10)
                digit -= 9;
        }
        sum += digit;
    }
    const int remainder = sum % 10;
    if (remainder == 0)
        return 0;
    // For an even digit count the check is 10 minus the remainder (23 gives 7). For an odd count
    // an odd check is raised by 9 and halved, so "5" gives 5, then 14, then 7.
    int check = 10 - remainder;
    if (digits.size() % 2 == 1) {
        if (check % 2 == 1)
            check += 9;
        check /= 2;
    }
    return check;
}

} // namespace

QString EscapeUrlBreakers(const QString &text, bool inPath)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (!BreaksUrl(c, inPath)) {
            result += QChar(c);
            continue;
        }
        // A surrogate pair is encoded as one character.
        qsizetype length = 1;
        // A high surrogate with its low one is encoded together as four UTF-8 bytes, and i +=
        // length - 1 then skips the low surrogate.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size()
            && QChar::isLowSurrogate(text.at(i + 1).unicode()))
            length = 2;
        static constexpr char16_t kHex[] = u"0123456789ABCDEF";
        // Each UTF-8 byte becomes %XX in upper-case hex: "é" gives "%C3%A9", and a blank gives
        // "%20".
        const QByteArray bytes = QStringView(text).mid(i, length).toUtf8();
        for (const char byte : bytes) {
            result += QLatin1Char('%');
            result += QChar(kHex[uchar(byte) >> 4]);
            result += QChar(kHex[uchar(byte) & 0xF]);
        }
        i += length - 1;
    }
    return result;
}

QString BuildGoogleLinkUrl(const QString &url, const CSettingsStore &settings)
{
    return QStringLiteral("http://") + ServiceHost(settings, hostkey::Google)
        + QStringLiteral("/search?q=") + EncodeQueryValue(QStringLiteral("link:") + url)
        + QStringLiteral("&hl=en");
}

QString BuildGoogleLinkUrl(const QString &url)
{
    return BuildGoogleLinkUrl(url, AppSettings());
}

QString BuildBingLinkUrl(const QString &url, const CSettingsStore &settings)
{
    return BuildBingSearchUrl(
        QStringLiteral("+linkdomain: ") + WithoutSchemes(url), 10, QString(), settings);
}

QString BuildBingLinkUrl(const QString &url)
{
    return BuildBingLinkUrl(url, AppSettings());
}

QString BuildBlekkoLinkUrl(const QString &url, const CSettingsStore &settings)
{
    // The term is lowercased before escaping and escaped as a path, so a "?" in the URL becomes
    // "%3F".
    const QString term = (QStringLiteral("link:http://") + WithoutSchemes(url)).toLower();
    return FillQueryTemplate(settings.GetText(section::Hosts, hostkey::BlekkoQuery),
        ServiceHost(settings, hostkey::Blekko), EscapeUrlBreakers(term, true));
}

QString BuildBlekkoLinkUrl(const QString &url)
{
    return BuildBlekkoLinkUrl(url, AppSettings());
}

QString BuildAltavistaLinkUrl(const QString &url, const CSettingsStore &settings)
{
    return FillQueryTemplate(settings.GetText(section::Hosts, hostkey::AltavistaQuery),
        ServiceHost(settings, hostkey::Altavista), EscapeUrlBreakers(url, false));
}

QString BuildAltavistaLinkUrl(const QString &url)
{
    return BuildAltavistaLinkUrl(url, AppSettings());
}

QString BuildAlexaUrl(const QString &url, const CSettingsStore &settings)
{
    return FillQueryTemplate(settings.GetText(section::Hosts, hostkey::AlexaQuery),
        ServiceHost(settings, hostkey::Alexa), EscapeUrlBreakers(GetUrlHost(url), false));
}

QString BuildAlexaUrl(const QString &url)
{
    return BuildAlexaUrl(url, AppSettings());
}

QString BuildPageRankUrl(const QString &url, const QString &host, const CSettingsStore &settings)
{
    const QString queryTemplate = settings.GetText(section::Hosts, hostkey::PageRankQuery);
    const QString serviceHost = host.isEmpty() ? ServiceHost(settings, hostkey::PageRank) : host;
    // QString::arg with three strings fills the template's lowest-numbered place markers in order:
    // host, checksum, escaped URL.
    return queryTemplate.arg(serviceHost, PageRankChecksum(url), EscapeUrlBreakers(url, false));
}

QString BuildPageRankUrl(const QString &url, const QString &host)
{
    return BuildPageRankUrl(url, host, AppSettings());
}

QString PageRankChecksum(const QString &text)
{
    quint32 first = 5381;
    quint32 second = 0;
    for (const QChar c : text) {
        first = first * 33u + c.unicode();
        second = second * 65599u + c.unicode();
    }
    // The upper four bits of each byte come from the first hash and the lower four from the
    // second. For empty text first stays 5381 (0x1505) and second stays 0, so combined is 0x1000 =
    // 4096.
    const quint32 combined = (first & 0xF0F0F0F0u) | (second & 0x0F0F0F0Fu);
    const QString digits = QString::number(combined);
    return QLatin1Char('7') + QString::number(CheckDigit(digits)) + digits;
}

} // namespace zv
