/*
 * Reduces URLs or bare hosts to a lower-case host, and to a registrable domain by libpsl's public
 * suffix list. It also tests whether a host lies under a domain. SiteDomainOf builds on
 * HostOfUrlOrHost and falls back to the host for addresses and when libpsl gives nothing.
 * HostBelongsTo is a plain string test that expects both arguments already reduced.
 */
#include "history/SiteDomain.h"

#include <QRegularExpression>
#include <QUrl>

#include <libpsl.h>

namespace zv {

namespace {

// The list installed with the system when there is one, else the one built into libpsl.
const psl_ctx_t *SuffixList()
{
    // Chosen once, on first use; psl_latest can fail, which leaves the built-in list.
    static const psl_ctx_t *const list = [] {
        const psl_ctx_t *latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

} // namespace

QString HostOfUrlOrHost(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Empty text, or text over 4096 characters, gives no host.
    if (trimmed.isEmpty() || trimmed.size() > 4096)
        return QString();
    const QUrl url = QUrl(
        trimmed.contains(QLatin1String("://")) ? trimmed : QStringLiteral("http://") + trimmed,
        QUrl::TolerantMode);
    QString host = url.host().toLower();
    // Trailing dots are dropped so "example.com." matches "example.com".
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host;
}

QString SiteDomainOf(const QString &text)
{
    const QString host = HostOfUrlOrHost(text);
    if (host.isEmpty())
        return host;
    // An address is its own site.
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]+(\\.[0-9]+){3}$"));
    const psl_ctx_t *list = SuffixList();
    // A colon remains only in an IPv6 host; such hosts and dotted-quad hosts are returned as they
    // are.
    if (!list || host.contains(QLatin1Char(':')) || ipv4.match(host).hasMatch())
        return host;
    const QByteArray utf8 = host.toUtf8();
    const char *domain = psl_registrable_domain(list, utf8.constData());
    if (!domain || !*domain)
        return host;
    return QString::fromUtf8(domain);
}

bool HostBelongsTo(const QString &host, const QString &domain)
{
    if (domain.isEmpty() || host.size() < domain.size())
        return false;
    if (host.size() == domain.size())
        return host == domain;
    // The character before the suffix must be a dot, which rules out "badexample.com".
    return host.endsWith(domain) && host.at(host.size() - domain.size() - 1) == QLatin1Char('.');
}

} // namespace zv
