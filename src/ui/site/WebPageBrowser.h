#pragma once

// What the program sees of the browser views of the page views. The browser (Qt WebEngine)
// lives in a plug-in of its own, zentravox-webpage, loaded the first time a browser view is
// made, so that the program starts without loading the browser engine. The plug-in and the
// program share only this header.

#include <QString>
#include <QUrl>
#include <QtPlugin>

class QWidget;

namespace zv {

// Whether a browser view may go to the address: web and blank pages only (no local files, no
// browser-internal pages, no scripts or data in the address).
inline bool IsWebPageBrowserAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || (scheme == QLatin1String("about") && url.path() == QLatin1String("blank"));
}

// A browser view: an off-the-record page of its own (nothing written to disk), no access to
// local files, requests to open new windows refused.
class IWebPageBrowser
{
public:
    virtual ~IWebPageBrowser() = default;

    // The view's widget; deleting it deletes the browser.
    virtual QWidget *Widget() = 0;
    // Goes to the address when IsWebPageBrowserAddress allows it; false (and nothing loaded)
    // otherwise.
    virtual bool Navigate(const QUrl &url) = 0;
    // The address shown (after redirects), empty before the first page.
    virtual QUrl CurrentUrl() const = 0;
};

class IWebPageBrowserFactory
{
public:
    virtual ~IWebPageBrowserFactory() = default;

    // A new browser view, a child of `parent`.
    virtual IWebPageBrowser *CreateBrowser(QWidget *parent) = 0;
};

#define ZV_WEBPAGE_BROWSER_FACTORY_IID "org.zentravox.WebPageBrowserFactory/1"

} // namespace zv

Q_DECLARE_INTERFACE(zv::IWebPageBrowserFactory, ZV_WEBPAGE_BROWSER_FACTORY_IID)
