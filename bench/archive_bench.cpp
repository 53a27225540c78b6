// Speed and memory of the table files.
//
// A project-shaped file: 1,000 rows, each with three texts of about 100,000 characters and a few
// numbers and dates (about 600 MB), loaded and saved, against reading the same file with read()
// (what `cat FILE > /dev/null` does, warm cache). The peak memory of a load is measured in a
// child process (this program with --load-peak FILE). A table of 1,000,000 small numeric cells
// is written and read in memory and through a file, in cells per second.
//
// Run by hand: zv_archive_bench [benchmark options]. The files live in a temporary folder under
// $TMPDIR and are deleted at the end. `zv_archive_bench --write-large FILE` writes the large file
// alone, `--load-peak FILE` loads one and prints the peak resident memory in KiB.

#include "data/ArchiveWriter.h"
#include "data/GenericTableData.h"
#include "data/LargePages.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace zv;

namespace {

// 1,000 large rows and 100,000 × 10 = 1,000,000 small cells, the sizes the summary lines report.
constexpr int kLargeRows = 1000;
constexpr int kTextChars = 100000;
constexpr int kSmallRows = 100000;
constexpr int kSmallColumns = 10;

// Empty until main points them into the temporary folder, which happens before any benchmark runs.
QString g_largePath;
QString g_largeCopyPath;
QString g_smallPath;

// Prefixes of the large table's column names, such as "Google Data" and "Google Lookup At".
const QString kEngines[3]
    = { QStringLiteral("Google"), QStringLiteral("Yahoo"), QStringLiteral("Bing") };

void FillLarge(CGenericTableData &table)
{
    // Ten texts of varying length, shared between cells, keep the generator itself small.
    std::vector<QString> texts;
    for (int i = 0; i < 10; ++i) {
        // Text i is 99,500 + 100 × i characters long, i.e. 99,500 to 100,400, and every character
        // is written, so the uninitialized allocation is never read.
        QString text(kTextChars - 500 + 100 * i, Qt::Uninitialized);
        for (qsizetype c = 0; c < text.size(); ++c)
            text[c] = QChar(char16_t(0x20 + (c * 7 + i) % 90));
        texts.push_back(text);
    }
    for (int row = 0; row < kLargeRows; ++row) {
        table.SetText(row, QStringLiteral("Keyword"), QStringLiteral("keyword %1").arg(row));
        for (int e = 0; e < 3; ++e) {
            // Using (row + e) % 10 gives the three engine columns of a row three different texts.
            table.SetText(
                row, kEngines[e] + QStringLiteral(" Data"), texts[(row + e) % texts.size()]);
            table.SetDateTime(
                row, kEngines[e] + QStringLiteral(" Lookup At"), 45000.0 + row / 1000.0);
        }
        table.SetShort(row, QStringLiteral("Strength"), static_cast<qint16>(row % 100));
        table.SetDouble(row, QStringLiteral("Raw Strength"), row * 1.5);
        table.SetByte(row, QStringLiteral("Google #"), static_cast<quint8>(row % 100));
    }
}

void FillSmall(CGenericTableData &table)
{
    // The columns must exist before the rows, because each cell is then set by column index 0 to
    // 9.
    for (int c = 0; c < kSmallColumns; ++c)
        table.AddColumn(QStringLiteral("C%1").arg(c));
    for (int row = 0; row < kSmallRows; ++row) {
        CGenericDataRow *cells = table.AddRow();
        // Columns 0 to 4 hold one of each numeric type and columns 5 to 9 hold Longs.
        cells->SetAt(0, CGenericData::Short(static_cast<qint16>(row)));
        cells->SetAt(1, CGenericData::Long(row));
        cells->SetAt(2, CGenericData::Double(row * 0.5));
        cells->SetAt(3, CGenericData::Byte(static_cast<quint8>(row)));
        cells->SetAt(4, CGenericData::DateTime(45000.0 + row));
        for (int c = 5; c < kSmallColumns; ++c)
            cells->SetAt(c, CGenericData::Long(row * c));
    }
}

// Reads the whole file with read() into a 128 KiB buffer, as cat does.
qint64 ReadLikeCat(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    // Returns -1 when the file cannot be opened; otherwise the byte count read before end of file
    // or the first read error.
    if (fd < 0)
        return -1;
    std::vector<char> buffer(128 * 1024);
    qint64 total = 0;
    for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;)
        total += got;
    ::close(fd);
    return total;
}

