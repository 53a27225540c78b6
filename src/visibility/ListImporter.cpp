/*
 * Imports a rank list as an external sort. CListInput hands out lines, ReadListLine turns each one
 * into a ListEntry, and CChunk collects entries with their hosts packed into one arena until its
 * share of memory is used up. The chunk is then sorted by (hash, host, line order) and CRunWriter
 * writes it out as a run file. At the end a lone chunk is written straight from memory; otherwise
 * the last chunk is spilled as well and the runs are merged through a priority queue of CRunReader
 * heads ordered by RunAfter. Both paths feed CListFileWriter through one deduplicating step, so
 * each host is written once, with the figures of its earliest line.
 */
#include "visibility/ListImporter.h"

#include "visibility/ListFile.h"
#include "visibility/ListInput.h"
#include "visibility/ListLineReaders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <queue>
#include <unistd.h>
#include <vector>

namespace zv {

namespace {

// Progress and the cancel flag are looked at once every this many lines read or entries written.
constexpr qint64 kProgressLines = 64 * 1024;
// Stdio buffer of each run writer and reader; a merge over N runs holds N of these at once.
constexpr std::size_t kRunBufferBytes = 1024 * 1024;
// Floor for the memory budget, so that a tiny SetMemoryBytes still leaves a usable chunk.
constexpr std::size_t kMinMemoryBytes = 64 * 1024;
// Ends every scratch name; RemoveStaleScratchFiles looks for hidden files with this suffix.
constexpr char kScratchSuffix[] = ".tmp";

QString ErrnoText()
{
    // Reads errno as the last failing call left it, so nothing that can change errno may run
    // between that call and this one.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// One entry of a chunk in memory; its name is in the chunk's arena.
struct ChunkEntry
{
    quint64 hash;
    // Byte offset of the host within the chunk's arena.
    quint32 nameOffset;
    quint32 order; // the line order within the chunk: the first of equal hosts wins
    quint32 figures[kMaxListFigures];
    // Host length in bytes; together with nameOffset it slices the name out of the arena.
    quint8 length;
};

// The entries read so far that are not yet in a run file.
class CChunk
{
public:
    // The budget, raised to at least kMinMemoryBytes, is split in half: one half caps the entry
    // array, the other the name arena. With 100000 bytes each half is 50000 and the entry cap is
    // 50000 / sizeof(ChunkEntry); with 1000 bytes the floor gives halves of 32768.
    explicit CChunk(std::size_t memoryBytes)
    {
        const std::size_t half = std::max(memoryBytes, kMinMemoryBytes) / 2;
        m_maxEntries = half / sizeof(ChunkEntry);
        m_maxArena = half;
        m_entries.reserve(m_maxEntries);
        m_arena.reserve(m_maxArena);
    }

    bool Full() const
    {
        // Full as soon as the entry cap is reached or the arena could not take one more host of
        // kMaxListHostLength bytes, so checking before each Add keeps the arena within its
        // reserved size.
        return m_entries.size() >= m_maxEntries || m_arena.size() + kMaxListHostLength > m_maxArena;
    }
    bool Empty() const { return m_entries.empty(); }
    std::size_t Size() const { return m_entries.size(); }

    void Add(quint64 hash, const ListEntry &entry)
    {
        ChunkEntry e {};
        e.hash = hash;
        e.nameOffset = quint32(m_arena.size());
        // The entry's index equals its line order, because entries are appended in reading order
        // and only Sort reorders them.
        e.order = quint32(m_entries.size());
        std::copy(entry.figures.begin(), entry.figures.end(), e.figures);
        e.length = quint8(entry.host.size());
        m_arena.append(entry.host);
        m_entries.push_back(e);
    }

    std::string_view Name(const ChunkEntry &e) const
    {
        return std::string_view(m_arena).substr(e.nameOffset, e.length);
    }

    void Sort()
    {
        // Equal hosts end up adjacent with the earliest line first; the importer's add step relies
        // on both.
        std::sort(
            m_entries.begin(), m_entries.end(), [this](const ChunkEntry &a, const ChunkEntry &b) {
                if (a.hash != b.hash)
                    return a.hash < b.hash;
                const int names = Name(a).compare(Name(b));
                if (names != 0)
                    return names < 0;
                return a.order < b.order;
            });
    }

    const std::vector<ChunkEntry> &Entries() const { return m_entries; }

    // Calls `visit` (entry, name) for each entry in the entries' order until it gives false;
    // false then. Sorted entries read their names at random places of the arena, so each name
    // is fetched a few entries ahead of its use.
    template<typename Visit> bool ForEachSorted(Visit visit) const
    {
        // Prefetch distance: how many entries ahead a name is fetched.
        constexpr std::size_t kAhead = 16;
        const std::size_t count = m_entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count)
                __builtin_prefetch(m_arena.data() + m_entries[i + kAhead].nameOffset);
            if (!visit(m_entries[i], Name(m_entries[i])))
                return false;
        }
        return true;
    }

