/*
 * Browser page of the page views, with a message label in its place when the plug-in cannot be
 * loaded. CWebPageView makes the browser from the plug-in factory and remembers the last address
 * asked for. CCurrentPageView follows document notices and goes to the site table's current URL.
 * It does not go there when the browser already shows that URL or when it was the last address
 * requested.
 */
#include "ui/site/WebPageView.h"

#include "app/KovitaDoc.h"
#include "ui/site/WebPageBrowser.h"
#include "ui/site/WebPageBrowserLoader.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

namespace {

QString WithoutTrailingSlashes(QString address)
{
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

bool SameAddress(const QString &a, const QString &b)
{
    return WithoutTrailingSlashes(a).compare(WithoutTrailingSlashes(b), Qt::CaseInsensitive) == 0;
}

} // namespace

CWebPageView::CWebPageView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QString error;
    // A browser exists only when the factory loaded, and its widget takes the focus.
    if (IWebPageBrowserFactory *factory = WebPageBrowserFactory(&error)) {
        m_browser = factory->CreateBrowser(this);
        layout->addWidget(m_browser->Widget());
        setFocusProxy(m_browser->Widget());
        return;
    }
    // Without the factory, the loader's reason is shown as selectable text.
    m_message
        = new QLabel(QStringLiteral("The web page preview cannot be shown. %1").arg(error), this);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_message);
}

QString CWebPageView::Message() const
{
    return m_message ? m_message->text() : QString();
}

void CWebPageView::SetStartUrl(const QString &address)
{
    // An empty address loads a blank page.
    m_startUrl = address.isEmpty() ? QStringLiteral("about:blank") : address;
    NavigateTo(m_startUrl);
}

void CWebPageView::NavigateTo(const QString &address)
{
    // Remembered even without a browser, and whatever Navigate returns.
    m_lastRequested = address;
    // fromUserInput reads a bare host such as example.com as an http address.
    if (m_browser)
        m_browser->Navigate(QUrl::fromUserInput(address));
}

CCurrentPageView::CCurrentPageView(zv::CKovitaDoc *document, QWidget *parent)
    : CWebPageView(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("Web Page"));
    setAccessibleName(QStringLiteral("Web Page"));
    if (Browser())
        Browser()->Widget()->setAccessibleName(accessibleName());
    if (document) {
        connect(document, &zv::CKovitaDoc::Updated, this, [this](QObject *sender, qint64, qint64) {
            if (sender != this)
                Refresh();
        });
    }
    Refresh();
}

void CCurrentPageView::Refresh()
{
    // No document or no browser: there is nothing to show.
    if (!m_document || !Browser())
        return;
    const QString selected = m_document->SiteTable().GetCurrentKey();
    // No current URL: the page already shown stays.
    if (selected.isEmpty())
        return;
    // A page that redirected shows another address than was asked for: it is not loaded again.
    if (SameAddress(selected, Browser()->CurrentUrl().toString())
        || SameAddress(selected, LastRequested()))
        return;
    // A URL that was the last one requested is skipped above, so a notice that arrives while it
    // loads does not start it again.
    NavigateTo(selected);
}

} // namespace zv
