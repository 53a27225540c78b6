/*
 * Gathers the two choices needed to import a saved result page, then hands them to the core
 * import. AskResultPageToImport asks for the engine first and then for the file. The file dialog
 * starts in the downloads folder, or in the home folder when that is missing. Cancelling either
 * step leaves the choice untouched and returns false. ImportResultPageForWindow passes the choice
 * to ImportResultPage and builds the status text only on success.
 */
#include "ui/app/ResultPageImportCommand.h"

#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "app/ResultPageImport.h"
#include "data/EngineNames.h"
#include "ui/platform/Prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zv {

namespace {

// The engine whose page is imported; -1 when cancelled.
int AskEngine(QWidget *parent, const QString &keyword)
{
    return CPrompts::Choose(parent, QStringLiteral("Import Result Page"),
        QStringLiteral("The saved page is the result page of \"%1\" from:").arg(keyword),
        zv::EngineNames(), QStringLiteral("Search engine"));
}

} // namespace

bool AskResultPageToImport(QWidget *parent, const QString &keyword, ResultPageToImport *choice)
{
    const int engine = AskEngine(parent, keyword);
    if (engine < 0)
        return false;
    // Browsers save pages into the downloads folder unless told otherwise.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // QStandardPaths can name a downloads folder that does not exist on disk; the home folder is
    // used then.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString path = CPrompts::OpenFile(parent,
        QStringLiteral("Import %1 Result Page").arg(zv::EngineName(engine)), folder,
        QStringLiteral("Saved web pages (*.html *.htm *.mhtml *.mht);;All files (*)"));
    if (path.isEmpty())
        return false;
    // Written only after both dialogs returned, so a cancel never leaves half a choice behind.
    choice->engine = engine;
    choice->path = path;
    return true;
}

bool ImportResultPageForWindow(zv::CKovitaDoc &document, const QString &keyword,
    const ResultPageToImport &choice, QString *statusText, QString *error)
{
    zv::ImportedResultPage imported;
    if (!zv::ImportResultPage(document, keyword, choice.engine, choice.path, &imported, error))
        return false;
    // statusText may be null; the count keeps its grammar, e.g. 1 gives " (1 result)" and 10 gives
    // " (10 results)".
    if (statusText) {
        *statusText = zv::LookupStatusText(document.SearchResults(), keyword.trimmed(),
                          zv::EngineName(choice.engine))
            + (imported.results == 1 ? QStringLiteral(" (1 result)")
                                     : QStringLiteral(" (%1 results)").arg(imported.results));
    }
    return true;
}

} // namespace zv
