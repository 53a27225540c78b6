// BrowserFetchOptions, FetchThroughBrowser: a page fetched through the browser of the
// page-capture helper instead of libcurl.

#pragma once

#include <QString>

#include <atomic>

namespace zv {

// Where a request fetched through the browser finds the helper and its profile.
struct BrowserFetchOptions
{
    // How long a visible browser window waits for a person to solve a captcha or answer a
    // consent wall before the page is handed back as it is.
    static constexpr int kDefaultSolveWaitMs = 180000;

    QString helperProgram; // zentravox-snap; empty: the one beside this program
    QString profileDir; // the browser profile; empty: DefaultBrowserProfileFolder()
    int solveWaitMs = kDefaultSolveWaitMs;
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

} // namespace zv
