#include "page/BrowserLauncher.h"

#include "page/UrlUtils.h"

#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QtDebug>

namespace zv {

namespace {

QMutex &HooksMutex()
{
    static QMutex mutex;
    return mutex;
}

BrowserHooks &InstalledHooks()
{
    static BrowserHooks hooks;
    return hooks;
}

// The URL ready to hand to a launcher: "http://" in front of a URL without scheme, and only the
// schemes a browser or mail program opens. Empty when the URL must not be launched.
QString LaunchableUrl(const QString &url)
{
    // A scheme is letters, digits, "+", "-" and "." before a ":" that no port number follows
    // ("localhost:8080/" has none).
    static const QRegularExpression schemePattern(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):(?![0-9])"));
    const QRegularExpressionMatch match = schemePattern.match(url);
    if (!match.hasMatch())
        return QLatin1StringView("http://") + url;
    static const QStringList allowed { QStringLiteral("http"), QStringLiteral("https"),
        QStringLiteral("ftp"), QStringLiteral("file"), QStringLiteral("mailto") };
    if (!allowed.contains(match.captured(1), Qt::CaseInsensitive))
        return {};
    return url;
}

} // namespace

void InstallBrowserHooks(BrowserHooks hooks)
{
    QMutexLocker lock(&HooksMutex());
    InstalledHooks() = std::move(hooks);
}

bool StartXdgOpen(const QString &url)
{
    // An argument that starts with "-" would be read as an option.
    if (url.isEmpty() || url.startsWith(QLatin1Char('-')))
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), { url });
}

int OpenUrlInBrowser(const QString &url, const BrowserHooks &hooks)
{
    const auto show = [&hooks](const QString &text) {
        if (hooks.showMessage)
            hooks.showMessage(text);
        else
            qWarning().noquote() << text;
    };

    QString target = url.trimmed();
    if (target.isEmpty()) {
        show(QStringLiteral("No URL Specified"));
        return 0;
    }
    target.replace(QLatin1Char(' '), QLatin1StringView("%20"));
    if (IsAdvertisementUrl(target)) {
        show(QStringLiteral("Unable to open URL\nIt appears to be a PPC advertisement."));
        return 0;
    }

    target = LaunchableUrl(target);
    if (target.isEmpty())
        return 0;
    if (hooks.openWithDefaultHandler && hooks.openWithDefaultHandler(target))
        return 1;
    const bool launched
        = hooks.openWithFallback ? hooks.openWithFallback(target) : StartXdgOpen(target);
    return launched ? 1 : 0;
}

int OpenUrlInBrowser(const QString &url)
{
    BrowserHooks hooks;
    {
        QMutexLocker lock(&HooksMutex());
        hooks = InstalledHooks();
    }
    return OpenUrlInBrowser(url, hooks);
}

} // namespace zv