    void Clear()
    {
        m_entries.clear();
        m_arena.clear();
    }

private:
    std::vector<ChunkEntry> m_entries;
    std::string m_arena;
    std::size_t m_maxEntries = 0;
    std::size_t m_maxArena = 0;
};

// A sorted run on disk: per entry the hash, the name's length, the name, the figures.
class CRunWriter
{
public:
    // Runs have no header or count. Each entry is the hash (8 bytes, host byte order), its length
    // (1 byte), the name, then `figures` 32-bit values, exactly as CRunReader::Next reads them
    // back. Write errors are caught through ferror and through fclose, which also flushes the
    // buffer.
    bool Write(const QString &path, const CChunk &chunk, int figures)
    {
        std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
        if (!file)
            return false;
        std::setvbuf(file, nullptr, _IOFBF, kRunBufferBytes);
        chunk.ForEachSorted([&](const ChunkEntry &e, std::string_view name) {
            // Only this thread writes the run: no locking for each entry.
            fwrite_unlocked(&e.hash, sizeof e.hash, 1, file);
            fwrite_unlocked(&e.length, 1, 1, file);
            fwrite_unlocked(name.data(), 1, name.size(), file);
            fwrite_unlocked(e.figures, sizeof(quint32), std::size_t(figures), file);
            return true;
        });
        const bool ok = !std::ferror(file);
        return std::fclose(file) == 0 && ok;
    }
};

// Reads a run back one entry at a time. The public hash, name and figures hold the current entry,
// which is the run's head in the merge; `index` is the run's place in creation order.
class CRunReader
{
public:
    CRunReader(int index, int figures)
        : m_index(index)
        , m_figures(figures)
    { }
    ~CRunReader()
    {
        if (m_file)
            std::fclose(m_file);
    }
    CRunReader(const CRunReader &) = delete;
    CRunReader &operator=(const CRunReader &) = delete;

    bool Open(const QString &path)
    {
        m_file = std::fopen(QFile::encodeName(path).constData(), "rb");
        if (!m_file)
            return false;
        m_buffer = std::make_unique<char[]>(kRunBufferBytes);
        std::setvbuf(m_file, m_buffer.get(), _IOFBF, kRunBufferBytes);
        // Loads the first entry. An empty run therefore returns false with Failed() false, while a
        // run cut inside its first entry returns false with Failed() true.
        return Next();
    }

    // Reads the next entry; false at the end (or a damaged run: Failed()). Only the merging
    // thread reads the run: no locking for each field.
    bool Next()
    {
        quint8 length = 0;
        // Running out of data exactly before an entry is the normal end; anything cut inside an
        // entry counts as damage.
        if (fread_unlocked(&hash, sizeof hash, 1, m_file) != 1) {
            m_failed = ferror_unlocked(m_file) != 0;
            return false;
        }
        if (fread_unlocked(&length, 1, 1, m_file) != 1) {
            m_failed = true;
            return false;
        }
        name.resize(length);
        if (fread_unlocked(name.data(), 1, length, m_file) != length
            || fread_unlocked(figures, sizeof(quint32), std::size_t(m_figures), m_file)
                != std::size_t(m_figures)) {
            m_failed = true;
            return false;
        }
        return true;
    }

