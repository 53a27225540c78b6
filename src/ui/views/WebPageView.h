#pragma once

// Browser views of the page views. Each has a page of its own in an off-the-record profile
// (nothing is written to disk), with no access to local files: pages cannot open file: or other
// local addresses, nor read them, and requests to open new windows are refused. Navigation
// errors show the browser's own error page.

#include <QPointer>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineProfile;

namespace zv {
class CKovitaDoc;
}

// The page of the browser views: refuses new windows and navigation to local addresses.
class CWebPageViewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    CWebPageViewPage(QWebEngineProfile *profile, QObject *parent);

    // Whether the views may go to the address: web and blank pages only.
    static bool IsAllowedAddress(const QUrl &url);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

class CWebPageView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit CWebPageView(QWidget *parent = nullptr);
    ~CWebPageView() override;

    // Stores the start address ("about:blank" for an empty one) and goes there.
    void SetStartUrl(const QString &address);
    const QString &StartUrl() const { return m_startUrl; }

protected:
    // Goes to `address` (when allowed) and remembers it as the last address asked for.
    void NavigateTo(const QString &address);
    const QString &LastRequested() const { return m_lastRequested; }

private:
    QWebEngineProfile *m_profile;
    QString m_startUrl = QStringLiteral("about:blank");
    QString m_lastRequested;
};

// The selected URL of the site analyzer, rendered live.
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
