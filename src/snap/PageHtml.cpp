#include "PageHtml.h"

#include "engines/LayoutReaders.h"

#include "data/EngineNames.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>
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

CPageHtml::CPageHtml(const QString &profileDir, int settleMs, int solveWaitMs, QObject *parent)
    : QObject(parent)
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

    m_window = new QWidget();
    m_window->setWindowTitle(QStringLiteral("ZENTRAVOX - browser"));
    m_window->setAccessibleName(QStringLiteral("ZENTRAVOX browser"));
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_answerLine = new QLabel(m_window);
    m_answerLine->setAccessibleName(QStringLiteral("What to answer"));
    m_answerLine->setWordWrap(true);
    m_answerLine->setMargin(8);
    m_answerLine->setStyleSheet(
        QStringLiteral("QLabel { background: #fff3c4; color: #3a2f00; font-weight: bold; }"));
    layout->addWidget(m_answerLine);
    m_view = new QWebEngineView(m_window);
    m_view->setAccessibleName(QStringLiteral("Page"));
    m_view->setPage(m_page);
    layout->addWidget(m_view, 1);
    m_window->resize(1024, 800);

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
    // A page process that cannot start or dies never finishes its load: say so at once.
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
            const char *how = status == QWebEnginePage::CrashedTerminationStatus ? "crashed"
                : status == QWebEnginePage::KilledTerminationStatus              ? "was killed"
                                                                                 : "ended";
            Fail(QStringLiteral("browser-died"),
                QStringLiteral("the browser's page process %1 (exit code %2)")
                    .arg(QString::fromLatin1(how))
                    .arg(exitCode));
        });
}

CPageHtml::~CPageHtml()
{
    // The window (with the view) goes before the page, and the page before the profile it uses.
    delete m_window;
    delete m_page;
    m_page = nullptr;
}

bool CPageHtml::IsWindowShown() const
{
    return m_window->isVisible();
}

void CPageHtml::Load(const QUrl &url, int limitMs)
{
    m_url = url;
    m_limitMs = std::max(limitMs, 1);
    m_solving = false;
    m_solveTimeOver = false;
    m_finished = false;
    if (!m_url.isValid() || m_url.isRelative()) {
        Fail(QStringLiteral("bad-url"), QStringLiteral("not a URL: %1").arg(m_url.toString()));
        return;
    }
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
    // Each finished load (also one after a navigation) gets the full settle time; a result page
    // whose results are there already is read without waiting for all of it.
    m_settleEnd.setRemainingTime(m_settleMs);
    m_settleTimer.start(m_readEarly ? std::min(m_settleMs, kSettlePollMs) : m_settleMs);
}

void CPageHtml::ReadHtml()
{
    if (m_finished)
        return;
    m_page->runJavaScript(kHtmlScript, [this](const QVariant &value) { OnHtml(value.toString()); });
}

bool CPageHtml::ReadsAsSettled(const QString &html)
{
    for (int engine = 0; engine < kEngineCount; ++engine) {
        switch (ReadResultPage(engine, html).status) {
        case PageStatus::Results:
        case PageStatus::NoResults:
        case PageStatus::Captcha:
        case PageStatus::Consent:
        case PageStatus::RateLimited:
            return true;
        default:
            break;
        }
    }
    return false;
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

void CPageHtml::StartSolving(const QString &html)
{
    m_solving = true;
    // The page has loaded; from now on the person's solving time counts, not the load limit.
    m_limitTimer.stop();
    m_solveTimer.start(m_solveWaitMs);
    bool captcha = false;
    for (int engine = 0; engine < kEngineCount && !captcha; ++engine)
        captcha = ReadResultPage(engine, html).status == PageStatus::Captcha;
    const QString what = captcha ? QStringLiteral("solve the captcha")
                                 : QStringLiteral("answer the consent question");
    const QString site = m_url.host().isEmpty() ? QStringLiteral("The page") : m_url.host();
    const int minutes = std::max(1, (m_solveWaitMs + 59999) / 60000);
    m_answerLine->setText(
        QStringLiteral("%1 asks you to %2 on this page. Once you have, the lookup goes on by "
                       "itself and this window hides again (it waits up to %3).")
            .arg(site, what,
                minutes == 1 ? QStringLiteral("a minute")
                             : QStringLiteral("%1 minutes").arg(minutes)));
    m_window->setWindowTitle(
        QStringLiteral("ZENTRAVOX - please %1 to continue (%2)").arg(what, m_url.host()));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void CPageHtml::OnHtml(const QString &html)
{
    if (m_finished)
        return;
    if (WaitsForPerson(html)) {
        if (!m_solving)
            StartSolving(html);
        m_pollTimer.start(kSolvePollMs);
        return;
    }
    if (m_solving && m_loading && !m_solveTimeOver) {
        // The person's answer is loading the next page; its end starts the settle time.
        return;
    }
    if (!m_solving && !m_settleEnd.hasExpired() && !ReadsAsSettled(html)) {
        // The scripts may still be writing it.
        m_settleTimer.start(int(std::clamp<qint64>(m_settleEnd.remainingTime(), 0, kSettlePollMs)));
        return;
    }
    Finish(html);
}

void CPageHtml::Finish(const QString &html)
{
    m_finished = true;
    m_window->hide();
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
    m_window->hide();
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
