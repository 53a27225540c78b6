#include "PageHtml.h"

#include <QDir>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace zv::snap {

namespace {

const QString kHtmlScript
    = QStringLiteral("document.documentElement ? document.documentElement.outerHTML : ''");

} // namespace

CPageHtml::CPageHtml(
    const QUrl &url, const QString &profileDir, int limitMs, int settleMs, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_limitMs(std::max(limitMs, 1))
    , m_settleMs(std::max(settleMs, 0))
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
    connect(&m_limitTimer, &QTimer::timeout, this, [this] {
        m_page->triggerAction(QWebEnginePage::Stop);
        Fail(QStringLiteral("timeout"),
            QStringLiteral("the page did not load within %1 ms").arg(m_limitMs));
    });
    connect(&m_settleTimer, &QTimer::timeout, this, &CPageHtml::ReadHtml);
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
    if (m_finished)
        return;
    if (!ok) {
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
    m_page->runJavaScript(kHtmlScript, [this](const QVariant &value) {
        if (m_finished)
            return;
        m_finished = true;
        m_limitTimer.stop();
        SnapResult result;
        result.html = value.toString();
        result.url = m_page->url().toString();
        if (result.html.isEmpty()) {
            result.status = QStringLiteral("read-failed");
            result.message = QStringLiteral("the page has no document");
        }
        emit Finished(result);
    });
}

void CPageHtml::Fail(const QString &status, const QString &message)
{
    if (m_finished)
        return;
    m_finished = true;
    m_settleTimer.stop();
    m_limitTimer.stop();
    SnapResult result;
    result.status = status;
    result.message = message;
    emit Finished(result);
}

} // namespace zv::snap
