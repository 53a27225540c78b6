/*
 * Reads and writes a list file of hashed hosts with fixed-size figure records. The layout is a
 * 128-byte little-endian header, then the source's name, padding to 8 bytes, records of hash, name
 * reference and figures (which Find expects in ascending hash order), and finally the host names
 * back to back. CListFileWriter streams records to the file and names to a side file, then Finish
 * appends the names and writes the header last. CListFile maps a finished file read-only, checks
 * the header against the file, and finds a host by binary search on its hash.
 */
#include "visibility/ListFile.h"

#include <QFile>
#include <QTimeZone>
#include <QtEndian>

#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

// The first 8 bytes of every list file; Begin writes zeros there and only Finish writes these, so
// an unfinished file fails Open.
constexpr char kMagic[8] = { 'Z', 'V', 'V', 'L', 'I', 'S', 'T', '\0' };
constexpr quint32 kVersion = 1;
constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kBufferBytes = 1024 * 1024;
constexpr int kNameLengthBits = 8;
// A name reference packs the name's offset above 8 bits of length, so offsets reach 2^56 - 1 and
// names stay under 256 bytes.
constexpr quint64 kMaxNamesOffset = (quint64(1) << (64 - kNameLengthBits)) - 1;

// Header fields (little-endian).
enum HeaderOffset : std::size_t {
    kVersionAt = 8,
    kListAt = 12,
    kFigureCountAt = 16,
    kRecordSizeAt = 20,
    kRowsAt = 24,
    kRecordsOffsetAt = 32,
    kNamesOffsetAt = 40,
    kNamesSizeAt = 48,
    kSkippedAt = 56,
    kImportedAt = 64,
    kSourceOffsetAt = 72,
    kSourceLengthAt = 80,
    kFileSizeAt = 88,
};

std::size_t RecordSize(int figures)
{
    // Hash 8 bytes, name reference 8, then 4 bytes per figure, rounded up to 8: 3 figures give 28,
    // stored as 32; 2 figures give 24.
    return (16 + 4 * std::size_t(figures) + 7) / 8 * 8;
}

quint64 AlignUp(quint64 value)
{
    return (value + 7) / 8 * 8;
}

template<typename T> T Load(const unsigned char *p)
{
    // memcpy allows unaligned fields, and the fixed byte order makes a file read the same on any
    // host.
    T value;
    std::memcpy(&value, p, sizeof value);
    return qFromLittleEndian(value);
}

template<typename T> void Store(unsigned char *p, T value)
{
    value = qToLittleEndian(value);
    std::memcpy(p, &value, sizeof value);
}

QString ErrnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// Writer and reader must agree: Add stores the hash it is given, and Find searches for
// ListHostHash of the host, so a record is found only if its hash was made by this function from
// the same bytes.
quint64 ListHostHash(std::string_view host)
{
    // FNV-1a, then the 64-bit finaliser of MurmurHash3 to spread the bits.
    quint64 hash = 14695981039346656037ull;
    for (char c : host) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    return hash;
}

CListFile::~CListFile()
{
    Close();
}

