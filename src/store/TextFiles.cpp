#include "store/TextFiles.h"

#include <QSaveFile>
#include <QtEndian>

namespace zv {

namespace {

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString WithCrLf(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 32);
    QChar previous;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') && previous != QLatin1Char('\r'))
            result.append(QLatin1Char('\r'));
        result.append(c);
        previous = c;
    }
    return result;
}

bool WriteUnicodeTextFile(const QString &path, const QString &text)
{
    const QString body = WithCrLf(text);
    QByteArray bytes;
    bytes.resize(2 + body.size() * 2);
    char *out = bytes.data();
    out[0] = char(0xFF);
    out[1] = char(0xFE);
    qToLittleEndian<char16_t>(body.utf16(), body.size(), out + 2);
    return WriteBytes(path, bytes);
}

bool WriteUtf8TextFile(const QString &path, const QString &text)
{
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += WithCrLf(text).toUtf8();
    return WriteBytes(path, bytes);
}

} // namespace zv
