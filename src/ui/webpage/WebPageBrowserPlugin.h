#pragma once

// The plug-in zentravox-webpage: the browser views of the page views on Qt WebEngine. Each view
// has a page of its own in an off-the-record profile (nothing is written to disk), with no
// access to local files: pages cannot open file: or other local addresses, nor read them, and
// requests to open new windows are refused. Navigation errors show the browser's own error
// page.

#include "ui/site/WebPageBrowser.h"

#include <QObject>
#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineProfile;

namespace zv {

// The page of the browser views: refuses new windows and navigation to other than web pages.
class CWebPageViewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    CWebPageViewPage(QWebEngineProfile *profile, QObject *parent);

protected:
    QWebEnginePage *createWindow(WebWindowType type) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

class CWebPageBrowserView : public QWebEngineView, public IWebPageBrowser
{
    Q_OBJECT
public:
    explicit CWebPageBrowserView(QWidget *parent = nullptr);
    ~CWebPageBrowserView() override;

    QWidget *Widget() override { return this; }
    bool Navigate(const QUrl &url) override;
    QUrl CurrentUrl() const override { return url(); }

private:
    QWebEngineProfile *m_profile;
};

class CWebPageBrowserPlugin : public QObject, public IWebPageBrowserFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZV_WEBPAGE_BROWSER_FACTORY_IID)
    Q_INTERFACES(zv::IWebPageBrowserFactory)
public:
    IWebPageBrowser *CreateBrowser(QWidget *parent) override;
};

} // namespace zv
