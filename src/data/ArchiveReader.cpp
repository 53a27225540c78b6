/*
 * Reads the little-endian object archive from either a memory block or a device, keeping a window
 * that maps the buffered bytes to archive offsets. Reads go through Take, which only moves a
 * pointer while the window holds enough bytes and otherwise calls TakeSlow, which refills the
 * buffer from the device. Large blocks bypass the buffer through ReadBytes. Strings are decoded
 * from Windows-1252 or UTF-16LE after their length has been checked against Remaining. Class
 * descriptors and objects share one counter, kept as runs so that a reference number maps back to
 * the caller's handle, and failures throw CArchiveError naming the offset.
 */
#include "data/ArchiveReader.h"

#include <QIODevice>
#include <QtEndian>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <limits>

namespace zv {

namespace {

// Small enough that a large text is mostly read straight into its own memory, not copied twice.
constexpr qint64 kBufferSize = 32 * 1024;

// Windows-1252 at 0x80..0x9F; the five unassigned bytes keep their own value, as Windows does.
constexpr char16_t kCp1252High[32]
    = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
          0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
          0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

// Asks the kernel to back a large block with memory in one call instead of one page fault per
// page as the block is filled (page faults are the main cost of reading large texts).
void Prefault(void *block, qint64 size)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    // Rounding begin up and end down keeps the request to whole pages inside the block. With
    // 4096-byte pages, a block at 0x1010 of size 0x3000 gives begin 0x2000 and end 0x4000, so two
    // pages are populated.
    static const quintptr pageSize = static_cast<quintptr>(sysconf(_SC_PAGESIZE));
    const quintptr begin = (reinterpret_cast<quintptr>(block) + pageSize - 1) & ~(pageSize - 1);
    const quintptr end
        = (reinterpret_cast<quintptr>(block) + static_cast<quintptr>(size)) & ~(pageSize - 1);
    // A block that contains no whole page requests nothing, and the result of madvise is not
    // checked.
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    Q_UNUSED(block);
    Q_UNUSED(size);
#endif
}

QString FromWindows1252(const char *bytes, qsizetype size)
{
    // Each byte maps to exactly one UTF-16 unit, so the text has the input's length and is filled
    // in place.
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Only bytes 0x80..0x9F go through the table; every other byte keeps its value as the code
        // point.
        out[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(kCp1252High[byte - 0x80])
                                               : QChar(char16_t(byte));
    }
    return text;
}

} // namespace

// A memory reader has no device, so its window is the whole block and m_deviceRemaining stays 0.
CArchiveReader::CArchiveReader(QByteArrayView data)
    : m_cur(data.data())
    , m_end(data.data() + data.size())
    , m_begin(data.data())
{ }

CArchiveReader::CArchiveReader(QIODevice *device)
    : m_device(device)
{
    // Reading starts at the device's current position, so Position reports device offsets. A size
    // below the position counts as nothing left.
    m_deviceRemaining = qMax<qint64>(0, device->size() - device->pos());
    m_windowStart = device->pos();
    m_buffer.resize(static_cast<size_t>(kBufferSize));
    // The buffer starts empty, so the first Take falls through to TakeSlow, which fills it.
    m_begin = m_cur = m_end = m_buffer.data();
}

qint64 CArchiveReader::Position() const
{
    return m_windowStart + (m_cur - m_begin);
}

qint64 CArchiveReader::Remaining() const
{
    return (m_end - m_cur) + m_deviceRemaining;
}

void CArchiveReader::Require(qint64 bytes) const
{
    // A negative count is rejected as well as one larger than what is left.
    if (bytes < 0 || bytes > Remaining())
        ThrowTruncated(bytes);
}

void CArchiveReader::ThrowTruncated(qint64 wanted) const
{
    throw CArchiveError(
        QStringLiteral("The file is truncated or corrupt: %1 bytes needed at byte %2, %3 left.")
            .arg(wanted)
            .arg(Position())
            .arg(Remaining()));
}

void CArchiveReader::ThrowCorrupt(const QString &what) const
{
    throw CArchiveError(
        QStringLiteral("The file is corrupt: %1 (at byte %2).").arg(what).arg(Position()));
}

void CArchiveReader::Refill()
{
    // Keep the unread bytes, then fill the rest of the buffer from the device.
    const qint64 kept = m_end - m_cur;
    // The window start advances by the bytes consumed, so Position gives the same value after the
    // move.
    m_windowStart += m_cur - m_begin;
    std::memmove(m_buffer.data(), m_cur, static_cast<size_t>(kept));
    m_begin = m_cur = m_buffer.data();
    m_end = m_begin + kept;
    // Asks only for what fits after the kept bytes and what the device still has.
    const qint64 wanted = qMin(kBufferSize - kept, m_deviceRemaining);
    if (wanted <= 0)
        return;
    const qint64 got = m_device->read(m_buffer.data() + kept, wanted);
    if (got < 0)
        ThrowCorrupt(QStringLiteral("read error: %1").arg(m_device->errorString()));
    m_end += got;
    // A short read is treated as the end of the device, so later reads fail as truncated.
    m_deviceRemaining = got < wanted ? 0 : m_deviceRemaining - got;
}

