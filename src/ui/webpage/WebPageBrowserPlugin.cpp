/*
 * Qt plug-in form of the browser view: the factory makes CWebPageBrowserView objects behind the
 * IWebPageBrowser interface. Each view prepares the environment once and owns an in-memory profile
 * and a page. The page refuses new windows and any navigation that IsWebPageBrowserAddress
 * rejects.
 */
#include "ui/webpage/WebPageBrowserPlugin.h"

#include <QGuiApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

namespace zv {

namespace {

void SetDefault(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

// Before the first browser view starts the engine: Chromium's sandbox cannot run for root, and
// without a display (offscreen, Xvfb) there is no GPU to use.
void PrepareBrowserEnvironment()
{
    // Static flag: later calls return at once.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    QByteArray flags;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        flags += "--disable-gpu";
    // Root alone gives " --no-sandbox"; trimmed() drops the leading blank before the value is
    // stored.
    if (::geteuid() == 0) {
        flags += " --no-sandbox";
        SetDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    if (!flags.isEmpty())
        SetDefault("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

} // namespace

CWebPageViewPage::CWebPageViewPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    QWebEngineSettings *options = settings();
    options->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    options->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    options->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    options->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

QWebEnginePage *CWebPageViewPage::createWindow(WebWindowType)
{
    return nullptr;
}

bool CWebPageViewPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    // This is the same check Navigate uses, so links followed inside a page meet the same rule as
    // calls from the host.
    return IsWebPageBrowserAddress(url);
}

CWebPageBrowserView::CWebPageBrowserView(QWidget *parent)
    : QWebEngineView(parent)
    , m_profile((PrepareBrowserEnvironment(), new QWebEngineProfile(this))) // off the record
{
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    setPage(new CWebPageViewPage(m_profile, this));
    setContextMenuPolicy(Qt::NoContextMenu);
}

CWebPageBrowserView::~CWebPageBrowserView()
{
    // The page must go before its profile.
    delete page();
}

bool CWebPageBrowserView::Navigate(const QUrl &url)
{
    // A refused address returns false without loading, and the current page stays shown.
    if (!IsWebPageBrowserAddress(url))
        return false;
    load(url);
    return true;
}

IWebPageBrowser *CWebPageBrowserPlugin::CreateBrowser(QWidget *parent)
{
    // When a parent is given, that parent deletes the view along with itself.
    return new CWebPageBrowserView(parent);
}

} // namespace zv