    bool Failed() const { return m_failed; }
    int Index() const { return m_index; }

    quint64 hash = 0;
    std::string name;
    quint32 figures[kMaxListFigures] = {};

private:
    std::FILE *m_file = nullptr;
    std::unique_ptr<char[]> m_buffer;
    int m_index;
    int m_figures;
    bool m_failed = false;
};

// Orders the heads of the runs: hash, name, then the earlier run (earlier lines) first.
struct RunAfter
{
    // std::priority_queue keeps its greatest element on top, so "a comes after b" makes the top
    // the smallest (hash, name, index). Runs are written in reading order, so of two equal hosts
    // the one read first leaves the queue first.
    bool operator()(const CRunReader *a, const CRunReader *b) const
    {
        if (a->hash != b->hash)
            return a->hash > b->hash;
        const int names = a->name.compare(b->name);
        if (names != 0)
            return names > 0;
        return a->Index() > b->Index();
    }
};

// The scratch files of one import, removed with it.
class CScratchFiles
{
public:
    CScratchFiles(const QString &folder, VisibilityList list)
        : m_prefix(QStringLiteral("%1.%2.%3.").arg(folder, ListName(list)).arg(::getpid()))
    { }
    ~CScratchFiles()
    {
        for (const QString &path : m_paths)
            QFile::remove(path);
    }
    QString Make(const QString &what)
    {
        // The counter is static, so it is shared by every importer in the process and keeps names
        // distinct. Paths are recorded even if later renamed away; removing one that is gone finds
        // nothing.
        static std::atomic<int> counter { 0 };
        const QString path
            = m_prefix + what + QString::number(++counter) + QLatin1String(kScratchSuffix);
        m_paths.append(path);
        return path;
    }

private:
    QString m_prefix;
    QStringList m_paths;
};

bool SyncFolder(const QString &folder)
{
    // Fsyncs the folder itself, so that a rename into it reaches the disk, not only the renamed
    // file's contents.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

CListImporter::CListImporter(const QString &folder, VisibilityList list)
    : m_folder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
    , m_list(list)
{ }

void CListImporter::RemoveStaleScratchFiles(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(
        { QStringLiteral(".*") + QLatin1String(kScratchSuffix) }, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        // ".LIST.PID.WHATN.tmp"
        const QStringList parts = name.split(QLatin1Char('.'));
        // A scratch name splits into five parts, the first empty and the third the process id;
        // other hidden .tmp files are left alone.
        if (parts.size() != 5)
            continue;
        bool ok = false;
        const qint64 pid = parts.at(2).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid())
            continue;
        // Signal 0 only tests whether the process exists, and ESRCH means it does not. Any other
        // failure, such as a lack of permission, leaves the file in place.
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(dir.filePath(name));
    }
}

// Every return before the rename goes through `fail` or `cancel`. CScratchFiles then deletes the
// temporary list, the names file and all runs, and the old list file is left as it was.
ListImportResult CListImporter::Import(const QString &sourcePath)
{
    ListImportResult result;
    result.list = m_list;
    result.file = QFileInfo(sourcePath).absoluteFilePath();
    const QString title = ListTitle(m_list);
    auto fail = [&](const QString &message) {
        result.error = QStringLiteral("%1: %2").arg(sourcePath, message);
        return result;
    };
    // The flag is only polled and no other data is read through it, so a relaxed load is used.
    auto cancelled = [&] { return m_cancel && m_cancel->load(std::memory_order_relaxed); };
    auto cancel = [&] {
        result.cancelled = true;
        result.error = QStringLiteral("%1: the import was cancelled; the list stays as it was")
                           .arg(sourcePath);
        return result;
    };

    CListInput input;
    if (!input.Open(sourcePath))
        return fail(input.Error());
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("cannot create the folder %1").arg(m_folder));
    RemoveStaleScratchFiles(m_folder);

