// BrowserFetchOptions, FetchThroughBrowser, CBrowserSession: pages fetched through the browser
// of the page-capture helper instead of libcurl, one helper serving many pages.

#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace zv {

class CBrowserSession;

// Where a request fetched through the browser finds the helper and its profile.
struct BrowserFetchOptions
{
    // How long a visible browser window waits for a person to solve a captcha or answer a
    // consent wall before the page is handed back as it is.
    static constexpr int kDefaultSolveWaitMs = 180000;

    QString helperProgram; // zentravox-snap; empty: the one beside this program
    QString profileDir; // the browser profile; empty: DefaultBrowserProfileFolder()
    int solveWaitMs = kDefaultSolveWaitMs;
    // One running helper that serves the pages one after another; without it every page starts
    // a helper of its own.
    std::shared_ptr<CBrowserSession> session = nullptr;
};

// "browser" in the program's data folder: cookies and consents given once are kept there.
QString DefaultBrowserProfileFolder();

// What a fetch through the browser gave.
struct BrowserFetchResult
{
    QString html; // the page's document after its scripts ran
    QString finalUrl; // the address the page ended at
    QString error; // empty on success: why there is no page, for people
};

// Loads `url` in the helper's browser, lets its scripts run and takes the rendered document.
// The page must load within `timeoutMs` (the request's time-out); the helper gets the person's
// solving time and its start-up on top, and is killed beyond that or when `abort` is set. A
// missing or failing helper gives an error that says so.
BrowserFetchResult FetchThroughBrowser(const BrowserFetchOptions &options, const QString &url,
    quint32 timeoutMs, const std::atomic<bool> *abort = nullptr);

// One zentravox-snap browser ("serve") for many pages: started with the first page, it gets
// each page's URL on its standard input and answers with one line. It ends when no page has
// been asked for during the idle limit, and with the session. A helper that dies, or whose
// answer does not come within the page's limit, the person's solving time and the start-up
// allowance, ends that page with an error at once (and is started anew for the next page).
// Any thread may fetch; pages are fetched one at a time.
class CBrowserSession
{
public:
    static constexpr int kDefaultIdleMs = 120000;

    explicit CBrowserSession(BrowserFetchOptions options);
    ~CBrowserSession();
    CBrowserSession(const CBrowserSession &) = delete;
    CBrowserSession &operator=(const CBrowserSession &) = delete;

    BrowserFetchResult Fetch(
        const QString &url, quint32 timeoutMs, const std::atomic<bool> *abort = nullptr);

    void SetIdleLimitMs(int ms);
    bool IsRunning() const;
    // How many times a helper was started.
    int HelperStarts() const;

private:
    bool StartHelper(QString *error);
    void StopHelper(bool kill);
    // Whether the helper has ended by itself; it is reaped (`status` its wait status) and our
    // end of its socket closed.
    bool ReapEndedHelper(int *status);
    void IdleWatch();

    BrowserFetchOptions m_options;
    std::mutex m_fetchMutex; // one page at a time
    mutable std::mutex m_mutex; // the fields below
    std::condition_variable m_wake;
    int m_pid = -1;
    int m_socket = -1; // our end: requests out, answers in
    int m_starts = 0;
    int m_idleMs = kDefaultIdleMs;
    bool m_fetching = false;
    bool m_closing = false;
    std::chrono::steady_clock::time_point m_lastUse;
    std::thread m_watch;
};

} // namespace zv
