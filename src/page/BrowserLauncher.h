#pragma once

#include <QString>

#include <functional>

// Opening a URL in the user's browser. The core checks the URL and shows its messages through
// hooks that the desktop program installs (message box, QDesktopServices); without them messages
// go to the log and the URL is handed to xdg-open.
namespace zv {

// Shows a message to the user.
using MessageSink = std::function<void(const QString &text)>;
// Opens a URL; true when the launch succeeded.
using UrlLauncher = std::function<bool(const QString &url)>;

struct BrowserHooks
{
    MessageSink showMessage; // empty: qWarning
    UrlLauncher openWithDefaultHandler; // tried first; empty: skipped
    UrlLauncher openWithFallback; // tried second; empty: StartXdgOpen
};

// Installs the hooks of this process (thread-safe). The desktop program installs a message box
// and QDesktopServices::openUrl.
void InstallBrowserHooks(BrowserHooks hooks);

// Starts xdg-open with the URL as its single argument (never through a shell).
bool StartXdgOpen(const QString &url);

// Trims the URL, replaces spaces by "%20", refuses empty URLs ("No URL Specified") and
// advertisements ("Unable to open URL\nIt appears to be a PPC advertisement."), then launches it
// with the default handler and, failing that, the fallback. A URL without scheme gets
// "http://"; URLs with schemes other than http, https, ftp, file and mailto are not launched.
// Returns 1 on success, 0 otherwise.
int OpenUrlInBrowser(const QString &url, const BrowserHooks &hooks);

// With the installed hooks.
int OpenUrlInBrowser(const QString &url);

} // namespace zv
