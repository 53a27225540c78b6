#include "visibility/DomainNames.h"

#include <QUrl>

#include <libpsl.h>

namespace zv {

namespace {

const psl_ctx_t *Suffixes()
{
    // Loaded once for the program's life.
    static const psl_ctx_t *const context = [] {
        const psl_ctx_t *latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return context;
}

bool IsAddress(const QString &host)
{
    if (host.contains(QLatin1Char(':')))
        return true; // IPv6
    // Digits and dots only counts as an IPv4 address; an empty host does not.
    bool digitsAndDots = !host.isEmpty();
    for (QChar c : host)
        digitsAndDots = digitsAndDots && (c.isDigit() || c == QLatin1Char('.'));
    return digitsAndDots;
}

} // namespace

QString RegistrableDomain(const QString &host)
{
    if (host.isEmpty() || IsAddress(host) || !Suffixes())
        return {};
    const QByteArray name = host.toUtf8();
    const char *domain = psl_registrable_domain(Suffixes(), name.constData());
    return domain ? QString::fromUtf8(domain) : QString();
}

HostNames HostNamesOf(const QString &argument)
{
    HostNames names;
    QString text = argument.trimmed();
    if (text.isEmpty())
        return names;
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("http://"));
    const QUrl url(text, QUrl::TolerantMode);
    QString host = url.isValid() ? url.host(QUrl::EncodeUnicode).toLower() : QString();
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host.isEmpty())
        return names;
    names.host = host;
    names.lookupHost = host;
    if (host.startsWith(QStringLiteral("www.")) && host.size() > 4)
        names.lookupHost = host.mid(4);
    names.domain = RegistrableDomain(names.lookupHost);
    if (names.domain.isEmpty())
        names.domain = names.lookupHost;
    return names;
}

} // namespace zv
