#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace zv {

// Text files written for users. Line ends become CR LF (a CR LF already in the text stays as
// it is). The file is written aside and replaces `path` only when complete; false when it
// cannot be created or written.

// UTF-16 little endian with a byte-order mark (CSV exports, list texts).
bool WriteUnicodeTextFile(const QString &path, const QString &text);
// The same for a text made of pieces, written one after the other without joining them.
bool WriteUnicodeTextFile(const QString &path, const QList<QStringView> &pieces);
// UTF-8 with a byte-order mark (the HTML report).
bool WriteUtf8TextFile(const QString &path, const QString &text);

// `text` with every LF not preceded by CR turned into CR LF.
QString WithCrLf(const QString &text);

} // namespace zv
