// CHttpRequestPool: turns queued lookups into running requests and paces each host.

#pragma once

#include "http/HttpGetArray.h"
#include "http/HttpNotifyTarget.h"
#include "http/HttpThrottle.h"

#include <QDateTime>
#include <QStringList>

#include <chrono>
#include <functional>

namespace zv {

class CSettingsStore;

// Decides when a queued lookup becomes a running request, keeps the running requests and
// paces the requests to one host. Lives on the main thread; every call comes from there.
//
// Queue entries read "URL::tag::tag": the URL, then two tag fields. The second tag field may
// carry "_NOHCW" (do not wait for the host) and "_NOREDIR" (do not follow redirects).
class CHttpRequestPool
{
public:
    // The present moment (local time).
    using Clock = std::function<QDateTime()>;
    // A uniform pseudo-random integer from 0 to 32767.
    using RandomSource = std::function<int()>;
    // Whether the request of a queue entry with this URL and second tag field is fetched
    // through the browser of the page-capture helper.
    using BrowserRule = std::function<bool(const QString &url, const QString &tag2)>;

    enum StartResult {
        kNothingToStart = 0, // the queue is empty, or the step was entered again
        kMustWait = 1, // the pool is full or the head entry's host must still wait
        kStarted = 2, // the head entry left the queue as a running request
    };

    // Without a clock or random source the system clock and a seeded generator serve.
    explicit CHttpRequestPool(CSettingsStore &settings, Clock clock = {}, RandomSource random = {});
    // Deletes finished requests in up to six passes (see SetExitPassWait), then cancels the
    // rest.
    ~CHttpRequestPool();

    CHttpRequestPool(const CHttpRequestPool &) = delete;
    CHttpRequestPool &operator=(const CHttpRequestPool &) = delete;

    // The admission step: starts the queue's head entry when the limit of simultaneous
    // requests and its host's pacing allow. With `rotate`, a head entry whose host must wait
    // moves to the end of the queue.
    int StartNextQueued(QStringList &queue, const QString &contentType, bool rotate);

    // Creates, configures and starts one request and adds it to the active list.
    bool StartHttpRequest(const QString &url, const QString &tag1, const QString &tag2,
        quint32 maxBytes, const QString &contentType, bool followRedirects);

    // Requests the rule picks are fetched through the helper's browser (CHttpGet::
    // SetBrowserFetch) with these options; they are admitted, paced, timed and stamped like the
    // others, and one at a time (a queue entry for the browser waits while another browser
    // request runs). Without a rule every request goes over libcurl. With a session in the
    // options one running helper serves all pages (CBrowserSession); without, every page starts
    // a helper of its own.
    void SetBrowserFetch(BrowserRule rule, BrowserFetchOptions options = {});

    // Deletes a request of the active list; false when it is not there.
    bool RemoveRequest(CHttpGet *request);

    // After its completion notice has been handled: stamps the host of the request's URL,
    // then removes the request.
    bool ReturnRequest(CHttpGet *request);

    // The browser session of the requests fetched through the browser (null without one).
    CBrowserSession *BrowserSession() const { return m_browserOptions.session.get(); }

    bool HasActiveRequests() const { return !m_requests.IsEmpty(); }
    qsizetype ActiveCount() const { return m_requests.GetSize(); }
    const CHttpGetArray &ActiveRequests() const { return m_requests; }

    // Sets the host's completion time to the present moment.
    void StampHost(const QString &host);
    CHttpThrottleArray &Throttles() { return m_throttles; }
    const CHttpThrottleArray &Throttles() const { return m_throttles; }

    // The notices of every request of the pool arrive here.
    CHttpNotifyTarget *NotifyTarget() { return &m_notifyTarget; }

    // The identifier the next request gets (0 at first, then counting up and wrapping).
    quint16 NextRequestId() const { return m_nextRequestId; }

    // The wait between the destruction passes (one second unless changed).
    void SetExitPassWait(std::chrono::milliseconds wait) { m_exitPassWait = wait; }

    // The request time-out from "HTTP Timeout" (seconds) in milliseconds.
    quint32 RequestTimeoutMs() const;

private:
    bool HostMustWait(const QString &host, const QString &flags);
    bool UsesBrowser(const QString &url, const QString &tag2) const;
    bool BrowserIsBusy() const;

    CSettingsStore &m_settings;
    Clock m_clock;
    RandomSource m_random;
    CHttpNotifyTarget m_notifyTarget; // outlives the requests below
    CHttpGetArray m_requests;
    CHttpThrottleArray m_throttles;
    BrowserRule m_browserRule;
    BrowserFetchOptions m_browserOptions;
    quint16 m_nextRequestId = 0;
    int m_admissionDepth = 0;
    std::chrono::milliseconds m_exitPassWait { 1000 };
};

} // namespace zv
