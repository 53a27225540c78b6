#pragma once

// Loads the browser plug-in (zentravox-webpage) on first use: from the program's folder (a
// build tree), else from the plug-in folder of the installation.

#include <QString>
#include <QStringList>

namespace zv {

class IWebPageBrowserFactory;

// The plug-in's factory, or nullptr with the reason. The plug-in is loaded once and stays
// loaded; a failure is remembered and not tried again.
IWebPageBrowserFactory *WebPageBrowserFactory(QString *error = nullptr);

// The files tried, in order.
QStringList WebPageBrowserPluginCandidates();

} // namespace zv