    const int figures = ListFigureCount(m_list);
    CScratchFiles scratch(m_folder, m_list);
    CChunk chunk(m_memoryBytes);
    QStringList runs;
    // Writes the current chunk as one sorted run and empties it; returns false when the run cannot
    // be written.
    auto spill = [&]() -> bool {
        chunk.Sort();
        const QString path = scratch.Make(QStringLiteral("run"));
        if (!CRunWriter().Write(path, chunk, figures))
            return false;
        runs.append(path);
        chunk.Clear();
        return true;
    };

    qint64 lineNumber = 0;
    quint64 entries = 0;
    quint64 skipped = 0;
    // Where and why the first line was skipped; quoted when too many lines are skipped.
    qint64 firstBadLine = 0;
    QString firstBadReason;
    ListEntry entry;
    std::string_view line;
    while (input.NextLine(line)) {
        ++lineNumber;
        ListLineResult read = ReadListLine(m_list, line, lineNumber, entry);
        // CListInput cut the overlong line at kMaxLineBytes, so whatever the reader made of the
        // cut part, the line counts as bad.
        if (input.LastLineTooLong())
            read = { ListLineKind::Bad, "the line is too long" };
        switch (read.kind) {
        case ListLineKind::Header:
        case ListLineKind::Blank:
            break;
        case ListLineKind::NotTheList:
            return fail(QStringLiteral("line %1: not a %2 list: %3")
                            .arg(lineNumber)
                            .arg(title, QString::fromUtf8(read.reason)));
        case ListLineKind::Bad:
            if (entries == 0 && skipped == 0)
                // The first line of data already does not fit: another kind of file.
                return fail(QStringLiteral("line %1: not a %2 list: %3")
                                .arg(lineNumber)
                                .arg(title, QString::fromUtf8(read.reason)));
            // Only the first bad line is remembered, for the error message.
            if (skipped == 0) {
                firstBadLine = lineNumber;
                firstBadReason = QString::fromUtf8(read.reason);
            }
            ++skipped;
            break;
        case ListLineKind::Entry:
            // The chunk is spilled before an entry is added, not after, so the last chunk stays in
            // memory and a list that fits in one chunk is never written to a run.
            if (chunk.Full() && !spill())
                return fail(QStringLiteral("cannot write scratch files in %1: %2")
                                .arg(m_folder, ErrnoText()));
            chunk.Add(ListHostHash(entry.host), entry);
            ++entries;
            break;
        }
        if (lineNumber % kProgressLines == 0) {
            if (cancelled())
                return cancel();
            if (m_progress)
                m_progress(QStringLiteral("Reading"), input.FilePosition(), input.FileSize());
        }
    }
    // A read or decompression error ends NextLine early; the line after the last one read is where
    // the input stopped.
    if (!input.Error().isEmpty())
        return fail(QStringLiteral("line %1: %2").arg(lineNumber + 1).arg(input.Error()));
    if (cancelled())
        return cancel();
    if (entries == 0)
        return fail(QStringLiteral("no entries of a %1 list").arg(title));
    // With 10000 data lines, 100 skipped gives 10000 > 10000, which is false, so the list is
    // accepted; 101 skipped gives 10100 > 10000 and the list is refused.
    if (skipped * 100 > entries + skipped)
        return fail(QStringLiteral("%1 of %2 lines cannot be read (more than 1 %); the first is "
                                   "line %3: %4")
                        .arg(skipped)
                        .arg(entries + skipped)
                        .arg(firstBadLine)
                        .arg(firstBadReason));
    if (m_progress)
        m_progress(QStringLiteral("Reading"), input.FileSize(), input.FileSize());

    const QString finalPath = m_folder + ListFileName(m_list);
    // The new list is built under a scratch name in the same folder, so the rename stays within
    // one filesystem.
    const QString tempPath = scratch.Make(QStringLiteral("list"));
    CListFileWriter writer;
    QString error;
    if (!writer.Begin(tempPath, scratch.Make(QStringLiteral("names")), m_list, result.file, &error))
        return fail(error);

