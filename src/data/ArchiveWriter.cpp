/*
 * Writes the archive format that CArchiveReader reads, buffering little-endian values before
 * passing them to either a device or a byte array. A failed device write records the device's
 * error and sets a sticky failed state, after which device writes are dropped. Finish, which the
 * destructor also calls, flushes the buffer and reports whether everything was written. Strings
 * are always written in the UTF-16 form. Object headers follow the reader's numbering, where a
 * descriptor and each object take the next number of one counter.
 */
#include "data/ArchiveWriter.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace zv {

namespace {
// Device writes go out in large blocks; a byte array grows by itself, so a small buffer will do.
constexpr qint64 kDeviceBufferSize = 256 * 1024;
constexpr qint64 kArrayBufferSize = 4096;
} // namespace

CArchiveWriter::CArchiveWriter(QIODevice *device)
    : m_device(device)
{
    m_buffer.resize(static_cast<size_t>(kDeviceBufferSize));
}

CArchiveWriter::CArchiveWriter(QByteArray *target)
    : m_target(target)
{
    m_buffer.resize(static_cast<size_t>(kArrayBufferSize));
}

CArchiveWriter::~CArchiveWriter()
{
    Finish();
}

void CArchiveWriter::FlushBuffer()
{
    if (m_used == 0)
        return;
    if (m_target) {
        m_target->append(m_buffer.data(), m_used);
    } else if (!m_failed && m_device->write(m_buffer.data(), m_used) != m_used) {
        m_failed = true;
        m_error = m_device->errorString();
    }
    m_used = 0;
}

char *CArchiveWriter::Reserve(qint64 size)
{
    // Only flushes, never grows, so callers must ask for at most the buffer size. Every caller
    // here asks for at most 8 bytes or, from WriteBytes, under half the buffer.
    if (qint64(m_buffer.size()) - m_used < size)
        FlushBuffer();
    char *p = m_buffer.data() + m_used;
    m_used += size;
    return p;
}

void CArchiveWriter::WriteByte(quint8 value)
{
    *Reserve(1) = static_cast<char>(value);
}

void CArchiveWriter::WriteWord(quint16 value)
{
    qToLittleEndian(value, Reserve(2));
}

void CArchiveWriter::WriteDword(quint32 value)
{
    qToLittleEndian(value, Reserve(4));
}

void CArchiveWriter::WriteQword(quint64 value)
{
    qToLittleEndian(value, Reserve(8));
}

void CArchiveWriter::WriteFloat(float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteDword(bits);
}

void CArchiveWriter::WriteDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteQword(bits);
}

void CArchiveWriter::WriteBytes(const void *data, qint64 size)
{
    if (size <= 0)
        return;
    if (size < qint64(m_buffer.size()) / 2) {
        std::memcpy(Reserve(size), data, static_cast<size_t>(size));
        return;
    }
    // Buffered bytes go out first so that everything reaches the target in order; the large block
    // then goes out directly.
    FlushBuffer();
    if (m_target) {
        m_target->append(static_cast<const char *>(data), size);
    } else if (!m_failed && m_device->write(static_cast<const char *>(data), size) != size) {
        m_failed = true;
        m_error = m_device->errorString();
    }
}

void CArchiveWriter::WriteCount(quint32 count)
{
    // A count of exactly 0xFFFF must use the long form, since the reader treats that word as the
    // escape.
    if (count < 0xFFFF) {
        WriteWord(static_cast<quint16>(count));
    } else {
        WriteWord(0xFFFF);
        WriteDword(count);
    }
}

// The UTF-16 marker is always written, and each length form is used only below its escape value: a
// length of 300 gives FF FE FF FF 2C 01.
void CArchiveWriter::WriteStringLength(quint64 length)
{
    WriteByte(0xFF);
    WriteWord(0xFFFE);
    if (length < 0xFF) {
        WriteByte(static_cast<quint8>(length));
        return;
    }
    WriteByte(0xFF);
    if (length < 0xFFFE) {
        WriteWord(static_cast<quint16>(length));
        return;
    }
    WriteWord(0xFFFF);
    if (length < 0xFFFFFFFF) {
        WriteDword(static_cast<quint32>(length));
        return;
    }
    WriteDword(0xFFFFFFFF);
    WriteQword(length);
}

void CArchiveWriter::WriteString(QStringView text)
{
    WriteStringLength(quint64(text.size()));
    WriteUtf16(text);
}

void CArchiveWriter::WriteUtf16(QStringView text)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // On little-endian hosts the units already have the archive's byte order and go out as one
    // block.
    WriteBytes(text.data(), text.size() * 2);
#else
    for (QChar unit : text)
        WriteWord(unit.unicode());
#endif
}

void CArchiveWriter::WriteNewObjectHeader(const CArchiveClass &cls)
{
    // Linear search over the classes written so far. A known class gets a class reference: 0x8000
    // | number below 0x7FFF, otherwise 0x7FFF followed by the number with its top bit set.
    for (const auto &[known, number] : m_classNumbers) {
        if (known != &cls)
            continue;
        if (number < 0x7FFF) {
            WriteWord(static_cast<quint16>(0x8000 | number));
        } else {
            WriteWord(0x7FFF);
            WriteDword(0x80000000u | number);
        }
        ++m_counter; // the object
        return;
    }
    // The name length is cut to 16 bits, and the name is written without a terminator.
    const auto nameLength = static_cast<quint16>(std::strlen(cls.name));
    WriteWord(0xFFFF);
    WriteWord(cls.schema);
    WriteWord(nameLength);
    WriteBytes(cls.name, nameLength);
    // The descriptor takes the current number and the object the next one, matching the reader.
    m_classNumbers.emplace_back(&cls, m_counter++);
    ++m_counter; // the object
}

bool CArchiveWriter::Finish()
{
    FlushBuffer();
    return !m_failed;
}

} // namespace zv
