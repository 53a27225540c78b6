/*
 * Runs one HTTP GET at a time on the calling thread, driving a libcurl easy handle through a multi
 * handle so that waiting happens in short polls, between which the abort flag, the deadline and
 * the stall limit are checked. Get resets the per-request state, adds the handle, loops through
 * perform, reading finished messages and polling, then removes the handle and turns what happened
 * into a Result. libcurl's header and body callbacks reach OnHeaderLine and OnBodyBytes through
 * Callbacks. A thrown exception or a listener's refusal becomes a return of 0, which makes libcurl
 * end the transfer; the reason is left in m_failure or m_stoppedByListener for Get to read once
 * the loop ends.
 */
#include "http/CurlTransfer.h"

#include "http/CurlGlobal.h"

#include <curl/curl.h>

#include <unistd.h>

#include <algorithm>
#include <new>

namespace zv {

namespace {

using Clock = std::chrono::steady_clock;

// How long one wait for socket activity may last: the abort flag is looked at this often.
constexpr int kAbortPollMs = 20;

// Only an exact CR LF or a lone LF counts as the blank line that ends a header block.
bool IsBlankLine(const char *data, size_t size)
{
    return (size == 2 && data[0] == '\r' && data[1] == '\n') || (size == 1 && data[0] == '\n');
}

// Negative once `then` has passed: now at 1000 ms and then at 980 ms gives -20.
qint64 MillisecondsUntil(Clock::time_point now, Clock::time_point then)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(then - now).count();
}

} // namespace

// Static functions with the signatures libcurl expects; `self` is the CCurlTransfer the
// constructor set as each callback's data option.
struct CCurlTransfer::Callbacks
{
    // No exception may pass through libcurl: one that a listener lets out ends the transfer
    // with an error text instead.
    template<typename Handler> static size_t Guarded(void *self, Handler handler)
    {
        auto *transfer = static_cast<CCurlTransfer *>(self);
        try {
            return handler(transfer);
        } catch (const std::bad_alloc &) {
            transfer->m_failure = QStringLiteral("Out of memory while receiving the answer");
        } catch (...) {
            transfer->m_failure = QStringLiteral("The answer could not be received");
        }
        // Returning 0 for a non-empty piece makes libcurl end the transfer with a write error, and
        // Get reports m_failure ahead of libcurl's code.
        return 0;
    }

    static size_t Header(char *data, size_t size, size_t count, void *self)
    {
        return Guarded(self,
            [&](CCurlTransfer *transfer) { return transfer->OnHeaderLine(data, size * count); });
    }

    static size_t Write(char *data, size_t size, size_t count, void *self)
    {
        return Guarded(self,
            [&](CCurlTransfer *transfer) { return transfer->OnBodyBytes(data, size * count); });
    }

    static int Progress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // A non-zero return aborts the transfer, so an abort is also noticed while
        // curl_multi_perform is still busy.
        return static_cast<CCurlTransfer *>(self)->m_abort.load() ? 1 : 0;
    }

    // Called with a new socket just before it connects: the name is resolved by then.
    static int SocketCreated(void *self, curl_socket_t, curlsocktype purpose)
    {
        auto *transfer = static_cast<CCurlTransfer *>(self);
        // Only sockets for the connection itself are reported.
        if (purpose == CURLSOCKTYPE_IPCXN && transfer->m_listener) {
            transfer->m_listener->OnConnectionEvent(HttpConnectionEvent::Located);
            transfer->m_listener->OnConnectionEvent(HttpConnectionEvent::Connecting);
        }
        return CURL_SOCKOPT_OK;
    }

    static int CloseSocket(void *self, curl_socket_t socket)
    {
        auto *transfer = static_cast<CCurlTransfer *>(self);
        if (transfer->m_listener)
            transfer->m_listener->OnConnectionEvent(HttpConnectionEvent::Closing);
        // This callback replaces libcurl's own close, so it has to close the socket itself and
        // hand back the result.
        const int result = ::close(socket);
        if (transfer->m_listener)
            transfer->m_listener->OnConnectionEvent(HttpConnectionEvent::Closed);
        return result;
    }

    // Called once the connection stands (new or reused), before the request goes out.
    static int Prerequest(void *self, char *, char *, int, int)
    {
        auto *transfer = static_cast<CCurlTransfer *>(self);
        if (transfer->m_listener) {
            transfer->m_listener->OnConnectionEvent(HttpConnectionEvent::Connected);
            transfer->m_listener->OnConnectionEvent(HttpConnectionEvent::Sending);
        }
        return CURL_PREREQFUNC_OK;
    }
};

