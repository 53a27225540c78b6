/*
 * Finds and loads the browser plug-in once per run and hands out its factory. The candidates are
 * the plug-in file beside the executable and the same file in the install folder relative to it.
 * Load takes the first candidate that exists. WebPageBrowserFactory keeps the result in a
 * function-local static, so both the factory and any error are fixed after the first call.
 */
#include "ui/site/WebPageBrowserLoader.h"

#include "ui/site/WebPageBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

namespace zv {

QStringList WebPageBrowserPluginCandidates()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString file = QStringLiteral(ZV_WEBPAGE_PLUGIN_FILE);
    // The install path is joined to the program folder and cleaned, so ".." parts resolve to a
    // plain path.
    return { programFolder.filePath(file),
        QDir::cleanPath(programFolder.filePath(
            QStringLiteral(ZV_WEBPAGE_PLUGIN_INSTALL_DIR) + QLatin1Char('/') + file)) };
}

namespace {

struct LoadedPlugin
{
    IWebPageBrowserFactory *factory = nullptr;
    QString error;
};

LoadedPlugin Load()
{
    LoadedPlugin result;
    const QStringList candidates = WebPageBrowserPluginCandidates();
    for (const QString &candidate : candidates) {
        if (!QFileInfo(candidate).isFile())
            continue;
        // The loader stays alive with the program: the plug-in is never unloaded.
        auto *loader = new QPluginLoader(candidate, QCoreApplication::instance());
        // Only the first existing file is tried; if it fails, the later candidates are not.
        QObject *instance = loader->instance();
        result.factory = qobject_cast<IWebPageBrowserFactory *>(instance);
        if (result.factory)
            return result;
        // The error names the file when it loads but is not the browser plug-in; otherwise it
        // gives the loader's message.
        result.error = instance ? QStringLiteral("%1 is not the browser plug-in.").arg(candidate)
                                : loader->errorString();
        return result;
    }
    // No candidate file exists, so the error lists every path tried.
    result.error = QStringLiteral("The browser plug-in was not found (%1).")
                       .arg(candidates.join(QStringLiteral(", ")));
    return result;
}

} // namespace

IWebPageBrowserFactory *WebPageBrowserFactory(QString *error)
{
    // Initialised once, on the first call, under the language's rules for local statics; later
    // calls reuse the result.
    static const LoadedPlugin plugin = Load();
    // The error is written only on failure and only when asked for.
    if (!plugin.factory && error)
        *error = plugin.error;
    return plugin.factory;
}

} // namespace zv