void CListFile::Close()
{
    if (m_data)
        ::munmap(const_cast<unsigned char *>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

bool CListFile::Open(const QString &path, QString *error)
{
    Close();
    auto fail = [&](const QString &message) {
        Close();
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, message);
        return false;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(ErrnoText());
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    if (quint64(info.st_size) < kHeaderBytes) {
        ::close(fd);
        return fail(QStringLiteral("not a visibility list file"));
    }
    // The descriptor is closed right after mmap, which keeps the mapping; any later failure unmaps
    // through fail, so Find then returns false.
    void *mapped = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return fail(ErrnoText());
    m_data = static_cast<const unsigned char *>(mapped);
    m_size = std::size_t(info.st_size);
    // Built from device, inode and status-change time, so it differs when another file takes the
    // path or this one's status changes.
    m_identity = QStringLiteral("%1:%2:%3.%4")
                     .arg(info.st_dev)
                     .arg(info.st_ino)
                     .arg(info.st_ctim.tv_sec)
                     .arg(info.st_ctim.tv_nsec);

    if (std::memcmp(m_data, kMagic, sizeof kMagic) != 0)
        return fail(QStringLiteral("not a visibility list file"));
    if (Load<quint32>(m_data + kVersionAt) != kVersion)
        return fail(QStringLiteral("a list file of another version; import the list again"));
    const quint32 listId = Load<quint32>(m_data + kListAt);
    if (listId > quint32(VisibilityList::WebGraph))
        return fail(QStringLiteral("an unknown list"));
    const auto list = VisibilityList(listId);
    const quint32 figures = Load<quint32>(m_data + kFigureCountAt);
    const quint32 recordSize = Load<quint32>(m_data + kRecordSizeAt);
    const quint64 rows = Load<quint64>(m_data + kRowsAt);
    const quint64 recordsOffset = Load<quint64>(m_data + kRecordsOffsetAt);
    const quint64 namesOffset = Load<quint64>(m_data + kNamesOffsetAt);
    const quint64 namesSize = Load<quint64>(m_data + kNamesSizeAt);
    const quint64 sourceOffset = Load<quint64>(m_data + kSourceOffsetAt);
    const quint32 sourceLength = Load<quint32>(m_data + kSourceLengthAt);
    const quint64 size = m_size;
    // The stored file size must match the real one, so a truncated or extended file is refused.
    if (int(figures) != ListFigureCount(list) || recordSize != RecordSize(int(figures))
        || Load<quint64>(m_data + kFileSizeAt) != size)
        return fail(QStringLiteral("the list file is damaged or incomplete"));
    // The checks run in an order that keeps every sum and product within the file size: records
    // must fit after their offset, names must start after the records and fit in the file, and so
    // must the source.
    if (recordsOffset < kHeaderBytes || recordsOffset % 8 != 0 || recordsOffset > size
        || rows > (size - recordsOffset) / recordSize
        || namesOffset < recordsOffset + rows * recordSize || namesOffset > size
        || namesSize > size - namesOffset || sourceOffset > size
        || sourceLength > size - sourceOffset)
        return fail(QStringLiteral("the list file is damaged or incomplete"));

    m_records = m_data + recordsOffset;
    m_recordSize = recordSize;
    m_figureCount = int(figures);
    m_names = m_data + namesOffset;
    m_namesSize = namesSize;
    m_info.list = list;
    m_info.rows = rows;
    m_info.skipped = Load<quint64>(m_data + kSkippedAt);
    m_info.imported
        = QDateTime::fromMSecsSinceEpoch(Load<qint64>(m_data + kImportedAt), QTimeZone::utc());
    m_info.source = QString::fromUtf8(
        reinterpret_cast<const char *>(m_data + sourceOffset), qsizetype(sourceLength));
    return true;
}

bool CListFile::Find(std::string_view host, ListFigures &figures) const
{
    // A closed or unopened file, and an empty host, find nothing.
    if (!m_data || host.empty())
        return false;
    const quint64 hash = ListHostHash(host);
    // The first entry whose hash is not below `hash`.
    quint64 low = 0;
    quint64 high = m_info.rows;
    while (low < high) {
        const quint64 middle = low + (high - low) / 2;
        if (Load<quint64>(m_records + middle * m_recordSize) < hash)
            low = middle + 1;
        else
            high = middle;
    }
    // Entries sharing the hash are scanned in turn and their names compared; the first record with
    // another hash ends the search.
    for (quint64 i = low; i < m_info.rows; ++i) {
        const unsigned char *record = m_records + i * m_recordSize;
        if (Load<quint64>(record) != hash)
            return false;
        const quint64 reference = Load<quint64>(record + 8);
        // Example: reference 76811 is offset 300 (76811 >> 8) with length 11 (76811 & 255).
        const quint64 offset = reference >> kNameLengthBits;
        const quint64 length = reference & ((1u << kNameLengthBits) - 1);
        if (offset > m_namesSize || length > m_namesSize - offset)
            return false; // a damaged file
        if (length == host.size() && std::memcmp(m_names + offset, host.data(), length) == 0) {
            figures = {};
            for (int f = 0; f < m_figureCount; ++f)
                figures[std::size_t(f)] = Load<quint32>(record + 16 + 4 * f);
            return true;
        }
    }
    return false;
}

CListFileWriter::~CListFileWriter()
{
    // A writer dropped before Finish closes its files and deletes the names side file; the main
    // file, with its zero header, is left.
    if (m_file)
        std::fclose(m_file);
    if (m_names) {
        std::fclose(m_names);
        QFile::remove(m_namesPath);
    }
}

bool CListFileWriter::Fail(QString *error, const QString &message)
{
    m_failed = true;
    if (error)
        *error = message;
    return false;
}

bool CListFileWriter::Begin(const QString &path, const QString &namesPath, VisibilityList list,
    const QString &source, QString *error)
{
    m_path = path;
    m_namesPath = namesPath;
    m_list = list;
    m_source = source.toUtf8();
    m_figureCount = ListFigureCount(list);
    m_recordSize = RecordSize(m_figureCount);
    m_file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!m_file)
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(path, ErrnoText()));
    m_names = std::fopen(QFile::encodeName(namesPath).constData(), "w+b");
    if (!m_names)
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(namesPath, ErrnoText()));
    std::setvbuf(m_file, nullptr, _IOFBF, kBufferBytes);
    std::setvbuf(m_names, nullptr, _IOFBF, kBufferBytes);
    // The header is written last; the source's name follows its place.
    unsigned char zeros[kHeaderBytes] = {};
    std::fwrite(zeros, 1, kHeaderBytes, m_file);
    std::fwrite(m_source.constData(), 1, std::size_t(m_source.size()), m_file);
    // Example: a 21-byte source puts the records at AlignUp(149) = 152, after 3 zero bytes of
    // padding.
    m_recordsOffset = AlignUp(kHeaderBytes + quint64(m_source.size()));
    std::fwrite(zeros, 1, m_recordsOffset - kHeaderBytes - quint64(m_source.size()), m_file);
    if (std::ferror(m_file))
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(path, ErrnoText()));
    return true;
}

