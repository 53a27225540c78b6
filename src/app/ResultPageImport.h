#pragma once

#include <QString>

namespace zv {

class CKovitaDoc;

// What an imported result page gave.
struct ImportedResultPage
{
    QString status; // the page status name ("results", "captcha" ...)
    int results = 0; // the results read from it
};

// Stores a result page that a person saved from a browser (HTML or a single-file web archive)
// as the page of engine `engine` (kGoogle, kYahoo, kBing) for the keyword, as a lookup stores
// one: the keyword's row is added when missing, the page stamped and classified, and the tables
// of the current keyword rebuilt. False, with `error` set, for an empty keyword, an unknown
// engine or a file that cannot be read or holds no page; the document is then unchanged.
bool ImportResultPage(CKovitaDoc &document, const QString &keyword, int engine, const QString &path,
    ImportedResultPage *imported = nullptr, QString *error = nullptr);

} // namespace zv
