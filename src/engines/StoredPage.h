#pragma once

#include <QByteArray>
#include <QString>

// Pages and answers kept in files, decoded as the request worker decodes a body whose response
// headers declare no charset.
namespace zv {

// UTF-16 (little or big endian) when the bytes start with its byte-order mark; otherwise the
// code page declared in the first 2048 bytes (UTF-8 when none). The bytes are taken in pieces of
// 2048, each piece up to its first NUL byte, and decoded as one stream: a character that a piece
// boundary splits is carried over to the next piece and decoded whole.
QString DecodeStoredPage(const QByteArray &bytes);

// The text a lookup stores for an answer: the decoded body with white space trimmed at both
// ends. False, with `error` set, when the file cannot be read.
bool ReadStoredPage(const QString &path, QString *text, QString *error);

} // namespace zv