bool CListFileWriter::Add(quint64 hash, std::string_view host, const quint32 *figures)
{
    // Refuses after a failure, or for an empty host, a host of 256 bytes or more, or names past
    // what a reference can hold. Entries must come in ascending hash order, since Find searches
    // them by halves.
    if (m_failed || host.empty() || host.size() >= (1u << kNameLengthBits)
        || m_namesSize > kMaxNamesOffset)
        return false;
    unsigned char record[8 + 8 + 4 * kMaxListFigures + 8] = {};
    Store<quint64>(record, hash);
    // The reference is the host's offset in the names written so far, shifted over its length.
    Store<quint64>(record + 8, (m_namesSize << kNameLengthBits) | quint64(host.size()));
    for (int f = 0; f < m_figureCount; ++f)
        Store<quint32>(record + 16 + 4 * f, figures[f]);
    // One writer, one thread: the streams need no locking for each record.
    fwrite_unlocked(record, 1, m_recordSize, m_file);
    fwrite_unlocked(host.data(), 1, host.size(), m_names);
    m_namesSize += host.size();
    ++m_rows;
    return true;
}

bool CListFileWriter::Finish(quint64 skipped, const QDateTime &imported, QString *error)
{
    // A failure that Begin recorded makes Finish fail without writing a header.
    if (m_failed)
        return Fail(error, QStringLiteral("cannot write %1").arg(m_path));
    // The names follow the entries.
    if (std::fflush(m_names) != 0 || std::fseek(m_names, 0, SEEK_SET) != 0)
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(m_namesPath, ErrnoText()));
    // The names start right after the last record; the names side file is copied there in 1 MiB
    // blocks and then deleted.
    const quint64 namesOffset = m_recordsOffset + m_rows * m_recordSize;
    std::vector<char> buffer(kBufferBytes);
    while (true) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), m_names);
        if (got == 0)
            break;
        std::fwrite(buffer.data(), 1, got, m_file);
    }
    if (std::ferror(m_names))
        return Fail(error, QStringLiteral("cannot read %1: %2").arg(m_namesPath, ErrnoText()));
    std::fclose(m_names);
    m_names = nullptr;
    QFile::remove(m_namesPath);

    unsigned char header[kHeaderBytes] = {};
    std::memcpy(header, kMagic, sizeof kMagic);
    Store<quint32>(header + kVersionAt, kVersion);
    Store<quint32>(header + kListAt, quint32(m_list));
    Store<quint32>(header + kFigureCountAt, quint32(ListFigureCount(m_list)));
    Store<quint32>(header + kRecordSizeAt, quint32(m_recordSize));
    Store<quint64>(header + kRowsAt, m_rows);
    Store<quint64>(header + kRecordsOffsetAt, m_recordsOffset);
    Store<quint64>(header + kNamesOffsetAt, namesOffset);
    Store<quint64>(header + kNamesSizeAt, m_namesSize);
    Store<quint64>(header + kSkippedAt, skipped);
    Store<qint64>(header + kImportedAt, imported.toMSecsSinceEpoch());
    Store<quint64>(header + kSourceOffsetAt, kHeaderBytes);
    Store<quint32>(header + kSourceLengthAt, quint32(m_source.size()));
    // The file size field lets Open refuse a file that is shorter or longer than Finish made it.
    Store<quint64>(header + kFileSizeAt, namesOffset + m_namesSize);
    // The header goes in only after everything else is flushed, and fsync puts the file on disk
    // before success is reported.
    const bool written = std::fflush(m_file) == 0 && std::fseek(m_file, 0, SEEK_SET) == 0
        && std::fwrite(header, 1, kHeaderBytes, m_file) == kHeaderBytes && std::fflush(m_file) == 0
        && ::fsync(::fileno(m_file)) == 0;
    // errno is read before fclose, which can change it.
    const QString reason = ErrnoText();
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!written || !closed)
        return Fail(error, QStringLiteral("cannot write %1: %2").arg(m_path, reason));
    return true;
}

} // namespace zv