    quint64 written = 0;
    bool haveLast = false;
    quint64 lastHash = 0;
    std::string lastName;
    // Adds the entries in order, each host once; false when the writer fails.
    auto add = [&](quint64 hash, std::string_view name, const quint32 *values) -> bool {
        // Duplicates are adjacent in both orders and the earliest arrives first, so comparing with
        // the last written entry keeps each host's first figures. A skipped duplicate still counts
        // as success.
        if (haveLast && hash == lastHash && name == lastName)
            return true;
        haveLast = true;
        lastHash = hash;
        lastName.assign(name);
        return writer.Add(hash, name, values);
    };
    // `written` counts every entry offered to add, duplicates included, so progress runs up to
    // `entries`.
    auto writeProgress = [&] {
        if (m_progress && written % quint64(kProgressLines) == 0)
            m_progress(QStringLiteral("Writing"), qint64(written), qint64(entries));
    };

    // No run was spilled, so the whole list is in the chunk and is sorted and written straight
    // from memory.
    if (runs.isEmpty()) {
        if (m_progress)
            m_progress(QStringLiteral("Sorting"), 0, qint64(entries));
        chunk.Sort();
        bool writeFailed = false;
        const bool complete = chunk.ForEachSorted([&](const ChunkEntry &e, std::string_view name) {
            if (!add(e.hash, name, e.figures)) {
                writeFailed = true;
                return false;
            }
            ++written;
            writeProgress();
            // Returning false stops the walk; the cancel flag is polled only when `written`
            // reaches a multiple of kProgressLines.
            return written % quint64(kProgressLines) != 0 || !cancelled();
        });
        if (writeFailed)
            return fail(QStringLiteral("cannot write %1").arg(tempPath));
        if (!complete)
            return cancel();
        chunk.Clear();
    } else {
        // The remaining entries become the last run, so the merge reads runs only.
        if (!chunk.Empty() && !spill())
            return fail(
                QStringLiteral("cannot write scratch files in %1: %2").arg(m_folder, ErrnoText()));
        std::vector<std::unique_ptr<CRunReader>> readers;
        // Holds one head for each run that still has entries; the top is always the smallest
        // remaining entry across all runs.
        std::priority_queue<CRunReader *, std::vector<CRunReader *>, RunAfter> heads;
        for (int i = 0; i < runs.size(); ++i) {
            readers.push_back(std::make_unique<CRunReader>(i, figures));
            // A run that opens empty is left out; only a damaged one stops the import.
            if (readers.back()->Open(runs.at(i)))
                heads.push(readers.back().get());
            else if (readers.back()->Failed())
                return fail(QStringLiteral("cannot read the scratch file %1").arg(runs.at(i)));
        }
        while (!heads.empty()) {
            CRunReader *head = heads.top();
            heads.pop();
            if (!add(head->hash, head->name, head->figures))
                return fail(QStringLiteral("cannot write %1").arg(tempPath));
            ++written;
            writeProgress();
            if (written % quint64(kProgressLines) == 0 && cancelled())
                return cancel();
            // The reader goes back into the heap only after Next has loaded its following entry,
            // so it is reordered by its new head.
            if (head->Next())
                heads.push(head);
            else if (head->Failed())
                return fail(QStringLiteral("cannot read a scratch file in %1").arg(m_folder));
        }
    }

    result.imported = QDateTime::currentDateTimeUtc();
    if (!writer.Finish(skipped, result.imported, &error))
        return fail(error);
    // The last point at which a cancel still leaves the old list in place.
    if (cancelled())
        return cancel();
    // rename replaces the old list in one step, so the list's path names either the old file or
    // the complete new one.
    if (std::rename(
            QFile::encodeName(tempPath).constData(), QFile::encodeName(finalPath).constData())
        != 0)
        return fail(QStringLiteral("cannot replace %1: %2").arg(finalPath, ErrnoText()));
    SyncFolder(m_folder);
    result.ok = true;
    // Rows counts what the writer accepted after deduplication, while `entries` counted every data
    // line.
    result.rows = writer.Rows();
    result.skipped = skipped;
    return result;
}

} // namespace zv
