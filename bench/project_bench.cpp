// Saving and opening a project of 1,000 keywords with three stored pages each (about 600 MB
// of data files), beside copying the same files with cp.
//
// The project is generated into a temporary data store when the program starts and removed
// when it ends. BM_CpProjectFiles copies the project file and both data files into another
// folder; BM_CpProjectFilesAndSync does the same and then flushes them to the disk, as a save
// does before it moves its files into place.

#include "app/KovitaDoc.h"
#include "data/EngineNames.h"
#include "data/LargePages.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/DocumentFiles.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <memory>

using namespace zv;

namespace {

constexpr int kKeywords = 1000;
constexpr int kPageChars = 100000; // 200 KB of UTF-16 per page

// Owns everything the benchmarks share for the whole run. Members are destroyed in reverse order:
// the document first, then the settings store it was given, and the temporary folder last.
struct BenchProject
{
    QTemporaryDir dir;
    std::unique_ptr<CSettingsStore> settings;
    std::unique_ptr<CKovitaDoc> doc;
    QString path;
    // The size of the project file and its two data files, measured once after the first save.
    // SetBytes turns it into throughput.
    qint64 bytes = 0;
};

// Set by CreateProject before any benchmark runs. Every benchmark dereferences it without a check.
BenchProject *g_project = nullptr;

// A page-like text: markup and words, different for every keyword and engine.
QString MakePage(int keyword, int engine)
{
    // Built once and shared by every page. It repeats the numbered result markup until it holds at
    // least 4,000 characters.
    static const QString block = [] {
        QString text;
        for (int i = 0; text.size() < 4000; ++i) {
            text += QStringLiteral("<div class=\"g\"><h3 class=\"r\"><a href=\"http://www.site%1."
                                   "example/path/page.html\">Result title number %1 – blue shoes"
                                   "</a></h3><span class=\"st\">A snippet with some words about "
                                   "the keyword, déjà vu and more.</span></div>\n")
                        .arg(i);
        }
        return text;
    }();
    // Only this header differs between pages. The engine argument does nothing else, which is why
    // the site pages can pass 9.
    QString page = QStringLiteral("<!-- keyword %1 engine %2 -->").arg(keyword).arg(engine);
    page.reserve(kPageChars);
    // Adds whole blocks while they fit, then pads with spaces to exactly kPageChars. For example,
    // with a 30-character header and a 4,100-character block, 24 blocks fit (98,430 characters)
    // and 1,570 spaces follow.
    while (page.size() + block.size() <= kPageChars)
        page += block;
    page += QString(kPageChars - page.size(), QLatin1Char(' '));
    return page;
}

qint64 ProjectBytes(const QString &path)
{
    // The data files are looked up in the project file's own folder, under the names the store
    // functions give.
    const QString folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    return QFileInfo(path).size() + QFileInfo(folder + SearchResultsFileName()).size()
        + QFileInfo(folder + SitePopFileName()).size();
}

void CreateProject()
{
    g_project = new BenchProject;
    // Puts the settings file and the data directory inside the temporary folder before the
    // document is given the store and creates the project.
    g_project->settings
        = std::make_unique<CSettingsStore>(g_project->dir.filePath(QStringLiteral("settings.ini")));
    g_project->settings->SetText(
        section::Settings, key::DataDirectory, g_project->dir.filePath(QStringLiteral("store")));
    g_project->doc = std::make_unique<CKovitaDoc>();
    CKovitaDoc &doc = *g_project->doc;
    doc.SetSettingsStore(g_project->settings.get());
    if (!doc.NewProject(QStringLiteral("Bench")))
        qFatal("cannot create the project: %s", qPrintable(doc.LastError()));
    for (int k = 0; k < kKeywords; ++k) {
        const QString keyword = QStringLiteral("keyword phrase %1").arg(k);
        for (int engine = 0; engine < kEngineCount; ++engine)
            doc.SearchResults().StoreEngineResult(keyword, EngineName(engine), MakePage(k, engine));
    }
    for (int s = 0; s < 50; ++s) {
        const QString url = QStringLiteral("http://www.site%1.example/").arg(s);
        doc.SiteTable().StorePage(url, MakePage(s, 9), QStringLiteral("HTTP/1.1 200 OK"));
        doc.SiteTable().StoreAlexa(url, 1000 + s, 10 * s);
    }
    doc.SearchResults().SetCurrentKey(QStringLiteral("keyword phrase 0"));
    // A failed create or save ends the whole program, since every benchmark needs the saved files.
    if (!doc.DoFileSave())
        qFatal("cannot save the project: %s", qPrintable(doc.LastError()));
    g_project->path = doc.GetPathName();
    // Measured only after the save, so it counts the files as written.
    g_project->bytes = ProjectBytes(g_project->path);
}

void SetBytes(benchmark::State &state)
{
    // Each iteration counts as handling the whole project's bytes. The MB counter reports that
    // size once.
    state.SetBytesProcessed(state.iterations() * g_project->bytes);
    state.counters["MB"] = double(g_project->bytes) / 1e6;
}

void BM_SaveProject(benchmark::State &state)
{
    CKovitaDoc &doc = *g_project->doc;
    for (auto _ : state) {
        // Saves over the same path each time, so every iteration writes the full project again.
        if (!doc.OnSaveDocument(g_project->path))
            state.SkipWithError("save failed");
    }
    SetBytes(state);
}

void BM_OpenProject(benchmark::State &state)
{
    for (auto _ : state) {
        // A fresh document each iteration, so every open reads from the files. A wrong row count
        // is reported as a failure.
        CKovitaDoc doc;
        doc.SetSettingsStore(g_project->settings.get());
        if (!doc.OnOpenDocument(g_project->path) || doc.SearchResults().GetRowCount() != kKeywords)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc.SearchResults().GetRowCount());
        state.PauseTiming(); // freeing the tables is not part of opening
        doc.ResetData();
        state.ResumeTiming();
    }
    SetBytes(state);
}

