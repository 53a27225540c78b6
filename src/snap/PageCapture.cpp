/*
 * Captures one web page as an image file and collects its links, as a chain of callbacks on one
 * object. Start loads the URL under the caller's time limit. A successful load switches the timer
 * to a fixed rendering allowance and measures the page by script; the view is resized to the page
 * (capped), redrawn and possibly measured once more, then grabbed and written, and the page's
 * links are read. Every path ends in Finish, which emits Finished only the first time; m_finished
 * makes later callbacks do nothing, and m_result gathers the sizes and links along the way.
 */
#include "PageCapture.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPixmap>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace zv::snap {

namespace {

// Time the page gets after loading for its size to be read, the view resized and the image
// written; the helper gives up after it.
constexpr int kAfterLoadMs = 15000;
// Time a resized view gets to draw itself at its new size before it is grabbed.
constexpr int kSettleMs = 400;

const QString kSizeScript
    = QStringLiteral("(function() {"
                     "  var d = document.documentElement, b = document.body;"
                     "  var w = Math.max(d ? d.scrollWidth : 0, b ? b.scrollWidth : 0);"
                     "  var h = Math.max(d ? d.scrollHeight : 0, b ? b.scrollHeight : 0);"
                     "  return [w, h];"
                     "})()");

const QString kLinksScript
    = QStringLiteral("Array.from(document.links, function(a) { return String(a.href); })");

// Turns a script number into a side in pixels. A non-number, NaN, zero or negative value gives 0,
// and a fraction is cut (1280.7 gives 1280). Anything from 1e9 up is held at 1000000000, so the
// conversion to int cannot overflow.
int ToSide(const QVariant &value)
{
    bool ok = false;
    const double side = value.toDouble(&ok);
    if (!ok || !(side > 0))
        return 0;
    return side >= 1e9 ? 1000000000 : int(side);
}

} // namespace

