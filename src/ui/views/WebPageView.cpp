/*
 * Browser views kept apart from the rest of the program. Each CWebPageView has its own in-memory
 * profile and a CWebPageViewPage that blocks new windows and any navigation other than http, https
 * and about:blank. CCurrentPageView follows the document's selected URL and navigates on document
 * updates unless it already shows, or last asked for, that address. The environment setup runs
 * once, before the first profile is made.
 */
#include "ui/views/WebPageView.h"

#include "app/KovitaDoc.h"

#include <QGuiApplication>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <unistd.h>

namespace {

void SetDefault(const char *name, const QByteArray &value)
{
    // A value the user has already set takes precedence.
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

// Before the first browser view starts the engine: Chromium's sandbox cannot run for root, and
// without a display (offscreen, Xvfb) there is no GPU to use.
void PrepareBrowserEnvironment()
{
    // Static flag: only the first call has any effect.
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    QByteArray flags;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        flags += "--disable-gpu";
    // Example: offscreen as root gives "--disable-gpu --no-sandbox"; root alone gives "
    // --no-sandbox", and the trim below drops its leading blank.
    if (::geteuid() == 0) {
        flags += " --no-sandbox";
        SetDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    if (!flags.isEmpty())
        SetDefault("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

QString WithoutTrailingSlashes(QString address)
{
    // Removes every trailing slash, not just one.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

bool SameAddress(const QString &a, const QString &b)
{
    // The comparison ignores case across the whole address, path included, after trailing slashes
    // are removed: "A/b/" and "a/B" match.
    return WithoutTrailingSlashes(a).compare(WithoutTrailingSlashes(b), Qt::CaseInsensitive) == 0;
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

bool CWebPageViewPage::IsAllowedAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // The scheme is compared in lower case; about: is allowed only with the path blank.
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || (scheme == QLatin1String("about") && url.path() == QLatin1String("blank"));
}

QWebEnginePage *CWebPageViewPage::createWindow(WebWindowType)
{
    // Returning null refuses every request for a new window.
    return nullptr;
}

bool CWebPageViewPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    return IsAllowedAddress(url);
}

CWebPageView::CWebPageView(QWidget *parent)
    : QWebEngineView(parent)
    , m_profile((PrepareBrowserEnvironment(), new QWebEngineProfile(this))) // off the record
{
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    setPage(new CWebPageViewPage(m_profile, this));
    setContextMenuPolicy(Qt::NoContextMenu);
}

CWebPageView::~CWebPageView()
{
    // The page must go before its profile.
    delete page();
}

void CWebPageView::SetStartUrl(const QString &address)
{
    m_startUrl = address.isEmpty() ? QStringLiteral("about:blank") : address;
    NavigateTo(m_startUrl);
}

void CWebPageView::NavigateTo(const QString &address)
{
    // The address is recorded even when it is refused, so Refresh does not retry it on every
    // update.
    m_lastRequested = address;
    const QUrl url = QUrl::fromUserInput(address);
    if (CWebPageViewPage::IsAllowedAddress(url))
        load(url);
}

CCurrentPageView::CCurrentPageView(zv::CKovitaDoc *document, QWidget *parent)
    : CWebPageView(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("Web Page"));
    setAccessibleName(QStringLiteral("Web Page"));
    if (document) {
        connect(document, &zv::CKovitaDoc::Updated, this, [this](QObject *sender, qint64, qint64) {
            // Updates that this view sent itself are skipped.
            if (sender != this)
                Refresh();
        });
    }
    Refresh();
}

void CCurrentPageView::Refresh()
{
    if (!m_document)
        return;
    const QString selected = m_document->SiteTable().GetCurrentKey();
    if (selected.isEmpty())
        return;
    // A page that redirected shows another address than was asked for: it is not loaded again.
    if (SameAddress(selected, url().toString()) || SameAddress(selected, LastRequested()))
        return;
    NavigateTo(selected);
}
