/*
 * Decodes stored page bytes to text. A UTF-16 byte-order mark selects UTF-16 and is skipped.
 * Otherwise the code page detected in the first 2048 bytes (UTF-8 when none) drives one
 * CTextDecoder, which is fed 2048-byte chunks and finished once.
 */
#include "engines/StoredPage.h"

#include "page/CodePages.h"

#include <QFile>
#include <QStringDecoder>

namespace zv {

namespace {

constexpr qsizetype kChunkSize = 2048;

} // namespace

QString DecodeStoredPage(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(
            bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }

    const QByteArrayView all(bytes);
    int codePage = DetectCodePage(all.first(qMin(all.size(), kChunkSize)));
    if (codePage == codepage::None)
        codePage = codepage::Utf8;
    CTextDecoder decoder(codePage);
    QString text;
    for (qsizetype pos = 0; pos < all.size(); pos += kChunkSize)
        decoder.Decode(all.sliced(pos, qMin(kChunkSize, all.size() - pos)), text, true);
    decoder.Finish(text);
    return text;
}

bool ReadStoredPage(const QString &path, QString *text, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *text = DecodeStoredPage(file.readAll()).trimmed();
    return true;
}

} // namespace zv
