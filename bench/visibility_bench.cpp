// The visibility store against its goals: importing a generated web-graph file (10 million rows
// by default, ZV_BENCH_ROWS to change) compared with `gzip -dc FILE | wc -l` in the same run, the
// peak memory of the import, the time of one lookup and the store's size on disk. Prints the
// figures that bench/README.md records.

#include "visibility/ListImporter.h"
#include "visibility/VisibilityStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/resource.h>

using namespace zv;

namespace {

// For example, i = 7 picks tlds[7 % 5] = "net" and gives "net.site7".
std::string Name(quint64 i)
{
    // Reversed names as the web graph writes them: "com.site123", "org.example.news77".
    static const char *const tlds[] = { "com", "org", "net", "de", "uk" };
    return std::string(tlds[i % 5]) + ".site" + std::to_string(i);
}

long PeakKilobytes()
{
    // ru_maxrss is the peak resident size of the whole process and only grows; it is in kilobytes
    // on Linux.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // ZV_BENCH_ROWS is read as a decimal count when set; otherwise 10 million rows are written.
    const quint64 rows = std::getenv("ZV_BENCH_ROWS")
        ? std::strtoull(std::getenv("ZV_BENCH_ROWS"), nullptr, 10)
        : 10'000'000ull;
    // QTemporaryDir removes the folder with the source file and the store when main returns.
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("domain-ranks.txt.gz"));
    // "wb6" writes gzip at compression level 6.
    gzFile out = gzopen(source.toLocal8Bit().constData(), "wb6");
    gzputs(out, "#harmonicc_pos\t#harmonicc_val\t#pr_pos\t#pr_val\t#host_rev\t#n_hosts\n");
    // The fixed seed makes every run write the same file. pr_pos is random in 1..rows and n_hosts
    // cycles through 1..50.
    std::mt19937_64 random(7);
    for (quint64 i = 1; i <= rows; ++i) {
        const std::string line = std::to_string(i) + "\t1.5E7\t"
            + std::to_string(random() % rows + 1) + "\t0.0001\t" + Name(i) + "\t"
            + std::to_string(i % 50 + 1) + "\n";
        gzwrite(out, line.data(), unsigned(line.size()));
    }
    gzclose(out);
    // This is read after the file is written, so the figure printed later shows how far the import
    // raised the peak.
    const long memoryBeforeImport = PeakKilobytes();

    QElapsedTimer timer;
    timer.start();
    // wc's count is thrown away, so only decompressing and counting the lines is timed. The path
    // is put in single quotes for the shell.
    const std::string command = "gzip -dc '" + source.toStdString() + "' | wc -l > /dev/null";
    // A failed gzip run is reported, but the benchmark goes on.
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "gzip -dc failed\n");
    const qint64 gzipMs = timer.elapsed();

    timer.restart();
    const QString folder = dir.filePath(QStringLiteral("visibility"));
    const ListImportResult result = CListImporter(folder, VisibilityList::WebGraph).Import(source);
    const qint64 importMs = timer.elapsed();
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 1;
    }

    timer.restart();
    // The open time covers both the construction and Refresh.
    CVisibilityStore store(folder);
    store.Refresh();
    const qint64 openNs = timer.nsecsElapsed();
    const CListFile *list = store.List(VisibilityList::WebGraph);
    constexpr int kLookups = 1'000'000;
    // A second seed picks hosts independently of the ones written. Every pick lies in 1..rows, so
    // each picked name exists in the file.
    std::mt19937_64 pick(11);
    int found = 0;
    ListFigures figures;
    timer.restart();
    for (int i = 0; i < kLookups; ++i) {
        std::string host = Name(pick() % rows + 1);
        // Turned round as the store keeps it: "site123.com".
        const std::size_t dot = host.find(".site");
        // For example, "net.site7" has dot = 3 and becomes "site7" + "." + "net" = "site7.net".
        host = host.substr(dot + 1) + "." + host.substr(0, dot);
        found += list->Find(host, figures) ? 1 : 0;
    }
    // This is the mean time per lookup, including building each name.
    const double lookupNs = double(timer.nsecsElapsed()) / kLookups;

    std::printf("rows %llu, source %.1f MB (gzip)\n", static_cast<unsigned long long>(rows),
        double(QFileInfo(source).size()) / 1e6);
    std::printf("gzip -dc | wc -l: %.2f s\n", double(gzipMs) / 1000);
    std::printf("import: %.2f s (%.2fx), %llu rows stored\n", double(importMs) / 1000,
        double(importMs) / double(std::max<qint64>(gzipMs, 1)),
        static_cast<unsigned long long>(result.rows));
    std::printf("peak memory: %.0f MB before the import, %.0f MB after\n",
        double(memoryBeforeImport) / 1024, double(PeakKilobytes()) / 1024);
    std::printf("open: %.1f us; lookup: %.2f us each (%d of %d found, names built included)\n",
        double(openNs) / 1000, lookupNs / 1000, found, kLookups);
    std::printf("store: %.1f MB on disk\n",
        double(QFileInfo(store.ListPath(VisibilityList::WebGraph)).size()) / 1e6);
    // The exit status is 0 only when every one of the lookups found its host.
    return found == kLookups ? 0 : 1;
}