const char *CArchiveReader::TakeSlow(qint64 size)
{
    // Take is only used with sizes up to the buffer size; larger reads go through the direct path
    // of ReadBytes.
    Q_ASSERT(size <= kBufferSize);
    if (m_device && m_deviceRemaining > 0)
        Refill();
    // For a memory reader, or once the device is exhausted, refilling adds nothing and the
    // shortfall throws.
    if (m_end - m_cur < size)
        ThrowTruncated(size);
    const char *p = m_cur;
    m_cur += size;
    return p;
}

quint8 CArchiveReader::ReadByte()
{
    return static_cast<quint8>(*Take(1));
}

quint16 CArchiveReader::ReadWord()
{
    return qFromLittleEndian<quint16>(Take(2));
}

quint32 CArchiveReader::ReadDword()
{
    return qFromLittleEndian<quint32>(Take(4));
}

quint64 CArchiveReader::ReadQword()
{
    return qFromLittleEndian<quint64>(Take(8));
}

float CArchiveReader::ReadFloat()
{
    const quint32 bits = ReadDword();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double CArchiveReader::ReadDouble()
{
    const quint64 bits = ReadQword();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void CArchiveReader::ReadBytes(void *destination, qint64 size)
{
    Require(size);
    char *out = static_cast<char *>(destination);
    // Buffered bytes are used first. After Require, a memory reader always finishes here, because
    // all its bytes are in the window.
    const qint64 buffered = qMin<qint64>(m_end - m_cur, size);
    if (buffered > 0)
        std::memcpy(out, m_cur, static_cast<size_t>(buffered));
    m_cur += buffered;
    out += buffered;
    size -= buffered;
    if (size == 0)
        return;
    // Only a device can have more; large blocks skip the buffer.
    if (size >= kBufferSize / 2) {
        m_windowStart += m_cur - m_begin;
        m_begin = m_cur = m_end = m_buffer.data();
        const qint64 got = m_device->read(out, size);
        if (got < 0)
            ThrowCorrupt(QStringLiteral("read error: %1").arg(m_device->errorString()));
        m_windowStart += qMax<qint64>(got, 0);
        m_deviceRemaining = got < size ? 0 : m_deviceRemaining - got;
        if (got < size)
            ThrowTruncated(size - got);
        return;
    }
    // A remainder under half a buffer goes through Take, which refills the buffer and then copies
    // from it.
    std::memcpy(out, Take(size), static_cast<size_t>(size));
}

quint32 CArchiveReader::ReadCount()
{
    const quint16 count = ReadWord();
    // 0xFFFF is the escape, so any count of 0xFFFF or more is stored as FFFF followed by the full
    // DWORD.
    return count != 0xFFFF ? count : ReadDword();
}

// Each form's all-ones value escapes to the next wider form, and a word 0xFFFE after byte 0xFF
// marks UTF-16 and restarts the chain. So FF FE FF 03 is a wide length of 3, and FF 2C 01 is a
// single-byte length of 300.
quint64 CArchiveReader::ReadStringLength(bool &wide)
{
    wide = false;
    quint8 byteLength = ReadByte();
    if (byteLength < 0xFF)
        return byteLength;
    quint16 wordLength = ReadWord();
    if (wordLength == 0xFFFE) {
        // The UTF-16 marker; the length follows in the same forms.
        wide = true;
        byteLength = ReadByte();
        if (byteLength < 0xFF)
            return byteLength;
        wordLength = ReadWord();
    }
    if (wordLength < 0xFFFF)
        return wordLength;
    const quint32 dwordLength = ReadDword();
    if (dwordLength < 0xFFFFFFFF)
        return dwordLength;
    return ReadQword();
}

QString CArchiveReader::ReadString()
{
    bool wide = false;
    const quint64 length = ReadStringLength(wide);
    const quint64 bytes = wide ? length * 2 : length;
    // Both are checked because length * 2 wraps around for lengths of 2^63 or more, and the check
    // on length alone catches that case.
    if (length > quint64(Remaining()) || bytes > quint64(Remaining()))
        ThrowTruncated(qint64(qMin<quint64>(bytes, std::numeric_limits<qint64>::max())));
    if (wide)
        return ReadUtf16(qint64(length));
    // Short texts decode straight from the window. Longer ones are read into a byte array through
    // ReadBytes, which may bypass the buffer.
    if (qint64(length) <= kBufferSize / 2)
        return FromWindows1252(Take(qint64(length)), qsizetype(length));
    QByteArray raw(qsizetype(length), Qt::Uninitialized);
    ReadBytes(raw.data(), qint64(length));
    return FromWindows1252(raw.constData(), raw.size());
}

QString CArchiveReader::ReadUtf16(qint64 units)
{
    // Comparing with Remaining() / 2 instead of multiplying keeps units * 2 from overflowing in
    // the check.
    if (units < 0 || units > Remaining() / 2)
        ThrowTruncated(units < 0 ? units : units * 2);
    if (units == 0)
        return QString(0, Qt::Uninitialized); // empty but not null
    QString text(qsizetype(units), Qt::Uninitialized);
    // Only blocks at least one buffer long are prefaulted.
    if (units * 2 >= kBufferSize)
        Prefault(text.data(), units * 2);
    ReadBytes(text.data(), units * 2);
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
    for (QChar &unit : text)
        unit = QChar(qFromLittleEndian<quint16>(&unit));
#endif
    return text;
}

const CArchiveReader::Run *CArchiveReader::FindRun(quint32 number) const
{
    // Number 0 is the null object, and numbers at or above NextNumber were never assigned, so
    // neither has a run.
    if (number == 0 || number >= NextNumber())
        return nullptr;
    // Runs are sorted by first number. The last run starting at or before the number holds it, and
    // the initial run at 0 guarantees that one exists.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), number,
        [](quint32 n, const Run &run) { return n < run.first; });
    return &*(after - 1);
}

void CArchiveReader::AddEntry(const CArchiveClass *cls, quint64 handle)
{
    Run &last = m_runs.back();
    const quint32 number = NextNumber();
    if (number >= 0x7FFFFFFEu)
        ThrowCorrupt(QStringLiteral("too many objects"));
    // A new object extends the last run when it has the same class and its handle follows the
    // run's last handle. A run starting at number 5 with handle 10 and count 2 grows to count 3
    // for handle 12. Descriptors never merge.
    if (handle != kDescriptor && last.cls == cls && last.handle != kDescriptor
        && last.handle + last.count == handle) {
        ++last.count;
        return;
    }
    m_runs.push_back(Run { number, 1, cls, handle });
}

const CArchiveClass &CArchiveReader::ClassAt(quint32 number, qint64 recordOffset) const
{
    // Numbers grow, so the list is sorted; a file may repeat descriptors any number of times.
    const auto found = std::lower_bound(m_classes.begin(), m_classes.end(), number,
        [](const std::pair<quint32, const CArchiveClass *> &entry, quint32 n) {
            return entry.first < n;
        });
    if (found != m_classes.end() && found->first == number)
        return *found->second;
    {
        throw CArchiveError(
            QStringLiteral("The file is corrupt: unknown class reference %1 (at byte %2).")
                .arg(number)
                .arg(recordOffset));
    }
}

CArchiveReader::ObjectRecord CArchiveReader::ReadObjectRecord(
    const CArchiveClass &expected, quint64 handleIfNew)
{
    // Taken before the tag so that every error names the start of the record.
    const qint64 recordOffset = Position();
    const auto wrongClass = [&](const QString &found) {
        throw CArchiveError(
            QStringLiteral("The file holds an object of class %1 where %2 was expected "
                           "(at byte %3).")
                .arg(found, QLatin1String(expected.name))
                .arg(recordOffset));
    };

    const quint16 tag = ReadWord();
    const CArchiveClass *cls = nullptr;
    if (tag == 0xFFFF) {
        // A new class descriptor: schema, name length, name.
        ReadWord(); // any schema is accepted
        const quint16 nameLength = ReadWord();
        Require(nameLength);
        QByteArray name(nameLength, Qt::Uninitialized);
        ReadBytes(name.data(), nameLength);
        if (name != QByteArrayView(expected.name))
            wrongClass(QString::fromLatin1(name));
        // The descriptor takes the next number, and AddEntry after this block gives the object the
        // one after it.
        m_classes.emplace_back(NextNumber(), &expected);
        AddEntry(&expected, kDescriptor);
        cls = &expected;
    } else {
        // 0x7FFF escapes to a DWORD whose top bit flags a class. Otherwise a set high bit means a
        // class reference with a 15-bit number, and a clear one an object reference: 0x8003 names
        // class 3, and 0x0007 object 7.
        quint32 number = tag;
        bool isClass = (tag & 0x8000) != 0;
        if (tag == 0x7FFF) {
            const quint32 big = ReadDword();
            isClass = (big & 0x80000000u) != 0;
            number = big & 0x7FFFFFFFu;
        } else if (isClass) {
            number = tag & 0x7FFFu;
        }
        if (isClass) {
            // A class reference introduces a new object of a class already described, so it falls
            // through to AddEntry like a descriptor.
            cls = &ClassAt(number, recordOffset);
            if (cls != &expected)
                wrongClass(QLatin1String(cls->name));
        } else {
            if (number == 0)
                return ObjectRecord { RecordKind::Null, 0 };
            const Run *run = FindRun(number);
            // A number that belongs to a descriptor names a class, so it is rejected as an object
            // reference.
            if (!run || run->handle == kDescriptor) {
                throw CArchiveError(
                    QStringLiteral("The file is corrupt: unknown object reference %1 (at byte %2).")
                        .arg(number)
                        .arg(recordOffset));
            }
            if (run->cls != &expected)
                wrongClass(QLatin1String(run->cls->name));
            // The handle is derived from the offset into the run: number 7 in a run starting at 5
            // with handle 10 gives handle 12.
            return ObjectRecord { RecordKind::Reference, run->handle + (number - run->first) };
        }
    }
    AddEntry(cls, handleIfNew);
    return ObjectRecord { RecordKind::New, handleIfNew };
}

} // namespace zv
