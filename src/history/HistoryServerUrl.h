// HistoryServerUrl: the "History Database" setting read as a PostgreSQL server address.

#pragma once

#include <QString>

namespace zv {

// A server address "postgresql://USER@HOST:PORT/DATABASE" (also "postgres://"; the port is
// optional, 5432 by default; an IPv6 host in brackets). A password in the address is refused:
// passwords come from libpq's password file (~/.pgpass or PGPASSFILE) only.
struct HistoryServerUrl
{
    QString user;
    QString host;
    int port = 5432;
    QString database;

    // The address for messages: never holds a password.
    QString Display() const;
};

// Reads the setting. False, with `error`, for anything but such an address; the error text
// never repeats a password.
bool ParseHistoryServerUrl(const QString &text, HistoryServerUrl &url, QString *error);

} // namespace zv