qint64 PeakRssKb()
{
    // Reports -1 if the status file cannot be read or has no VmHWM line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void BM_CatLargeFile(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadLikeCat(g_largePath));
    // Giving the file size as bytes processed reports a throughput that lines up with the load and
    // save figures.
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_largePath).size());
}

void BM_LoadLargeFile(benchmark::State &state)
{
    for (auto _ : state) {
        // A new table on each iteration means every load starts empty, and its destruction falls
        // inside the timed loop.
        CGenericTableData table;
        if (!table.LoadFromFile(g_largePath))
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_largePath).size());
}

void BM_SaveLargeFile(benchmark::State &state)
{
    CGenericTableData table;
    // Loaded once outside the loop; every iteration overwrites the same copy file.
    table.LoadFromFile(g_largePath);
    for (auto _ : state) {
        if (!table.SaveToFile(g_largeCopyPath))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(g_largePath).size());
}

void BM_SaveSmallCellsToMemory(benchmark::State &state)
{
    CGenericTableData table;
    FillSmall(table);
    for (auto _ : state)
        benchmark::DoNotOptimize(table.SaveToBytes());
    // Counting cells as items makes the reported rate cells per second.
    state.SetItemsProcessed(state.iterations() * kSmallRows * kSmallColumns);
}

void BM_LoadSmallCellsFromMemory(benchmark::State &state)
{
    CGenericTableData source;
    FillSmall(source);
    // The bytes come from one untimed save of a filled table.
    const QByteArray bytes = source.SaveToBytes();
    for (auto _ : state) {
        CGenericTableData table;
        table.LoadFromBytes(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kSmallRows * kSmallColumns);
}

void BM_SaveSmallCellsToFile(benchmark::State &state)
{
    CGenericTableData table;
    FillSmall(table);
    for (auto _ : state)
        table.SaveToFile(g_smallPath);
    state.SetItemsProcessed(state.iterations() * kSmallRows * kSmallColumns);
}

void BM_LoadSmallCellsFromFile(benchmark::State &state)
{
    for (auto _ : state) {
        CGenericTableData table;
        table.LoadFromFile(g_smallPath);
    }
    state.SetItemsProcessed(state.iterations() * kSmallRows * kSmallColumns);
}

// Fixed at three iterations, since each one passes over the whole large file.
BENCHMARK(BM_CatLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveLargeFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveSmallCellsToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSmallCellsFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSmallCellsToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSmallCellsFromFile)->Unit(benchmark::kMillisecond);

struct Seconds
{
    // Starting at 1e300 makes the first run's time always the new minimum.
    double wall = 1e300;
    double cpu = 1e300; // of this process, user and system
};

double ProcessCpuSeconds()
{
    timespec now {};
    // Process CPU time, so the work of every thread in this process is counted.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Best of `runs` wall and processor times; `work` returns after the part to be timed and may
// leave clean-up to the caller.
template<typename Work> Seconds Best(int runs, Work work)
{
    Seconds best;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = ProcessCpuSeconds();
        work();
        // Wall and CPU minima are kept separately, so they may come from different runs.
        best.cpu = std::min(best.cpu, ProcessCpuSeconds() - cpuStart);
        best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

void PrintLine(const char *what, Seconds time, Seconds reference)
{
    // Both ratios are against the reference; e.g. a 1.2 s load beside a 0.4 s read gives 3.00x.
    std::printf("  %-28s %7.3f s wall (%.2fx cat)  %7.3f s cpu (%.2fx cat)\n", what, time.wall,
        time.wall / reference.wall, time.cpu, time.cpu / reference.cpu);
}

void PrintSummary(const QString &program)
{
    const double fileMb = QFileInfo(g_largePath).size() / 1e6;
    const Seconds cat = Best(3, [] { ReadLikeCat(g_largePath); });
    std::unique_ptr<CGenericTableData> large;
    // Resetting the previous table first means two large tables never coexist in memory.
    const Seconds load = Best(3, [&] {
        large.reset();
        large = std::make_unique<CGenericTableData>();
        large->LoadFromFile(g_largePath);
    });
    // Saves the table left by the last load run.
    const Seconds save = Best(3, [&] { large->SaveToFile(g_largeCopyPath); });
    // Serializes through an archive writer into a plain truncated file, bypassing SaveToFile.
    const Seconds write = Best(3, [&] {
        QFile file(g_largeCopyPath);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        CArchiveWriter archive(&file);
        large->Serialize(archive);
        archive.Finish();
    });
    // The large table is freed before the summary goes on to the small-cell measurements.
    large.reset();

    QProcess child;
    child.start(program, { QStringLiteral("--load-peak"), g_largePath });
    child.waitForFinished(-1);
    // The child prints KiB, which is converted to decimal MB; e.g. 700,000 KiB gives 716.8 MB. A
    // failed child prints nothing, which gives 0.
    const double peakMb = child.readAllStandardOutput().trimmed().toLongLong() * 1024 / 1e6;

    CGenericTableData small;
    FillSmall(small);
    const double cells = double(kSmallRows) * kSmallColumns;
    QByteArray bytes;
    const Seconds saveSmall = Best(5, [&] { bytes = small.SaveToBytes(); });
    std::unique_ptr<CGenericTableData> read;
    const Seconds loadSmall = Best(5, [&] {
        // As with the large load, the previous table is dropped before the next one is made.
        read.reset();
        read = std::make_unique<CGenericTableData>();
        read->LoadFromBytes(bytes);
    });

    std::printf("\nSummary (best runs, warm cache)\n");
    std::printf("  large file                   %7.1f MB\n", fileMb);
    PrintLine("read like cat", cat, cat);
    PrintLine("load", load, cat);
    PrintLine("save (QSaveFile, fdatasync)", save, cat);
    PrintLine("write (QFile, no sync)", write, cat);
    std::printf(
        "  peak memory of a load        %7.1f MB (%.2fx the file)\n", peakMb, peakMb / fileMb);
    std::printf("  1,000,000 cells: save        %7.1f M cells/s wall  %7.1f M cells/s cpu\n",
        cells / saveSmall.wall / 1e6, cells / saveSmall.cpu / 1e6);
    std::printf("  1,000,000 cells: load        %7.1f M cells/s wall  %7.1f M cells/s cpu\n",
        cells / loadSmall.wall / 1e6, cells / loadSmall.cpu / 1e6);
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    // The load-average line already ends in a newline, so the format adds none.
    if (loadavg.open(QIODevice::ReadOnly))
        std::printf("  load average: %s", loadavg.readAll().constData());
}

} // namespace

int main(int argc, char **argv)
{
    // Runs before any mode is chosen, so the --load-peak child loads under the same setting as
    // this process.
    zv::UseLargePagesForLargeBlocks(argv);
    // The child modes are handled before benchmark::Initialize, so their arguments are never read
    // as benchmark flags.
    if (argc == 3 && qstrcmp(argv[1], "--load-peak") == 0) {
        CGenericTableData table;
        // On a failed load the child exits with 1 and prints nothing, which the summary shows as 0
        // MB.
        if (!table.LoadFromFile(QString::fromLocal8Bit(argv[2])))
            return 1;
        std::printf("%lld\n", static_cast<long long>(PeakRssKb()));
        return 0;
    }
    if (argc == 3 && qstrcmp(argv[1], "--write-large") == 0) {
        CGenericTableData table;
        FillLarge(table);
        return table.SaveToFile(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir dir;
    g_largePath = dir.filePath(QStringLiteral("large.bin"));
    g_largeCopyPath = dir.filePath(QStringLiteral("large-copy.bin"));
    g_smallPath = dir.filePath(QStringLiteral("small.bin"));
    {
        CGenericTableData large;
        FillLarge(large);
        CGenericTableData small;
        FillSmall(small);
        if (!large.SaveToFile(g_largePath) || !small.SaveToFile(g_smallPath)) {
            std::fprintf(stderr, "cannot write the files in %s\n", qPrintable(dir.path()));
            return 1;
        }
    }
    ReadLikeCat(g_largePath); // warm the cache

    benchmark::RunSpecifiedBenchmarks();
    // Passes this program's own path so the summary can start it again as the --load-peak child.
    PrintSummary(QCoreApplication::applicationFilePath());
    benchmark::Shutdown();
    return 0; // the temporary folder and its files go with `dir`
}
