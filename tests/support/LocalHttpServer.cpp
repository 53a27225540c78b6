/*
 * Runs the test HTTP server on loopback at a free port, serving from its own thread until
 * destruction stops and joins it.
 */
#include "support/LocalHttpServer.h"

#include <chrono>

namespace zvtest {

LocalHttpServer::LocalHttpServer()
{
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // The constructor returns only once the server runs, so a request sent right away is answered.
    while (!m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpServer::~LocalHttpServer()
{
    m_server.stop();
    m_thread.join();
}

QString LocalHttpServer::Url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QString LocalHttpServer::Host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

} // namespace zvtest