QStringList ProjectFiles()
{
    const QString folder = QFileInfo(g_project->path).absolutePath() + QLatin1Char('/');
    return { g_project->path, folder + SearchResultsFileName(), folder + SitePopFileName() };
}

void RunCp(benchmark::State &state, bool sync)
{
    // Each run overwrites the previous copies in the same folder. mkpath succeeds if the folder
    // already exists.
    const QString target = g_project->dir.filePath(QStringLiteral("copy"));
    QDir().mkpath(target);
    const QStringList files = ProjectFiles();
    QStringList copies;
    for (const QString &file : files)
        copies.append(target + QLatin1Char('/') + QFileInfo(file).fileName());
    for (auto _ : state) {
        // The target is the last argument, so cp keeps each file name. The copies list names the
        // same files for sync.
        if (QProcess::execute(QStringLiteral("cp"), files + QStringList { target }) != 0)
            state.SkipWithError("cp failed");
        // With -d, sync flushes just the data of the three copies.
        if (sync
            && QProcess::execute(
                   QStringLiteral("sync"), QStringList { QStringLiteral("-d") } + copies)
                != 0)
            state.SkipWithError("sync failed");
    }
    SetBytes(state);
}

void BM_CpProjectFiles(benchmark::State &state)
{
    RunCp(state, false);
}

void BM_CpProjectFilesAndSync(benchmark::State &state)
{
    RunCp(state, true);
}

// Registration order is run order, so open reads the files as the last save left them. Real time
// is used because disk waits and child processes are not this process's CPU time.
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CpProjectFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CpProjectFilesAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Runs with argv before the application object exists.
    zv::UseLargePagesForLargeBlocks(argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Generated after the arguments are parsed, before the first benchmark.
    CreateProject();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_project; // removes the generated data store
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so 2,097,152 prints as 2048 MB.
    fprintf(stderr, "peak resident memory: %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
