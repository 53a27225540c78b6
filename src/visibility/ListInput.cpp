/*
 * Turns a list file on disk into lines. OpenSource tells plain text, gzip and zip apart by the
 * first bytes; for zip, OpenZipEntry reads the central directory, picks an entry and leaves the
 * file positioned at its data. A producer thread started by Open calls Produce, which reads
 * through ReadRaw and inflates where needed, and queues blocks of text under m_queueMutex and
 * m_queueChanged, at most kQueuedBlocks at a time. On the reading thread, Refill appends blocks to
 * m_text and returns their buffers through m_spare, and NextLine cuts m_text at line ends.
 * Producer errors travel inside the blocks and become the reader's m_error.
 */
#include "visibility/ListInput.h"

#include <QFile>

#include <zlib.h>

#include <cstring>
#include <sys/stat.h>

namespace zv {

namespace {

// Compressed bytes are read in pieces of this size before being inflated.
constexpr std::size_t kRawBufferBytes = 256 * 1024;
// Size of each text block the producer fills.
constexpr std::size_t kTextBufferBytes = 1024 * 1024;
// The end record of a zip archive is within its last 22 + 65535 bytes.
constexpr qint64 kZipEndSearchBytes = 22 + 65535;
// Little-endian signatures of the end record, the central directory header and the local file
// header.
constexpr quint32 kZipEndSignature = 0x06054b50;
constexpr quint32 kZipCentralSignature = 0x02014b50;
constexpr quint32 kZipLocalSignature = 0x04034b50;
// Fixed parts of a central and a local header; the name, extra field and comment follow them.
constexpr std::size_t kZipCentralHeaderBytes = 46;
constexpr std::size_t kZipLocalHeaderBytes = 30;
// A larger central directory is refused rather than read into memory.
constexpr quint32 kMaxCentralDirectoryBytes = 16 * 1024 * 1024;

// Zip fields are little-endian; these read them byte by byte, whatever the machine's byte order
// and alignment.
quint16 Le16(const unsigned char *p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 Le32(const unsigned char *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

} // namespace

// `ready` is set only after inflateInit2 succeeds, so the destructor ends only a stream that was
// started.
struct CListInput::Inflater
{
    z_stream stream {};
    bool ready = false;
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

CListInput::CListInput() = default;

CListInput::~CListInput()
{
    // The producer thread reads m_file, so it is stopped and joined before the file is closed.
    StopProducer();
    if (m_file)
        std::fclose(m_file);
}

QString CListInput::Kind() const
{
    switch (m_kind) {
    case Format::Gzip:
        return QStringLiteral("gzip");
    case Format::Zip:
        return QStringLiteral("zip");
    case Format::Plain:
        break;
    }
    return QStringLiteral("plain");
}

// Keeps the first message and marks the text as ended, so Refill and NextLine stop; always returns
// false.
bool CListInput::Fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
    m_textEof = true;
    return false;
}

bool CListInput::Open(const QString &path)
{
    if (!OpenSource(path))
        return false;
    // Started only after the source opened; without it Refill finds no joinable thread and reads
    // nothing.
    StartProducer();
    return true;
}

bool CListInput::OpenSource(const QString &path)
{
    m_file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!m_file)
        return Fail(QStringLiteral("cannot open the file: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    struct stat info
    {
    };
    if (::fstat(::fileno(m_file), &info) != 0 || !S_ISREG(info.st_mode))
        return Fail(QStringLiteral("not a regular file"));
    m_fileSize = qint64(info.st_size);
    m_raw.resize(kRawBufferBytes);
    // Room for one whole block plus the partial line that NextLine leaves before Refill, which is
    // always shorter than kMaxLineBytes.
    m_text.resize(kTextBufferBytes + kMaxLineBytes);

    unsigned char magic[4] = {};
    const std::size_t got = std::fread(magic, 1, sizeof magic, m_file);
    // Rewinding keeps the magic bytes in the data: zlib needs the gzip header, and plain text must
    // keep its first bytes.
    std::rewind(m_file);
    if (got >= 2 && magic[0] == 0x1f && magic[1] == 0x8b) {
        m_kind = Format::Gzip;
        m_inflater = std::make_unique<Inflater>();
        // MAX_WBITS + 16 makes zlib expect a gzip wrapper and check its trailer.
        if (inflateInit2(&m_inflater->stream, MAX_WBITS + 16) != Z_OK)
            return Fail(QStringLiteral("cannot start decompression"));
        m_inflater->ready = true;
        return true;
    }
    // A zip is recognized only by a local header at offset 0; anything else is read as plain text.
    if (got == 4 && Le32(magic) == kZipLocalSignature) {
        m_kind = Format::Zip;
        return OpenZipEntry();
    }
    m_kind = Format::Plain;
    return true;
}

bool CListInput::OpenZipEntry()
{
    // The end record's comment is at most 65535 bytes, so the record lies in this tail; a smaller
    // file is read whole.
    const qint64 tailStart = std::max<qint64>(0, m_fileSize - kZipEndSearchBytes);
    std::vector<unsigned char> tail(std::size_t(m_fileSize - tailStart));
    if (::fseeko(m_file, tailStart, SEEK_SET) != 0
        || std::fread(tail.data(), 1, tail.size(), m_file) != tail.size())
        return Fail(QStringLiteral("cannot read the zip archive's directory"));
    std::size_t end = std::string::npos;
    // Scans backwards from the last offset where a 22-byte record fits; for a 100-byte tail that
    // is offsets 78 down to 0, so the record nearest the end wins.
    for (std::size_t i = tail.size() >= 22 ? tail.size() - 22 + 1 : 0; i-- > 0;) {
        if (Le32(&tail[i]) == kZipEndSignature) {
            end = i;
            break;
        }
    }
    if (end == std::string::npos)
        return Fail(QStringLiteral("the zip archive has no directory (is it complete?)"));
    const quint32 directorySize = Le32(&tail[end + 12]);
    const quint32 directoryOffset = Le32(&tail[end + 16]);
    // All ones means the real values sit in a zip64 record, which is not read.
    if (directoryOffset == 0xFFFFFFFFu || directorySize == 0xFFFFFFFFu)
        return Fail(QStringLiteral("zip archives of more than 4 GB are not supported"));
    // The sum is taken in 64 bits, so a directory reaching past the end of the file cannot wrap
    // around and pass.
    if (directorySize > kMaxCentralDirectoryBytes
        || quint64(directoryOffset) + directorySize > quint64(m_fileSize))
        return Fail(QStringLiteral("the zip archive's directory is damaged"));
    std::vector<unsigned char> directory(directorySize);
    if (::fseeko(m_file, directoryOffset, SEEK_SET) != 0
        || std::fread(directory.data(), 1, directory.size(), m_file) != directory.size())
        return Fail(QStringLiteral("cannot read the zip archive's directory"));

    struct Entry
    {
        QString name;
        int method;
        quint32 crc;
        quint32 compressed;
        quint32 size;
        quint32 offset;
    };
    std::vector<Entry> entries;
    std::size_t at = 0;
    // The walk ends at the directory's end, or quietly at the first header whose signature does
    // not match.
    while (at + kZipCentralHeaderBytes <= directory.size()
        && Le32(&directory[at]) == kZipCentralSignature) {
        const unsigned char *h = &directory[at];
        const std::size_t nameLength = Le16(h + 28);
        const std::size_t extra = Le16(h + 30);
        const std::size_t comment = Le16(h + 32);
        // Only the name must fit inside the directory; the extra field and comment are skipped,
        // and a header beyond the end stops the loop.
        if (at + kZipCentralHeaderBytes + nameLength > directory.size())
            return Fail(QStringLiteral("the zip archive's directory is damaged"));
        const QString name = QString::fromUtf8(
            reinterpret_cast<const char *>(h + kZipCentralHeaderBytes), qsizetype(nameLength));
        // Names ending in '/' are folders. The fields are the method (10), CRC (16), compressed
        // size (20), size (24) and local header offset (42).
        if (!name.endsWith(QLatin1Char('/')))
            entries.push_back(
                { name, Le16(h + 10), Le32(h + 16), Le32(h + 20), Le32(h + 24), Le32(h + 42) });
        at += kZipCentralHeaderBytes + nameLength + extra + comment;
    }
    // The first .csv in directory order wins; failing that, an archive holding exactly one file
    // uses it, whatever its name.
    const Entry *chosen = nullptr;
    for (const Entry &entry : entries) {
        if (entry.name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)) {
            chosen = &entry;
            break;
        }
    }
    if (!chosen && entries.size() == 1)
        chosen = &entries.front();
    if (!chosen)
        return Fail(QStringLiteral("the zip archive holds no .csv file"));
    if (chosen->compressed == 0xFFFFFFFFu || chosen->size == 0xFFFFFFFFu)
        return Fail(QStringLiteral("zip entries of more than 4 GB are not supported"));
    if (chosen->method != 0 && chosen->method != Z_DEFLATED)
        return Fail(QStringLiteral("the zip entry %1 uses compression method %2, which is not "
                                   "supported (only stored and deflated)")
                        .arg(chosen->name)
                        .arg(chosen->method));

    unsigned char local[kZipLocalHeaderBytes];
    if (quint64(chosen->offset) + kZipLocalHeaderBytes > quint64(m_fileSize)
        || ::fseeko(m_file, chosen->offset, SEEK_SET) != 0
        || std::fread(local, 1, sizeof local, m_file) != sizeof local
        || Le32(local) != kZipLocalSignature)
        return Fail(QStringLiteral("the zip entry %1 is damaged").arg(chosen->name));
    // The local header's own name and extra lengths, at 26 and 28, may differ from the central
    // ones, so the data start is taken from them.
    const quint64 dataStart
        = quint64(chosen->offset) + kZipLocalHeaderBytes + Le16(local + 26) + Le16(local + 28);
    if (dataStart + chosen->compressed > quint64(m_fileSize)
        || ::fseeko(m_file, off_t(dataStart), SEEK_SET) != 0)
        return Fail(QStringLiteral("the zip entry %1 is truncated").arg(chosen->name));
    m_filePosition = qint64(dataStart);
    // Caps ReadRaw at the compressed size, so reading never runs into the next entry or the
    // directory.
    m_entryLeft = chosen->compressed;
    m_zipMethod = chosen->method;
    m_zipCrc = chosen->crc;
    m_zipSize = chosen->size;
    // crc32 with a null buffer gives its start value; Produce folds every produced byte into it.
    m_crc = crc32(0, nullptr, 0);
    if (m_zipMethod == Z_DEFLATED) {
        m_inflater = std::make_unique<Inflater>();
        // Negative window bits select raw deflate, since zip entries carry no zlib or gzip
        // wrapper.
        if (inflateInit2(&m_inflater->stream, -MAX_WBITS) != Z_OK)
            return Fail(QStringLiteral("cannot start decompression"));
        m_inflater->ready = true;
    }
    return true;
}

// Returns the bytes read, 0 at the end. On a read error SourceFail records it, yet the bytes
// already read are still returned and counted.
std::size_t CListInput::ReadRaw(char *data, std::size_t size)
{
    if (m_kind == Format::Zip)
        size = std::size_t(std::min<quint64>(size, m_entryLeft));
    if (size == 0)
        return 0;
    const std::size_t got = std::fread(data, 1, size, m_file);
    if (got < size && std::ferror(m_file))
        SourceFail(
            QStringLiteral("read error: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    m_filePosition += qint64(got);
    if (m_kind == Format::Zip)
        m_entryLeft -= got;
    return got;
}

// The producer's counterpart of Fail: it keeps the first message and ends the source.
bool CListInput::SourceFail(const QString &message)
{
    if (m_sourceError.isEmpty())
        m_sourceError = message;
    m_sourceEnd = true;
    return false;
}

// Fills `out` with up to `space` bytes of text and returns their count; 0 comes only with
// m_sourceEnd set, whether at the end or on an error.
std::size_t CListInput::Produce(char *out, std::size_t space)
{
    if (m_sourceEnd)
        return 0;
    std::size_t produced = 0;
    if (!m_inflater) {
        // Plain text, or a stored zip entry.
        produced = ReadRaw(out, space);
        if (!m_sourceError.isEmpty())
            return 0;
        if (produced == 0)
            m_sourceEnd = true;
    } else {
        z_stream &stream = m_inflater->stream;
        stream.next_out = reinterpret_cast<Bytef *>(out);
        stream.avail_out = uInt(space);
        // Runs until inflate has produced at least one byte; Z_BUF_ERROR only means more input is
        // needed, which the next round reads.
        while (stream.avail_out == space) {
            if (m_rawBegin == m_rawEnd && !m_rawEof) {
                m_rawBegin = 0;
                m_rawEnd = ReadRaw(m_raw.data(), m_raw.size());
                if (!m_sourceError.isEmpty())
                    return 0;
                m_rawEof = m_rawEnd == 0;
            }
            if (m_rawBegin == m_rawEnd) {
                SourceFail(QStringLiteral("the compressed data ends early: the file is "
                                          "truncated"));
                return 0;
            }
            stream.next_in = reinterpret_cast<Bytef *>(m_raw.data() + m_rawBegin);
            stream.avail_in = uInt(m_rawEnd - m_rawBegin);
            const int status = inflate(&stream, Z_NO_FLUSH);
            // Input that zlib did not consume stays in m_raw for the next round.
            m_rawBegin = m_rawEnd - stream.avail_in;
            if (status == Z_STREAM_END) {
                if (m_kind == Format::Zip) {
                    m_sourceEnd = true;
                    break;
                }
                // Another gzip member may follow; anything else ends the text.
                if (m_rawBegin == m_rawEnd && !m_rawEof) {
                    m_rawBegin = 0;
                    m_rawEnd = ReadRaw(m_raw.data(), m_raw.size());
                    m_rawEof = m_rawEnd == 0;
                }
                if (m_rawBegin == m_rawEnd) {
                    m_sourceEnd = true;
                    break;
                }
                // Keeps the raw bytes already loaded and lets the reset stream read the next
                // member's header.
                inflateReset(&stream);
                continue;
            }
            if (status != Z_OK && status != Z_BUF_ERROR) {
                SourceFail(QStringLiteral("the compressed data is damaged (%1)")
                               .arg(QString::fromLatin1(stream.msg ? stream.msg : "zlib error")));
                return 0;
            }
        }
        produced = space - stream.avail_out;
    }
    if (m_kind == Format::Zip) {
        m_crc = crc32(m_crc, reinterpret_cast<const Bytef *>(out), uInt(produced));
        m_produced += produced;
        // The CRC and byte count cover all produced text; once the stream ends they must match the
        // directory, or the last block becomes an error.
        if (m_sourceEnd && (m_crc != m_zipCrc || m_produced != m_zipSize)) {
            SourceFail(QStringLiteral("the zip entry is damaged (its checksum does not match)"));
            return 0;
        }
    }
    return produced;
}

void CListInput::StartProducer()
{
    // Each round takes a spare buffer if there is one, fills it outside the lock, then waits for
    // room. The block marked end also carries any error; the thread exits after queueing it, or at
    // once when stopping.
    m_producer = std::thread([this] {
        while (true) {
            Block block;
            {
                // A buffer the lines are done with, when there is one.
                const std::lock_guard lock(m_queueMutex);
                if (!m_spare.empty()) {
                    block.text = std::move(m_spare.back());
                    m_spare.pop_back();
                }
            }
            block.text.resize(kTextBufferBytes);
            // Sized to a full block for Produce, then shrunk to what it produced.
            block.text.resize(Produce(block.text.data(), block.text.size()));
            block.end = m_sourceEnd;
            block.error = m_sourceError;
            std::unique_lock lock(m_queueMutex);
            m_queueChanged.wait(
                lock, [this] { return m_stopping || m_queue.size() < kQueuedBlocks; });
            if (m_stopping)
                return;
            const bool last = block.end;
            m_queue.push_back(std::move(block));
            m_queueChanged.notify_all();
            if (last)
                return;
        }
    });
}

void CListInput::StopProducer()
{
    if (!m_producer.joinable())
        return;
    {
        const std::lock_guard lock(m_queueMutex);
        // Set under the lock, so a producer waiting for room cannot miss it between its check and
        // its wait.
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    m_producer.join();
}

bool CListInput::Refill()
{
    if (m_textEof || !m_producer.joinable())
        return false;
    // Moves the unconsumed start of a line to the front, so the new block continues it.
    if (m_textBegin > 0) {
        std::memmove(m_text.data(), m_text.data() + m_textBegin, m_textEnd - m_textBegin);
        m_textEnd -= m_textBegin;
        m_textBegin = 0;
    }
    Block block;
    {
        std::unique_lock lock(m_queueMutex);
        // The producer, unless stopped, queues a last block marked end before exiting, so this
        // wait returns.
        m_queueChanged.wait(lock, [this] { return !m_queue.empty(); });
        block = std::move(m_queue.front());
        m_queue.pop_front();
    }
    // Wakes a producer waiting for room in the queue.
    m_queueChanged.notify_all();
    if (!block.error.isEmpty())
        return Fail(block.error);
    // The buffer keeps room for a whole block after the part of a line that is kept.
    const std::size_t produced = std::min(block.text.size(), m_text.size() - m_textEnd);
    std::memcpy(m_text.data() + m_textEnd, block.text.data(), produced);
    m_textEnd += produced;
    if (block.end)
        m_textEof = true;
    {
        const std::lock_guard lock(m_queueMutex);
        // Buffers are reused by the producer instead of being allocated for each block.
        m_spare.push_back(std::move(block.text));
    }
    // False only once the end is reached and this block added nothing.
    return produced > 0 || !m_textEof;
}

// The view points into m_text and stays valid until the next call. A line longer than
// kMaxLineBytes comes out cut, with LastLineTooLong true, and its rest is skipped.
bool CListInput::NextLine(std::string_view &line)
{
    m_tooLong = false;
    while (true) {
        const char *begin = m_text.data() + m_textBegin;
        const std::size_t available = m_textEnd - m_textBegin;
        const void *found = available ? std::memchr(begin, '\n', available) : nullptr;
        if (found) {
            const std::size_t length = std::size_t(static_cast<const char *>(found) - begin);
            m_textBegin += length + 1;
            // This newline ends an overlong line whose start was already handed out.
            if (m_skipping) {
                m_skipping = false;
                continue;
            }
            m_tooLong = length > kMaxLineBytes;
            line = std::string_view(begin, std::min(length, kMaxLineBytes));
            return true;
        }
        if (available >= kMaxLineBytes) {
            // A line without end in sight: hand out its start, skip the rest.
            m_textBegin = m_textEnd;
            // Still inside an overlong line already reported: these bytes are dropped.
            if (m_skipping)
                continue;
            m_skipping = true;
            m_tooLong = true;
            line = std::string_view(begin, kMaxLineBytes);
            return true;
        }
        if (!Refill()) {
            // An error ends the lines at once, even with a partial line buffered; the caller
            // learns of it through Error().
            if (!m_error.isEmpty())
                return false;
            const std::size_t rest = m_textEnd - m_textBegin;
            if (rest == 0)
                return false;
            // The last line has no line end.
            const char *last = m_text.data() + m_textBegin;
            m_textBegin = m_textEnd;
            // The source ended inside an overlong line that was already handed out.
            if (m_skipping) {
                m_skipping = false;
                return false;
            }
            m_tooLong = rest > kMaxLineBytes;
            line = std::string_view(last, std::min(rest, kMaxLineBytes));
            return true;
        }
    }
}

} // namespace zv
