#pragma once

// "Import Result Page...": a result page a person saved from a browser, stored as an engine's
// page of the selected base keyword. The dialogs live here; the import is the core's.

#include <QString>

class QWidget;

namespace zv {

class CKovitaDoc;

// What the person chose: the engine (kGoogle, kYahoo, kBing) and the saved page.
struct ResultPageToImport
{
    int engine = -1;
    QString path;
};

// Asks for the engine (a choice), then for the file (.html, .htm, .mhtml); false when the person
// cancels either.
bool AskResultPageToImport(QWidget *parent, const QString &keyword, ResultPageToImport *choice);

// Imports the page as the keyword's page of the engine. On success `statusText` says what it
// was ("blue shoes - google: results (10 results)"); otherwise false with the reason in `error`.
bool ImportResultPageForWindow(zv::CKovitaDoc &document, const QString &keyword,
    const ResultPageToImport &choice, QString *statusText, QString *error);

} // namespace zv
