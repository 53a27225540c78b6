/*
 * Writes text files for users so that a file appears at its path only after every byte was
 * written. Both writers put a byte-order mark first and turn each LF that has no CR before it into
 * CR LF. The UTF-8 writer converts a full copy of the text, while the UTF-16 writer streams the
 * caller's pieces and inserts the CRs between runs, so a large export is never joined or copied.
 */
#include "store/TextFiles.h"

#include <QSaveFile>
#include <QSysInfo>
#include <QtEndian>

namespace zv {

namespace {

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file; a short write cancels it so any old file at `path`
    // stays, and commit replaces it only on success.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Writes `text` as UTF-16 little endian.
bool WriteUtf16Le(QIODevice &device, QStringView text)
{
    if (text.isEmpty())
        return true;
    // On little-endian hosts the UTF-16 units already have the file's byte order and are written
    // as they are.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        const qint64 bytes = text.size() * 2;
        return device.write(reinterpret_cast<const char *>(text.utf16()), bytes) == bytes;
    } else {
        // Elsewhere each unit is byte-swapped into a 64 KiB stack buffer, 32768 units at a time:
        // 70000 units go out as 32768, 32768 and 4464.
        constexpr qsizetype kChunk = 32768;
        char buffer[kChunk * 2];
        for (qsizetype done = 0; done < text.size(); done += kChunk) {
            const QStringView part = text.mid(done, kChunk);
            qToLittleEndian<char16_t>(part.utf16(), part.size(), buffer);
            if (device.write(buffer, part.size() * 2) != part.size() * 2)
                return false;
        }
        return true;
    }
}

} // namespace

QString WithCrLf(const QString &text)
{
    QString result;
    // Leaves room for one added CR per 32 characters: 3200 characters reserve 3300.
    result.reserve(text.size() + text.size() / 32);
    // Starts as a null QChar, so an LF at the very start of the text also gets its CR.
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
    return WriteUnicodeTextFile(path, QList<QStringView> { text });
}

bool WriteUnicodeTextFile(const QString &path, const QList<QStringView> &pieces)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    bool written = WriteUtf16Le(file, u"\uFEFF");
    QChar previous;
    for (const QStringView piece : pieces) {
        // The piece in runs that end before each LF that wants a CR; the text itself is
        // written, not a copy of it.
        qsizetype start = 0;
        // The scan stops at the first failed write. For the piece "a\nb", "a" and "\r" are written
        // and `start` moves onto the LF, so "\nb" follows.
        for (qsizetype lf = piece.indexOf(u'\n'); written && lf >= 0;
             lf = piece.indexOf(u'\n', lf + 1)) {
            // At a piece's start, the last character of the previous piece decides: pieces "a\r"
            // and "\nb" get no extra CR.
            const QChar before = lf > 0 ? piece.at(lf - 1) : previous;
            if (before == QLatin1Char('\r'))
                continue;
            written = WriteUtf16Le(file, piece.mid(start, lf - start)) && WriteUtf16Le(file, u"\r");
            start = lf;
        }
        written = written && WriteUtf16Le(file, piece.mid(start));
        if (!piece.isEmpty())
            previous = piece.back();
    }
    if (!written) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteUtf8TextFile(const QString &path, const QString &text)
{
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += WithCrLf(text).toUtf8();
    return WriteBytes(path, bytes);
}

} // namespace zv
