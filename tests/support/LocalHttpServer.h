#pragma once

#include <QString>

#include <httplib.h>

#include <thread>

namespace zvtest {

// An HTTP server of cpp-httplib on 127.0.0.1 and a free port, listening on a thread of its own
// from construction to destruction. Routes are added through Server() before the first request.
class LocalHttpServer
{
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer &) = delete;
    LocalHttpServer &operator=(const LocalHttpServer &) = delete;

    httplib::Server &Server() { return m_server; }
    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT" followed by `path`.
    QString Url(const QString &path) const;
    // "127.0.0.1:PORT", as the settings of the engines' hosts take it.
    QString Host() const;

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

} // namespace zvtest
