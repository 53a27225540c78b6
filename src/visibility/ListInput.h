// CListInput: the lines of a downloaded list file, plain, gzip or zip, decompressed as they are
// read.

#pragma once

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace zv {

// The lines of a downloaded list file as it is read: a plain text file, a gzip file (several
// members one after the other are one text) or a zip archive (its entry that ends in ".csv", or
// its only entry; stored or deflated, checked against its CRC). The kind is told by the file's
// first bytes, not its name. Memory stays the same whatever the size of the file: one buffer of
// compressed and one of decompressed bytes, and a few blocks of decompressed text in between:
// the file is read and decompressed on a thread of its own, ahead of the lines handed out.
//
// A line longer than kMaxLineBytes is handed out cut short, marked by LastLineTooLong(), and
// the rest of it is skipped. Errors (a zip without a list, damaged or truncated compressed
// data, a read error) end the lines; Error() then says what happened.
class CListInput
{
public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    CListInput();
    ~CListInput();
    CListInput(const CListInput &) = delete;
    CListInput &operator=(const CListInput &) = delete;

    // Opens the file and finds its kind; false with Error() set when it cannot be read.
    bool Open(const QString &path);

    // The next line without its LF (a CR before it is left for the reader); valid until the
    // next call. False at the end of the text or on an error.
    bool NextLine(std::string_view &line);
    bool LastLineTooLong() const { return m_tooLong; }

    // Empty unless reading failed.
    const QString &Error() const { return m_error; }
    // "gzip", "zip" or "plain".
    QString Kind() const;
    // Bytes of the file read so far and its size: the progress of a reader.
    qint64 FilePosition() const { return m_filePosition.load(); }
    qint64 FileSize() const { return m_fileSize; }

private:
    enum class Format { Plain, Gzip, Zip };
    struct Inflater;
    // Decompressed text on its way from the reading thread to the lines.
    struct Block
    {
        std::vector<char> text;
        bool end = false; // the last block
        QString error; // the reading failed: the lines end here
    };
    static constexpr std::size_t kQueuedBlocks = 3;

    bool OpenSource(const QString &path);
    bool OpenZipEntry();

    // The reading thread: it alone uses the file, the decompression and the zip checks.
    void StartProducer();
    void StopProducer();
    // Decompresses up to `space` bytes into `out`; 0 at the end or on an error.
    std::size_t Produce(char *out, std::size_t space);
    // Reads up to `size` bytes of the file (within the zip entry's compressed bytes).
    std::size_t ReadRaw(char *data, std::size_t size);
    bool SourceFail(const QString &message);

    // Fills m_text with the next block after what is kept; false at the end or an error.
    bool Refill();
    bool Fail(const QString &message);

    std::FILE *m_file = nullptr;
    Format m_kind = Format::Plain;
    std::unique_ptr<Inflater> m_inflater;
    std::vector<char> m_raw;
    std::size_t m_rawBegin = 0;
    std::size_t m_rawEnd = 0;
    bool m_rawEof = false;
    std::vector<char> m_text;
    std::size_t m_textBegin = 0;
    std::size_t m_textEnd = 0;
    bool m_textEof = false;
    bool m_tooLong = false;
    bool m_skipping = false;
    QString m_error;
    std::atomic<qint64> m_filePosition = 0;
    qint64 m_fileSize = 0;
    // The zip entry: compressed bytes left to read, method, expected CRC and size.
    quint64 m_entryLeft = 0;
    int m_zipMethod = 0;
    quint32 m_zipCrc = 0;
    quint64 m_zipSize = 0;
    quint32 m_crc = 0;
    quint64 m_produced = 0;
    // The reading thread's own end and error.
    bool m_sourceEnd = false;
    QString m_sourceError;

    std::thread m_producer;
    std::mutex m_queueMutex;
    std::condition_variable m_queueChanged;
    std::deque<Block> m_queue; // at most kQueuedBlocks
    std::vector<std::vector<char>> m_spare; // buffers of blocks the lines are done with
    bool m_stopping = false;
};

} // namespace zv
