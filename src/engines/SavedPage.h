#pragma once

#include <QByteArray>
#include <QString>

// Result pages a person saved from a browser: "Save page as" HTML, or a single-file web archive
// (MHTML), whose HTML part is taken out and its transfer encoding undone.
namespace zv {

// The page text as a lookup would have stored it: the HTML part of a web archive, or the whole
// file otherwise, decoded as DecodeStoredPage decodes a stored page, white space trimmed.
QString DecodeSavedPage(const QByteArray &bytes);

// Reads a saved page from a file. False, with `error` set, when the file cannot be read or holds
// no text.
bool ReadSavedPage(const QString &path, QString *text, QString *error);

} // namespace zv