// A limit of zero or less becomes 1 ms.
CPageCapture::CPageCapture(const QUrl &url, const QString &imagePath, int limitMs, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_imagePath(imagePath)
    , m_limitMs(std::max(limitMs, 1))
{
    // Off the record: nothing of the page (cookies, cache) stays on disk.
    m_profile = new QWebEngineProfile(this);
    m_page = new QWebEnginePage(m_profile, this);
    m_page->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    m_page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    m_page->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    // The view has no parent, so the destructor deletes it itself.
    m_view = new QWebEngineView();
    m_view->setPage(m_page);
    m_view->resize(kViewportWidth, kViewportHeight);

    m_limitTimer.setSingleShot(true);
    connect(&m_limitTimer, &QTimer::timeout, this, &CPageCapture::OnTimeLimit);
    connect(m_page, &QWebEnginePage::loadFinished, this, &CPageCapture::OnLoadFinished);
}

CPageCapture::~CPageCapture()
{
    // The view goes before the page and the profile it shows.
    delete m_view;
    // The page is deleted here rather than by QObject's child cleanup, so that it goes before the
    // profile, which stays a child of this object.
    delete m_page;
    m_page = nullptr;
}

void CPageCapture::Start()
{
    m_clock.start();
    // A bad URL makes Finished fire inside Start, so its receiver must be connected before Start
    // is called.
    if (!m_url.isValid() || m_url.isRelative()) {
        Fail(QStringLiteral("bad-url"), QStringLiteral("not a URL: %1").arg(m_url.toString()));
        return;
    }
    m_view->show();
    m_limitTimer.start(m_limitMs);
    m_page->load(m_url);
}

int CPageCapture::RemainingMs() const
{
    return int(std::max<qint64>(0, m_limitMs + kAfterLoadMs - m_clock.elapsed()));
}

void CPageCapture::OnTimeLimit()
{
    if (m_finished)
        return;
    // Before the load, the timer still runs the caller's limit and the load is stopped. After the
    // load, the timer is the fixed rendering allowance.
    if (!m_loaded) {
        m_page->triggerAction(QWebEnginePage::Stop);
        Fail(QStringLiteral("timeout"),
            QStringLiteral("the page did not load within %1 ms").arg(m_limitMs));
    } else {
        Fail(QStringLiteral("timeout"), QStringLiteral("the page could not be rendered in time"));
    }
}

void CPageCapture::OnLoadFinished(bool ok)
{
    // The page may report further loads (a redirect or a script navigation); only the first one is
    // acted on.
    if (m_finished || m_loaded)
        return;
    if (!ok) {
        Fail(QStringLiteral("load-failed"),
            QStringLiteral("the page could not be loaded: %1").arg(m_url.toString()));
        return;
    }
    m_loaded = true;
    // From here on the rendering has its own, fixed allowance.
    m_limitTimer.start(kAfterLoadMs);
    MeasurePage();
}

void CPageCapture::MeasurePage()
{
    m_page->runJavaScript(kSizeScript, [this](const QVariant &value) {
        const QVariantList sides = value.toList();
        // A failed or odd script result counts as a page with no size and ends the capture.
        if (sides.size() != 2) {
            OnPageSize(0, 0);
            return;
        }
        OnPageSize(ToSide(sides.at(0)), ToSide(sides.at(1)));
    });
}

void CPageCapture::OnPageSize(int width, int height)
{
    if (m_finished)
        return;
    if (width <= 0 || height <= 0) {
        Fail(QStringLiteral("load-failed"), QStringLiteral("the page has no size"));
        return;
    }
    m_result.pageWidth = width;
    m_result.pageHeight = height;
    // A page of 1024 x 30000 gets a view of 1024 x 16384 and is marked capped.
    const QSize target(std::min(width, kMaxWidth), std::min(height, kMaxHeight));
    m_result.capped = target != QSize(width, height);
    // Round 1 measures again if the view has to change size; round 2 always grabs, so a page is
    // measured at most twice.
    ++m_settleRounds;
    // A page whose height follows the view's may change once more after the resize: measure
    // again once before grabbing.
    const bool measureAgain = m_settleRounds < 2 && target != m_view->size();
    m_view->resize(target);
    QTimer::singleShot(kSettleMs, this, [this, measureAgain] {
        // The time limit may have ended the capture during the settle wait.
        if (m_finished)
            return;
        if (measureAgain)
            MeasurePage();
        else
            GrabAndSave();
    });
}

void CPageCapture::GrabAndSave()
{
    const QPixmap pixmap = m_view->grab();
    if (pixmap.isNull()) {
        Fail(QStringLiteral("write-failed"), QStringLiteral("the page could not be drawn"));
        return;
    }
    QImageWriter writer(m_imagePath);
    // A path without a suffix gives the writer no format to go by, so PNG is set.
    if (QFileInfo(m_imagePath).suffix().isEmpty())
        writer.setFormat(QByteArrayLiteral("png"));
    if (!writer.write(pixmap.toImage())) {
        Fail(QStringLiteral("write-failed"),
            QStringLiteral("cannot write %1: %2").arg(m_imagePath, writer.errorString()));
        return;
    }
    m_result.width = pixmap.width();
    m_result.height = pixmap.height();
    if (m_result.capped) {
        m_result.message = QStringLiteral("the page of %1 x %2 pixels was cut to %3 x %4")
                               .arg(m_result.pageWidth)
                               .arg(m_result.pageHeight)
                               .arg(m_result.width)
                               .arg(m_result.height);
    }
    ReadLinks();
}

void CPageCapture::ReadLinks()
{
    m_page->runJavaScript(kLinksScript, [this](const QVariant &value) {
        if (m_finished)
            return;
        const QVariantList links = value.toList();
        for (const QVariant &link : links) {
            // Empty and overlong links are skipped and do not count toward the cap.
            if (m_result.links.size() >= kMaxLinks)
                break;
            const QString text = link.toString();
            if (!text.isEmpty() && text.size() <= kMaxLinkLength)
                m_result.links.append(text);
        }
        Finish(m_result);
    });
}

void CPageCapture::Fail(const QString &status, const QString &message)
{
    SnapResult result;
    result.status = status;
    result.message = message;
    Finish(result);
}

void CPageCapture::Finish(SnapResult result)
{
    // Only the first call emits; stopping the timer keeps a timeout from firing after the result
    // is out.
    if (m_finished)
        return;
    m_finished = true;
    m_limitTimer.stop();
    emit Finished(result);
}

} // namespace zv::snap
