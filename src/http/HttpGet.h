// CHttpGet: one HTTP GET request on a worker thread of its own.

#pragma once

#include "http/BrowserFetch.h"

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace zv {

class CHttpNotifyTarget;
class CSettingsStore;
struct CHttpNoticeChannel;

// The notice number the request pool gives its requests. Notices are delivered only when a
// request's notice number is at least kHttpMinNotifyMessage.
constexpr quint32 WM_HTTP_NOTIFY = 1029;
constexpr quint32 kHttpMinNotifyMessage = 1024;

// Time-outs of a request: connecting, and receiving no byte while waiting for or reading an
// answer, may each last a third of the request's time-out; the whole request, redirects
// included, may last the full time-out. A time-out of 0 sets no limit of our own.
constexpr int kHttpMaxRedirects = 10;
constexpr int kHttpMaxUrlLength = 2095;
constexpr qsizetype kHttpMaxHeaderBytes = 1024 * 1024;

// One HTTP GET request on a worker thread of its own.
//
// The worker follows 301, 302 and 303 redirects itself, checks the status and the content
// type, and decodes the body into text as it arrives, in the charset the headers or the first
// 2048 bytes of the body declare. A body beyond the page limit ("Max Page Bytes"), or one that
// no longer fits in memory, ends the request with an error text. It reports through the notify
// target: connection status texts, progress as body bytes arrive, and one completion notice after
// its last write to the request. The main thread reads the results (GetBody, GetError ...) only
// after the completion notice, and deletes the request then. Deleting a request whose worker
// still runs aborts the transfer at once and waits for the worker; no notice of the request
// arrives after its deletion.
class CHttpGet
{
public:
    CHttpGet();
    ~CHttpGet();

    CHttpGet(const CHttpGet &) = delete;
    CHttpGet &operator=(const CHttpGet &) = delete;

    // Set before Start.
    void SetTag(const QString &tag) { m_strTag = tag; }
    void SetContentType(const QString &contentType) { m_strContentType = contentType; }
    void SetMaxBytes(quint32 maxBytes) { m_nMaxBytes = maxBytes; }
    void SetRequestId(int requestId) { m_nRequestId = requestId; }
    void SetNotifyMessage(quint32 message) { m_nNotifyMsg = message; }
    void SetNoRedirect(bool noRedirect) { m_bNoRedirect = noRedirect; }
    void SetProgress(bool progress) { m_bProgress = progress; }
    // The most body bytes the request keeps: a longer body ends it with an error text. Taken
    // from the setting "Max Page Bytes" of AppSettings() at construction; 0 sets no limit.
    void SetMaxPageBytes(qint64 maxPageBytes) { m_nMaxPageBytes = maxPageBytes; }
    // Fetches the page through the browser of the page-capture helper instead of libcurl: the
    // body is the document after the page's scripts ran, the response headers stay empty, and
    // the time-out, page limit, cancelling and notices are those of any request.
    void SetBrowserFetch(const BrowserFetchOptions &options)
    {
        m_browserFetch = options;
        m_bBrowserFetch = true;
    }
    bool IsBrowserFetch() const { return m_bBrowserFetch; }

    // Starts the worker and returns at once. `target` (may be null: no notices) must outlive
    // the request and live in the thread that handles the notices. False when the request
    // was started before: a request runs once.
    bool Start(const QString &url, quint32 timeoutMs, CHttpNotifyTarget *target);

    bool IsStarted() const { return m_started; }
    // True once the worker has made its last write (its completion notice may still be on the
    // way). A request that was never started counts as finished.
    bool IsFinished() const { return m_finished.load(std::memory_order_acquire); }

    const QString &GetTag() const { return m_strTag; }
    int GetRequestId() const { return m_nRequestId; }
    const QString &GetUrl() const { return m_strUrl; }
    const QString &GetBody() const { return m_strBody; }
    const QString &GetResponseHeaders() const { return m_strResponseHeaders; }
    const QString &GetError() const { return m_strError; }
    const QString &GetContentType() const { return m_strContentType; }
    quint32 GetMaxBytes() const { return m_nMaxBytes; }
    qint64 GetMaxPageBytes() const { return m_nMaxPageBytes; }
    quint32 GetTimeoutMs() const { return m_nTimeoutMs; }
    quint32 GetNotifyMessage() const { return m_nNotifyMsg; }
    bool GetNoRedirect() const { return m_bNoRedirect; }
    // The extra request header lines, each ended by CR LF.
    const QString &GetRequestHeaders() const { return m_strRequestHeaders; }

    // The User-Agent text every request sends.
    static QString UserAgent();

    // The setting "Settings", "Max Page Bytes" of the store; its default when it is not above 0.
    static qint64 MaxPageBytesSetting(const CSettingsStore &settings);
    // The error text of a page longer than the limit.
    static QString PageTooLargeError(qint64 maxPageBytes);

private:
    class Worker;
    friend class Worker;

    void Run();
    void RunThroughBrowser();
    bool NoticesWanted() const;
    void PostStatus(const QString &text);
    void PostProgress(qint64 bytesRead, bool final);
    void PostFinished();

    CHttpNotifyTarget *m_pNotifyWnd = nullptr;
    QString m_strTag;
    quint32 m_nMaxBytes = 0;
    QString m_strContentType;
    QString m_strError;
    int m_nRequestId = 1;
    QString m_strRequestHeaders;
    QString m_strUrl;
    quint32 m_nTimeoutMs = 0;
    quint32 m_nNotifyMsg = 0;
    bool m_bProgress = true;
    bool m_bNoRedirect = false;
    QString m_strResponseHeaders;
    QString m_strBody;
    qint64 m_nMaxPageBytes = 0;
    BrowserFetchOptions m_browserFetch;
    bool m_bBrowserFetch = false;

    bool m_started = false;
    std::atomic<bool> m_finished { true };
    std::atomic<bool> m_abort { false };
    std::shared_ptr<CHttpNoticeChannel> m_channel;
    std::thread m_thread;
};

} // namespace zv
