// CArchiveWriter: writer of the binary object archive that the table files are made of.

#pragma once

#include "data/ArchiveError.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

class QIODevice;

namespace zv {

// Writes the little-endian object archive of the table files, through a buffer, into a device
// or a byte array. A failed device write is remembered (HasError) and later writes are dropped;
// check Finish() at the end.
class CArchiveWriter
{
public:
    explicit CArchiveWriter(QIODevice *device);
    explicit CArchiveWriter(QByteArray *target);
    ~CArchiveWriter();

    CArchiveWriter(const CArchiveWriter &) = delete;
    CArchiveWriter &operator=(const CArchiveWriter &) = delete;

    void WriteByte(quint8 value);
    void WriteWord(quint16 value);
    void WriteDword(quint32 value);
    void WriteQword(quint64 value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteBytes(const void *data, qint64 size);

    // A WORD count, or 0xFFFF followed by a DWORD count from 0xFFFF on.
    void WriteCount(quint32 count);
    // The UTF-16 marker FF FE FF, the length in its shortest form, then the UTF-16LE units.
    void WriteString(QStringView text);
    // Only the marker and the length part of a string of `length` code units.
    void WriteStringLength(quint64 length);
    // UTF-16LE code units, without length or terminator.
    void WriteUtf16(QStringView text);

    // The header of a new object record of class `cls`: the class descriptor the first time the
    // class appears, a reference to it afterwards. The object takes the next number; its body
    // follows.
    void WriteNewObjectHeader(const CArchiveClass &cls);

    // Writes what is buffered; true when every write so far reached the device.
    bool Finish();
    bool HasError() const { return m_failed; }
    QString ErrorString() const { return m_error; }

private:
    char *Reserve(qint64 size);
    void FlushBuffer();

    QIODevice *m_device = nullptr;
    QByteArray *m_target = nullptr;
    std::vector<char> m_buffer;
    qint64 m_used = 0;
    bool m_failed = false;
    QString m_error;

    quint32 m_counter = 1; // next number of the shared counter
    std::vector<std::pair<const CArchiveClass *, quint32>> m_classNumbers;
};

} // namespace zv
