/*
 * Checks the keyword and engine, reads the saved file and stores its page in the document under
 * the engine's name. Only then does it read the stored page again to report its status and result
 * count.
 */
#include "app/ResultPageImport.h"

#include "app/KovitaDoc.h"
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "engines/SavedPage.h"

namespace zv {

namespace {

// Sets the reason only when a target was given, so callers may pass null.
bool Fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

bool ImportResultPage(CKovitaDoc &document, const QString &keyword, int engine, const QString &path,
    ImportedResultPage *imported, QString *error)
{
    // Both checks run before the file is read, so a bad keyword or engine leaves the document
    // untouched.
    const QString key = keyword.trimmed();
    if (key.isEmpty())
        return Fail(error, QStringLiteral("the keyword is empty"));
    const QString engineName = EngineName(engine);
    if (engineName.isEmpty())
        return Fail(error, QStringLiteral("unknown engine"));
    QString page;
    QString reason;
    if (!ReadSavedPage(path, &page, &reason))
        return Fail(error, reason);

    document.StoreKeywordResult(key, engineName, page);
    if (imported) {
        const ResultPageReading reading = ReadResultPage(engine, page);
        imported->status = PageStatusName(reading.status);
        imported->results = int(reading.results.Count());
    }
    return true;
}

} // namespace zv