CCurlTransfer::CCurlTransfer(const std::atomic<bool> &abortFlag)
    : m_abort(abortFlag)
{
    // On any failure the handles stay null, IsValid is false and each Get returns Failed at once.
    if (!InitCurlGlobal())
        return;
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    if (!m_easy || !m_multi)
        return;

    CURL *easy = m_easy;
    // libcurl must not use signals here, since the transfer runs on the calling thread, whichever
    // it is.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed by libcurl: a 3xx answer reaches the listener as a final
    // response.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // The buffer is a member, so it lives as long as the handle; Get empties it before each
    // request.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Callbacks::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Callbacks::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Without this, libcurl never calls the transfer-info callback that checks the abort flag.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Callbacks::Progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &Callbacks::SocketCreated);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &Callbacks::CloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Callbacks::Prerequest);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, this);
}

CCurlTransfer::~CCurlTransfer()
{
    // Closing the kept connections still reports to the listener of the last Get, which the
    // caller may already have dropped.
    m_listener = nullptr;
    if (m_multi && m_easy)
        curl_multi_remove_handle(m_multi, m_easy);
    if (m_easy)
        curl_easy_cleanup(m_easy);
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

bool CCurlTransfer::IsValid() const
{
    return m_easy && m_multi;
}

CCurlTransfer::Result CCurlTransfer::Get(const QByteArray &url,
    const QList<QByteArray> &headerLines, const Limits &limits, Listener &listener, QString *error)
{
    if (!IsValid()) {
        *error = QStringLiteral("The HTTP library could not be initialised");
        return Result::Failed;
    }

    // The pointer outlives this call: sockets closed later still report to it until the destructor
    // clears it.
    m_listener = &listener;
    m_limits = limits;
    m_headers.clear();
    m_headersAccepted = false;
    m_stoppedByListener = false;
    m_failure.clear();
    // Keeps a message from the previous Get from being reported for this one.
    m_errorBuffer[0] = '\0';

    curl_slist *headers = nullptr;
    for (const QByteArray &line : headerLines)
        headers = curl_slist_append(headers, line.constData());
    curl_easy_setopt(m_easy, CURLOPT_URL, url.constData());
    // libcurl keeps using the list during the transfer, so it is freed only after the option is
    // cleared below.
    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, headers);
    // A negative time-out becomes 0, which libcurl takes as its default.
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(0, limits.connectTimeoutMs)));

    listener.OnConnectionEvent(HttpConnectionEvent::LookingUp);
    // The stall clock starts now, so a server that never answers also counts as stalled.
    Touch();

    CURLcode code = CURLE_OK;
    bool finished = false;
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK) {
        m_failure = QStringLiteral("The HTTP library could not start the request");
    } else {
        while (!finished && m_failure.isEmpty() && !m_abort.load()) {
            int running = 0;
            const CURLMcode multiCode = curl_multi_perform(m_multi, &running);
            if (multiCode != CURLM_OK) {
                m_failure = QString::fromUtf8(curl_multi_strerror(multiCode));
                break;
            }
            int pending = 0;
            while (CURLMsg *message = curl_multi_info_read(m_multi, &pending)) {
                // Only the done message for this handle carries the result code.
                if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
                    code = message->data.result;
                    finished = true;
                }
            }
            // If nothing is running but no done message came, code stays CURLE_OK and the header
            // check below decides.
            if (finished || running == 0) {
                finished = true;
                break;
            }

            const Clock::time_point now = Clock::now();
            // The wait is the shortest of the poll step, the time to the deadline and the time to
            // the stall limit: a deadline 7 ms away and a stall limit 500 ms away give 7.
            qint64 waitMs = kAbortPollMs;
            if (m_limits.deadline) {
                const qint64 left = MillisecondsUntil(now, *m_limits.deadline);
                if (left <= 0) {
                    m_failure = QStringLiteral("Operation timed out: no complete answer within "
                                               "the time-out");
                    break;
                }
                waitMs = std::min(waitMs, left);
            }
            if (m_limits.stallTimeoutMs > 0) {
                const qint64 left = MillisecondsUntil(
                    now, m_lastActivity + std::chrono::milliseconds(m_limits.stallTimeoutMs));
                if (left <= 0) {
                    m_failure = QStringLiteral("Operation timed out: no data received for %1 ms")
                                    .arg(m_limits.stallTimeoutMs);
                    break;
                }
                waitMs = std::min(waitMs, left);
            }
            // The poll returns early on socket activity, otherwise after waitMs.
            curl_multi_poll(m_multi, nullptr, 0, int(std::max<qint64>(1, waitMs)), nullptr);
        }
        // Removing the handle lets the next Get add it again; kept connections stay with the multi
        // handle.
        curl_multi_remove_handle(m_multi, m_easy);
    }

    curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    Result result = Result::Completed;
    // The order decides the result: a listener refusing in OnBody also yields a libcurl write
    // error, yet the result is Stopped, not Failed.
    if (m_abort.load()) {
        result = Result::Aborted;
    } else if (m_stoppedByListener) {
        result = Result::Stopped;
    } else if (!m_failure.isEmpty()) {
        *error = m_failure;
        result = Result::Failed;
    } else if (!finished || code != CURLE_OK) {
        const QString detail = QString::fromUtf8(m_errorBuffer);
        *error = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
        result = Result::Failed;
    } else if (!m_headersAccepted) {
        *error = QStringLiteral("The server sent no complete response");
        result = Result::Failed;
    }
    return result;
}

