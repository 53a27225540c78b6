// CArchiveReader: reader of the binary object archive that the table files are made of.

#pragma once

#include "data/ArchiveError.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

class QIODevice;

namespace zv {

// Reads the little-endian object archive of the table files.
//
// The reader never trusts its input: every length and count is checked against the bytes that
// remain, so a corrupt length gives a CArchiveError instead of a large allocation, and reading
// past the end gives a CArchiveError that names the offset. All Read* functions throw
// CArchiveError.
//
// It reads either a block of memory (which must outlive the reader) or a random-access device
// opened for reading, through a buffer; large blocks (texts) go straight from the device into
// their destination.
class CArchiveReader
{
public:
    explicit CArchiveReader(QByteArrayView data);
    explicit CArchiveReader(QIODevice *device);

    CArchiveReader(const CArchiveReader &) = delete;
    CArchiveReader &operator=(const CArchiveReader &) = delete;

    // Offset of the next byte from the start of the archive.
    qint64 Position() const;
    // Bytes left to read.
    qint64 Remaining() const;
    // Throws unless at least `bytes` remain.
    void Require(qint64 bytes) const;

    quint8 ReadByte();
    quint16 ReadWord();
    quint32 ReadDword();
    quint64 ReadQword();
    float ReadFloat();
    double ReadDouble();
    void ReadBytes(void *destination, qint64 size);

    // A WORD count, or 0xFFFF followed by a DWORD count.
    quint32 ReadCount();
    // A string: with the UTF-16 marker (FF FE FF) or, without it, single-byte characters read as
    // Windows-1252; lengths in the BYTE / WORD / DWORD / QWORD forms.
    QString ReadString();
    // `units` UTF-16LE code units.
    QString ReadUtf16(qint64 units);

    // Object records.
    enum class RecordKind { Null, New, Reference };
    struct ObjectRecord
    {
        RecordKind kind = RecordKind::Null;
        quint64 handle = 0; // for a reference: the handle given when that object was read
    };
    // Reads the header of an object record whose object must be of class `expected`. A new
    // object takes the next number of the archive and remembers `handleIfNew`, which identifies
    // it to the caller if a later record refers to it. Throws for a record of another class,
    // an unknown reference or a malformed header.
    ObjectRecord ReadObjectRecord(const CArchiveClass &expected, quint64 handleIfNew);

private:
    const char *Take(qint64 size);
    const char *TakeSlow(qint64 size);
    void Refill();
    [[noreturn]] void ThrowTruncated(qint64 wanted) const;
    [[noreturn]] void ThrowCorrupt(const QString &what) const;
    quint64 ReadStringLength(bool &wide);
    const CArchiveClass &ClassAt(quint32 number, qint64 recordOffset) const;

    // The shared counter: numbers 1, 2, ... are class descriptors and objects. Consecutive
    // objects of one class whose handles are consecutive too (the cells of a row) share one run.
    struct Run
    {
        quint32 first; // number of the first entry
        quint32 count;
        const CArchiveClass *cls;
        quint64 handle; // of the first entry; kDescriptor for a class descriptor
    };
    static constexpr quint64 kDescriptor = ~quint64(0);
    quint32 NextNumber() const { return m_runs.back().first + m_runs.back().count; }
    const Run *FindRun(quint32 number) const;
    void AddEntry(const CArchiveClass *cls, quint64 handle);

    QIODevice *m_device = nullptr;
    std::vector<char> m_buffer;
    const char *m_cur = nullptr;
    const char *m_end = nullptr;
    qint64 m_windowStart = 0; // archive offset of the byte at m_begin
    const char *m_begin = nullptr;
    qint64 m_deviceRemaining = 0; // bytes of the device not yet in the buffer
    std::vector<Run> m_runs { Run { 0, 1, nullptr, 0 } }; // number 0 is the null object
    std::vector<std::pair<quint32, const CArchiveClass *>> m_classes; // descriptors by number
};

inline const char *CArchiveReader::Take(qint64 size)
{
    if (m_end - m_cur >= size) {
        const char *p = m_cur;
        m_cur += size;
        return p;
    }
    return TakeSlow(size);
}

} // namespace zv
