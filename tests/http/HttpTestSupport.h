#pragma once

#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "http/HttpGet.h"
#include "http/HttpNotifyTarget.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <httplib.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zvtest {

// One accepted connection of a RawHttpServer.
class RawConnection
{
public:
    RawConnection(int fd, const std::atomic<bool> &stopping);

    // Reads the request up to its blank line (at most 64 KiB); empty when the peer left.
    QByteArray ReadRequest();
    // False when the peer is gone or the server stops.
    bool Send(const QByteArray &bytes);
    // Sleeps, waking early when the server stops; false then.
    bool Sleep(int ms);
    bool Stopping() const { return m_stopping.load(); }
    // Closes with a reset instead of an orderly shutdown.
    void Reset();

    int Fd() const { return m_fd; }

private:
    int m_fd;
    const std::atomic<bool> &m_stopping;
};

// A TCP server on 127.0.0.1 that hands every connection to a handler of the test: for answers
// no well-behaved server gives (stalls, resets, endless headers or bodies).
class RawHttpServer
{
public:
    using Handler = std::function<void(RawConnection &)>;

    explicit RawHttpServer(Handler handler);
    ~RawHttpServer();

    int Port() const { return m_port; }
    QString Url(const QString &path) const;
    int Connections() const { return m_connections.load(); }

private:
    void AcceptLoop();

    Handler m_handler;
    int m_listenFd = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping { false };
    std::atomic<int> m_connections { 0 };
    std::thread m_acceptThread;
    std::mutex m_mutex;
    std::vector<std::thread> m_workers;
};

// Everything the notify target reported for requests.
struct NoticeLog
{
    struct Progress
    {
        qint64 bytesRead;
        qint64 bodyLength;
    };
    int finished = 0;
    bool failed = false;
    QList<Progress> progress;
    QStringList statuses;
    QList<int> statusContexts;
    bool noticeAfterFinish = false;
};

// A notify target that writes into a NoticeLog.
class NoticeRecorder
{
public:
    NoticeRecorder();
    zv::CHttpNotifyTarget *Target() { return &m_target; }
    const NoticeLog &Log() const { return m_log; }

private:
    zv::CHttpNotifyTarget m_target;
    NoticeLog m_log;
};

// The outcome of one request run to its end.
struct FetchResult
{
    bool completed = false; // the completion notice arrived in time
    QString error;
    QString headers;
    QString body;
    NoticeLog notices;
};

// Runs one request with notices on and waits for its completion notice (at most `waitMs`).
FetchResult Fetch(const QString &url, quint32 timeoutMs = 5000,
    const std::function<void(zv::CHttpGet &)> &configure = {}, int waitMs = 15000);

} // namespace zvtest
