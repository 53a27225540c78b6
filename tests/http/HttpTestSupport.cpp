/*
 * Implements the test helpers. RawHttpServer is a raw loopback TCP server whose accept thread
 * gives each connection its own worker thread running the test's handler. NoticeRecorder logs
 * every notice a CHttpNotifyTarget emits, and Fetch runs one request to its end. Every blocking
 * wait in the connection and server loops polls in steps of at most 20 ms and checks the shared
 * stopping flag, so destroying the server ends handlers that stall or stream forever. The
 * destructor stops the accept thread before joining the workers.
 */
#include "HttpTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace zvtest {

// --- RawConnection ---

RawConnection::RawConnection(int fd, const std::atomic<bool> &stopping)
    : m_fd(fd)
    , m_stopping(stopping)
{ }

QByteArray RawConnection::ReadRequest()
{
    QByteArray request;
    char buffer[4096];
    // Stops at the blank line ending the headers, at 64 KiB, or when the server stops. Polling in
    // 20 ms slices keeps the stop flag checked while the client is silent.
    while (!request.contains("\r\n\r\n") && request.size() < 64 * 1024 && !Stopping()) {
        pollfd pfd { m_fd, POLLIN, 0 };
        if (::poll(&pfd, 1, 20) <= 0)
            continue;
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        // 0 means the peer closed and a negative value means an error; either way an empty request
        // is returned.
        if (got <= 0)
            return {};
        request.append(buffer, qsizetype(got));
    }
    return request;
}

bool RawConnection::Send(const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        if (Stopping())
            return false;
        pollfd pfd { m_fd, POLLOUT, 0 };
        if (::poll(&pfd, 1, 20) <= 0)
            continue;
        if (pfd.revents & (POLLERR | POLLHUP))
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE.
        // MSG_DONTWAIT keeps a full send buffer from blocking past a stop request.
        const ssize_t put = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent),
            MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0) {
            // A full buffer or an interrupted call is retried after the next poll; any other error
            // ends the send.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return false;
        }
        sent += put;
    }
    return true;
}

bool RawConnection::Sleep(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        if (Stopping())
            return false;
        // Sleeping in 5 ms steps limits how late a stop is noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !Stopping();
}

void RawConnection::Reset()
{
    // Linger switched on with a zero timeout makes the close done after the handler returns send a
    // reset instead of a normal FIN.
    linger hard { 1, 0 };
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
}

// --- RawHttpServer ---

RawHttpServer::RawHttpServer(Handler handler)
    : m_handler(std::move(handler))
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int yes = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back.
    address.sin_port = 0;
    ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(m_listenFd, 16);
    socklen_t length = sizeof address;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_acceptThread = std::thread([this] { AcceptLoop(); });
}

RawHttpServer::~RawHttpServer()
{
    m_stopping.store(true);
    // Joining the accept thread first means no worker can be appended while the list is swapped
    // out and joined.
    m_acceptThread.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        workers.swap(m_workers);
    }
    for (std::thread &worker : workers)
        worker.join();
    ::close(m_listenFd);
}

QString RawHttpServer::Url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void RawHttpServer::AcceptLoop()
{
    while (!m_stopping.load()) {
        pollfd pfd { m_listenFd, POLLIN, 0 };
        if (::poll(&pfd, 1, 20) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        // Counted before the worker is created, so Connections() > 0 means a handler is about to
        // run or already running.
        ++m_connections;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_workers.emplace_back([this, fd] {
            // The worker closes its descriptor after the handler returns, so a Reset takes effect
            // at that close.
            RawConnection connection(fd, m_stopping);
            m_handler(connection);
            ::close(fd);
        });
    }
}

// --- NoticeRecorder and Fetch ---

NoticeRecorder::NoticeRecorder()
{
    QObject::connect(&m_target, &zv::CHttpNotifyTarget::RequestFinished, &m_target,
        [this](zv::CHttpGet *, bool failed) {
            // Any notice after the first completion sets noticeAfterFinish, and failed keeps the
            // value of the latest completion.
            if (m_log.finished > 0)
                m_log.noticeAfterFinish = true;
            ++m_log.finished;
            m_log.failed = failed;
        });
    QObject::connect(&m_target, &zv::CHttpNotifyTarget::RequestProgress, &m_target,
        [this](zv::CHttpGet *, qint64 bytesRead, qint64 bodyLength) {
            if (m_log.finished > 0)
                m_log.noticeAfterFinish = true;
            m_log.progress.append({ bytesRead, bodyLength });
        });
    QObject::connect(&m_target, &zv::CHttpNotifyTarget::RequestStatus, &m_target,
        [this](zv::CHttpGet *, int context, const QString &text) {
            if (m_log.finished > 0)
                m_log.noticeAfterFinish = true;
            m_log.statuses.append(text);
            m_log.statusContexts.append(context);
        });
}

FetchResult Fetch(const QString &url, quint32 timeoutMs,
    const std::function<void(zv::CHttpGet &)> &configure, int waitMs)
{
    NoticeRecorder recorder;
    FetchResult result;
    {
        zv::CHttpGet request;
        request.SetNotifyMessage(zv::WM_HTTP_NOTIFY);
        if (configure)
            configure(request);
        request.Start(url, timeoutMs, recorder.Target());
        result.completed = WaitUntil([&] { return recorder.Log().finished > 0; }, waitMs);
        SpinEvents(20); // anything that came after the completion would show now
        result.error = request.GetError();
        result.headers = request.GetResponseHeaders();
        result.body = request.GetBody();
    }
    result.notices = recorder.Log();
    return result;
}

} // namespace zvtest
