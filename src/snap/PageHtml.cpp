#include "PageHtml.h"

#include "engines/LayoutReaders.h"

#include <QDir>
#include <QGuiApplication>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace zv::snap {

namespace {

// The document as the page's scripts left it. A feed or other text the browser shows as text (in
// a page of one <pre>) comes back as that text, and an XML document as its source, so that the
// readers get what the server sent rather than the browser's display of it.
const QString kHtmlScript = QStringLiteral(R"((function () {
    var d = document;
    if (!d.documentElement)
        return '';
    var html = (d.contentType || '').indexOf('html') >= 0;
    var b = d.body;
    if (!html && b && b.children.length == 1 && b.firstElementChild.tagName == 'PRE')
        return b.firstElementChild.textContent;
    if (!html && d.documentElement.namespaceURI != 'http://www.w3.org/1999/xhtml')
        return new XMLSerializer().serializeToString(d);
    return d.documentElement.outerHTML;
})())");

} // namespace

CPageHtml::CPageHtml(const QUrl &url, const QString &profileDir, int limitMs, int settleMs,
    int solveWaitMs, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_limitMs(std::max(limitMs, 1))
    , m_settleMs(std::max(settleMs, 0))
    , m_solveWaitMs(std::max(solveWaitMs, 0))
{
    // A named profile keeps its cookies and storage on disk, in the program's data folder.
    QDir().mkpath(profileDir);
    m_profile = new QWebEngineProfile(QStringLiteral("results"), this);
    m_profile->setPersistentStoragePath(profileDir);
    m_profile->setCachePath(QDir(profileDir).filePath(QStringLiteral("cache")));
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    m_page = new QWebEnginePage(m_profile, this);
    m_page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    m_view = new QWebEngineView();
    m_view->setPage(m_page);
    m_view->resize(1024, 768);
    m_view->setWindowTitle(QStringLiteral("ZENTRAVOX - %1").arg(url.host()));

    m_limitTimer.setSingleShot(true);
    m_settleTimer.setSingleShot(true);
    m_solveTimer.setSingleShot(true);
    m_pollTimer.setSingleShot(true);
    connect(&m_limitTimer, &QTimer::timeout, this, [this] {
        m_page->triggerAction(QWebEnginePage::Stop);
        Fail(QStringLiteral("timeout"),
            QStringLiteral("the page did not load within %1 ms").arg(m_limitMs));
    });
    connect(&m_settleTimer, &QTimer::timeout, this, &CPageHtml::ReadHtml);
    connect(&m_pollTimer, &QTimer::timeout, this, &CPageHtml::ReadHtml);
    connect(&m_solveTimer, &QTimer::timeout, this, [this] {
        m_solveTimeOver = true;
        ReadHtml();
    });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_loading = true; });
    connect(m_page, &QWebEnginePage::loadFinished, this, &CPageHtml::OnLoadFinished);
}

CPageHtml::~CPageHtml()
{
    // The view goes before the page, and the page before the profile it uses.
    delete m_view;
    delete m_page;
    m_page = nullptr;
}

void CPageHtml::Start()
{
    if (!m_url.isValid() || m_url.isRelative()) {
        Fail(QStringLiteral("bad-url"), QStringLiteral("not a URL: %1").arg(m_url.toString()));
        return;
    }
    m_view->show();
    m_limitTimer.start(m_limitMs);
    m_page->load(m_url);
}

void CPageHtml::OnLoadFinished(bool ok)
{
    m_loading = false;
    if (m_finished)
        return;
    if (!ok && !m_solving) {
        // A page that navigates on (a consent given, a redirect) reports the next load too.
        if (m_page->url() == m_url) {
            m_limitTimer.stop();
            Fail(QStringLiteral("load-failed"),
                QStringLiteral("the page could not be loaded: %1").arg(m_url.toString()));
        }
        return;
    }
    // Each finished load (also one after a navigation) gets the full settle time.
    m_settleTimer.start(m_settleMs);
}

void CPageHtml::ReadHtml()
{
    if (m_finished)
        return;
    m_page->runJavaScript(kHtmlScript, [this](const QVariant &value) { OnHtml(value.toString()); });
}

bool CPageHtml::WaitsForPerson(const QString &html) const
{
    if (m_solveWaitMs <= 0 || m_solveTimeOver)
        return false;
    // Offscreen nobody sees the window, so nobody can solve anything in it.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    return IsCaptchaOrConsentWall(html);
}

void CPageHtml::StartSolving()
{
    m_solving = true;
    // The page has loaded; from now on the person's solving time counts, not the load limit.
    m_limitTimer.stop();
    m_solveTimer.start(m_solveWaitMs);
    m_view->setWindowTitle(
        QStringLiteral("ZENTRAVOX - please answer the page to continue (%1)").arg(m_url.host()));
    m_view->raise();
    m_view->activateWindow();
}

void CPageHtml::OnHtml(const QString &html)
{
    if (m_finished)
        return;
    if (WaitsForPerson(html)) {
        if (!m_solving)
            StartSolving();
        m_pollTimer.start(kSolvePollMs);
        return;
    }
    if (m_solving && m_loading && !m_solveTimeOver) {
        // The person's answer is loading the next page; its end starts the settle time.
        return;
    }
    Finish(html);
}

void CPageHtml::Finish(const QString &html)
{
    m_finished = true;
    m_limitTimer.stop();
    m_settleTimer.stop();
    m_solveTimer.stop();
    m_pollTimer.stop();
    SnapResult result;
    result.html = html;
    result.url = m_page->url().toString();
    if (result.html.isEmpty()) {
        result.status = QStringLiteral("read-failed");
        result.message = QStringLiteral("the page has no document");
    }
    emit Finished(result);
}

void CPageHtml::Fail(const QString &status, const QString &message)
{
    if (m_finished)
        return;
    m_finished = true;
    m_settleTimer.stop();
    m_limitTimer.stop();
    m_solveTimer.stop();
    m_pollTimer.stop();
    SnapResult result;
    result.status = status;
    result.message = message;
    emit Finished(result);
}

} // namespace zv::snap
