#pragma once

// Browser views of the page views. The browser itself comes from the plug-in zentravox-webpage
// (see WebPageBrowser.h), loaded when the first view is made; where it cannot be loaded the view
// says why instead.

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace zv {

class IWebPageBrowser;
class CKovitaDoc;

class CWebPageView : public QWidget
{
    Q_OBJECT
public:
    explicit CWebPageView(QWidget *parent = nullptr);

    // Stores the start address ("about:blank" for an empty one) and goes there.
    void SetStartUrl(const QString &address);
    const QString &StartUrl() const { return m_startUrl; }

    // The browser, or nullptr when the plug-in could not be loaded (Message() says why).
    IWebPageBrowser *Browser() const { return m_browser; }
    QString Message() const;
    // The last address the view was sent to.
    const QString &LastRequested() const { return m_lastRequested; }

protected:
    // Goes to `address` (when the browser allows it) and remembers it as the last address asked
    // for.
    void NavigateTo(const QString &address);

private:
    IWebPageBrowser *m_browser = nullptr;
    QLabel *m_message = nullptr;
    QString m_startUrl = QStringLiteral("about:blank");
    QString m_lastRequested;
};

// The "Web Page" tab: the selected URL of the site analyzer, rendered live.
class CCurrentPageView : public CWebPageView
{
    Q_OBJECT
public:
    explicit CCurrentPageView(zv::CKovitaDoc *document, QWidget *parent = nullptr);

    // Goes to the selected URL unless the view shows it (or was sent there) already; trailing
    // "/" and letter case do not count.
    void Refresh();

private:
    QPointer<zv::CKovitaDoc> m_document;
};

} // namespace zv
