// CCurlTransfer: one libcurl transfer run on the calling thread.

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>

typedef void CURL;
typedef void CURLM; // as libcurl declares them

namespace zv {

// Connection events of a transfer, in the order they normally happen.
enum class HttpConnectionEvent {
    LookingUp,
    Located,
    Connecting,
    Connected,
    Sending,
    Sent,
    Closing,
    Closed,
};

// One libcurl easy handle driven through a multi handle on the calling thread. It runs GET
// requests one after the other (connections are kept for the next request), hands the header
// block of the final response and then the body to a listener, enforces the time-outs, and
// stops within a few milliseconds once the abort flag is set from any thread.
class CCurlTransfer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The header block of a final (non-1xx) response is complete, lines ended by CR LF and
        // the blank line included. False stops the transfer before the body.
        virtual bool OnHeaders(int status, const QByteArray &rawHeaders) = 0;
        // Body bytes of the accepted response. False stops the transfer.
        virtual bool OnBody(const char *data, size_t size) = 0;
        virtual void OnConnectionEvent(HttpConnectionEvent event) = 0;
    };

    enum class Result {
        Completed, // the whole response arrived
        Stopped, // the listener stopped it
        Aborted, // the abort flag was set
        Failed, // see the error text
    };

    struct Limits
    {
        int connectTimeoutMs = 0; // 0: libcurl's default
        int stallTimeoutMs = 0; // no byte received for this long ends the transfer; 0: none
        std::optional<std::chrono::steady_clock::time_point> deadline; // end of all transfers
        qsizetype maxHeaderBytes = 1024 * 1024; // per response
    };

    explicit CCurlTransfer(const std::atomic<bool> &abortFlag);
    ~CCurlTransfer();

    CCurlTransfer(const CCurlTransfer &) = delete;
    CCurlTransfer &operator=(const CCurlTransfer &) = delete;

    // False when libcurl could not give the handles.
    bool IsValid() const;

    // GETs `url` (already encoded) with the extra header lines ("Name: value"). `error`
    // receives the reason when the result is Failed.
    Result Get(const QByteArray &url, const QList<QByteArray> &headerLines, const Limits &limits,
        Listener &listener, QString *error);

private:
    struct Callbacks;
    friend struct Callbacks;

    size_t OnHeaderLine(const char *data, size_t size);
    size_t OnBodyBytes(const char *data, size_t size);
    void Touch();

    const std::atomic<bool> &m_abort;
    CURL *m_easy = nullptr;
    CURLM *m_multi = nullptr;

    // State of the running Get.
    Listener *m_listener = nullptr;
    Limits m_limits;
    QByteArray m_headers;
    bool m_headersAccepted = false;
    bool m_stoppedByListener = false;
    QString m_failure;
    std::chrono::steady_clock::time_point m_lastActivity;
    char m_errorBuffer[256 + 1] = {};
};

} // namespace zv