void CCurlTransfer::Touch()
{
    m_lastActivity = Clock::now();
}

size_t CCurlTransfer::OnHeaderLine(const char *data, size_t size)
{
    if (m_abort.load())
        return 0;
    Touch();

    // Each status line starts a new response: "HTTP/1.1 100 Continue" followed by "HTTP/1.1 200
    // OK" leaves only the second block.
    if (size >= 5 && std::equal(data, data + 5, "HTTP/")) {
        // A new response: an interim (1xx) one before it is forgotten.
        m_headers.clear();
        m_listener->OnConnectionEvent(HttpConnectionEvent::Sent);
    }
    // The stored bytes plus this raw line must stay within the limit; it counts per response,
    // since a new status line empties the store.
    if (m_headers.size() + qsizetype(size) > m_limits.maxHeaderBytes) {
        m_failure = QStringLiteral("The response headers are longer than %1 bytes")
                        .arg(m_limits.maxHeaderBytes);
        return 0;
    }

    // Lines are kept ended by CR LF whatever the server used.
    size_t length = size;
    // Strips every trailing CR and LF, so both "X: y\n" and "X: y\r\n" are stored as "X: y\r\n".
    while (length > 0 && (data[length - 1] == '\n' || data[length - 1] == '\r'))
        --length;
    m_headers.append(data, qsizetype(length));
    m_headers.append("\r\n", 2);

    if (!IsBlankLine(data, size))
        return size;

    long status = 0;
    // The status is that of the response whose header block just ended.
    curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200)
        return size; // 100 Continue and the like: the final response follows
    if (!m_listener->OnHeaders(int(status), m_headers)) {
        m_stoppedByListener = true;
        return 0;
    }
    m_headersAccepted = true;
    return size;
}

size_t CCurlTransfer::OnBodyBytes(const char *data, size_t size)
{
    if (m_abort.load())
        return 0;
    Touch();
    // Bytes that come before an accepted header block are taken and dropped, so the transfer goes
    // on.
    if (!m_headersAccepted)
        return size;
    if (!m_listener->OnBody(data, size)) {
        m_stoppedByListener = true;
        return 0;
    }
    return size;
}

} // namespace zv
