// Start-up of the main window beside a bare QMainWindow: the window built and shown, then with
// a project of 1,000 keywords opened (as the auto-load opens it), and the project's load alone;
// in-process, and as whole processes (this program started again in a child mode that starts
// the main window as the program does and ends once it is shown, beside zv_bare_window). The
// program links no browser engine (the page preview is a plug-in), and neither does this one.
// Runs offscreen.

#include "app/CommandLineInfo.h"
#include "app/KovitaDoc.h"
#include "app/StartupRules.h"
#include "data/LargePages.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "ui/app/MainFrame.h"
#include "ui/resources/UiResources.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

using namespace zv;

namespace {

constexpr int kKeywords = 1000;

// A small Google-like page of ten results for a keyword.
QString ResultPage(int keyword)
{
    QString page = QStringLiteral("<html><body><div id=\"ires\">");
    for (int rank = 0; rank < 10; ++rank)
        page += QStringLiteral("<h3 class=\"r\"><a href=\"http://site%1.example/k%2\">Title %1 of "
                               "keyword %2</a></h3><div class=\"s\"><span class=\"st\">snippet "
                               "text</span></div>")
                    .arg((keyword * 7 + rank) % 300)
                    .arg(keyword);
    return page + QStringLiteral("</div></body></html>");
}

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<CSettingsStore> settings;
    QString projectPath;

    Fixture()
    {
        settings = std::make_unique<CSettingsStore>(dir.filePath(QStringLiteral("zv.ini")));
        settings->SetText(
            section::Settings, key::DataDirectory, dir.filePath(QStringLiteral("store")));
        settings->SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
        CKovitaDoc document;
        document.SetSettingsStore(settings.get());
        document.NewProject(QStringLiteral("Thousand"));
        for (int k = 0; k < kKeywords; ++k) {
            const QString keyword = QStringLiteral("keyword %1").arg(k);
            document.SearchResults().FindOrAddKeywordRow(keyword);
            document.StoreKeywordResult(keyword, QStringLiteral("Google"), ResultPage(k));
        }
        document.SelectKeyword(QStringLiteral("keyword 0"));
        document.DoFileSave();
        projectPath = document.GetPathName();
    }
};

Fixture &TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void ShowAndPaint(QWidget &window)
{
    window.show();
    QApplication::processEvents();
    window.repaint();
}

void BM_BareMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Untitled - ZENTRAVOX"));
        window.setCentralWidget(new QLabel(QStringLiteral("ZENTRAVOX")));
        window.resize(1280, 800);
        ShowAndPaint(window);
    }
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond);

void BM_MainFrameEmpty(benchmark::State &state)
{
    Fixture &fixture = TheFixture();
    for (auto _ : state) {
        CMainFrame frame(*fixture.settings);
        frame.restoreLayout(false, false);
        ShowAndPaint(frame);
    }
}
BENCHMARK(BM_MainFrameEmpty)->Unit(benchmark::kMillisecond);

void BM_MainFrameWithProject(benchmark::State &state)
{
    Fixture &fixture = TheFixture();
    for (auto _ : state) {
        CMainFrame frame(*fixture.settings);
        frame.restoreLayout(false, false);
        ShowAndPaint(frame);
        frame.openProjectFile(fixture.projectPath);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MainFrameWithProject)->Unit(benchmark::kMillisecond);

void BM_OpenProjectOnly(benchmark::State &state)
{
    Fixture &fixture = TheFixture();
    for (auto _ : state) {
        CKovitaDoc document;
        document.SetSettingsStore(fixture.settings.get());
        document.OnOpenDocument(fixture.projectPath);
    }
}
BENCHMARK(BM_OpenProjectOnly)->Unit(benchmark::kMillisecond);

// Whole processes: a bare QMainWindow program, and the main window's start-up with the
// project reopened by the auto-load.
void RunChild(benchmark::State &state, const QString &program, const QStringList &args)
{
    for (auto _ : state) {
        QProcess process;
        process.start(program, args);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("child failed");
            return;
        }
    }
}

void BM_ProcessBareMainWindow(benchmark::State &state)
{
    RunChild(state, QCoreApplication::applicationDirPath() + QStringLiteral("/zv_bare_window"), {});
}
BENCHMARK(BM_ProcessBareMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 1: the child starts itself once more with the allocator on huge pages, as the
// program does; 0: without (ZV_NO_LARGE_PAGES=1).
void BM_ProcessMainFrameAutoLoad(benchmark::State &state)
{
    Fixture &fixture = TheFixture();
    fixture.settings->SetText(
        section::RecentFileList, QStringLiteral("File1"), fixture.projectPath);
    fixture.settings->Sync();
    qputenv("ZV_NO_LARGE_PAGES", state.range(0) ? "0" : "1");
    RunChild(state, QCoreApplication::applicationFilePath(),
        { QStringLiteral("--child-frame"), fixture.settings->FilePath() });
    qunsetenv("ZV_NO_LARGE_PAGES");
}
BENCHMARK(BM_ProcessMainFrameAutoLoad)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The child: the start-up steps of the program up to the shown window with the last project.
int RunFrameChild(const QString &settingsPath)
{
    ZvInitUiResources();
    CSettingsStore settings(settingsPath);
    CTsCommandLineInfo commandLine;
    CMainFrame frame(settings);
    frame.restoreLayout(false, false);
    ShowAndPaint(frame);
    const QString last = AutoLoadPath(settings, commandLine);
    if (last.isEmpty() || !frame.openProjectFile(last))
        return 1;
    QApplication::processEvents();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const bool child = argc == 3 && QByteArray(argv[1]) == "--child-frame";
    // The child starts as the program does (main.cpp of zentravox).
    if (child)
        zv::UseLargePagesForLargeBlocks(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (child)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (child)
        return RunFrameChild(QString::fromLocal8Bit(argv[2]));
    ZvInitUiResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
