/*
 * Reads the "History Database" setting as a PostgreSQL address and splits it into user, host, port
 * and database. It refuses passwords, queries, fragments and names outside a small character set.
 * Display rebuilds the address for messages from those parts only.
 */
#include "history/HistoryServerUrl.h"

#include <QRegularExpression>
#include <QUrl>

namespace zv {

namespace {

bool Refuse(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// Names of users, hosts and databases: no blanks, no control characters, nothing that a
// connection option string would read as syntax.
bool IsPlainName(const QString &text)
{
    // Names of 1 to 63 characters are accepted: letters, digits, "_", ".", "-", ":" and square
    // brackets. The colon and brackets let IPv6 hosts through.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.\\-:\\[\\]]{1,63}$"));
    return plain.match(text).hasMatch();
}

} // namespace

QString HistoryServerUrl::Display() const
{
    // QUrl::host() returns an IPv6 address without brackets. They are put back so the port
    // separator stays readable; "::1" shows as "[::1]".
    const QString shownHost
        = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(user, shownHost).arg(port).arg(database);
}

bool ParseHistoryServerUrl(const QString &text, HistoryServerUrl &url, QString *error)
{
    const QString trimmed = text.trimmed();
    const QUrl parsed(trimmed, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid()
        || (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres")))
        return Refuse(error,
            QStringLiteral("The history database must be empty or "
                           "postgresql://USER@HOST:PORT/DATABASE."));
    // Checked before anything else of the address is repeated in a message.
    if (!parsed.password().isEmpty() || parsed.userInfo().contains(QLatin1Char(':')))
        return Refuse(error,
            QStringLiteral("The history database address carries a password; give it in the "
                           "PostgreSQL password file (~/.pgpass or PGPASSFILE) instead."));
    HistoryServerUrl result;
    result.user = parsed.userName();
    result.host = parsed.host();
    result.port = parsed.port(5432);
    // The path keeps its leading "/", which mid(1) drops, so "/ranks" gives "ranks".
    result.database = parsed.path().mid(1);
    if (result.user.isEmpty() || result.host.isEmpty() || result.database.isEmpty())
        return Refuse(error,
            QStringLiteral("The history database address needs a user, a host and a database: "
                           "postgresql://USER@HOST:PORT/DATABASE."));
    // This message repeats the address only through Display, after the password check above has
    // already passed.
    if (!IsPlainName(result.user) || !IsPlainName(result.host) || !IsPlainName(result.database)
        || result.port <= 0 || result.port > 65535 || parsed.hasQuery() || parsed.hasFragment())
        return Refuse(error,
            QStringLiteral("The history database address %1 is not usable.").arg(result.Display()));
    // url is written only on success; a refused setting leaves the caller's value as it was.
    url = result;
    return true;
}

} // namespace zv
