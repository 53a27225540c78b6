// The page analyzer on a page of about 1 MB made of the real result pages (read in place),
// beside lynx -dump and html2text on the same page as a file.

#include "engines/StoredPage.h"
#include "page/PageConverter.h"
#include "page/TextUtils.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A target in UTF-16 units; BigPage stops at the first file that reaches it, so the page can come
// out somewhat larger.
constexpr qsizetype kPageChars = 1024 * 1024;

// The shared fixtures lie beside the checkout: <checkout>/../shared/fixtures/real, unless
// ZV_SHARED_FIXTURES names their folder (for a checkout elsewhere).
QString SharedFixtureFolder()
{
    const QString overridden = qEnvironmentVariable("ZV_SHARED_FIXTURES");
    if (!overridden.isEmpty())
        return overridden;
    // Resolved from the source file's folder as it was at compile time, e.g.
    // bench/../../shared/fixtures/real.
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath()
        + QStringLiteral("/../../shared/fixtures/real");
}

// About 1 MB of real pages, one after the other; empty when the fixtures are absent.
const QString &BigPage()
{
    // Built once, on first use: the folder's .html files in name order are cycled until the target
    // is reached; a folder with no .html files yields an empty page, and a file that fails to read
    // is skipped.
    static const QString page = [] {
        const QDir folder(SharedFixtureFolder());
        const QStringList names
            = folder.entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name);
        QString text;
        while (!names.isEmpty() && text.size() < kPageChars) {
            for (const QString &name : names) {
                QString html;
                QString error;
                if (zv::ReadStoredPage(folder.filePath(name), &html, &error))
                    text += html;
                if (text.size() >= kPageChars)
                    break;
            }
        }
        return text;
    }();
    return page;
}

// The same page as a UTF-8 file for the outside programs.
const QString &BigPageFile()
{
    // The static folder keeps the file until exit; if the file cannot be opened, the path of a
    // file that does not exist is still returned.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("page.html"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(BigPage().toUtf8());
        return file;
    }();
    return path;
}

bool NeedPage(benchmark::State &state)
{
    if (BigPage().isEmpty()) {
        state.SkipWithError("shared fixture folder is not present");
        return false;
    }
    return true;
}

void BM_HtmlToText(benchmark::State &state)
{
    if (!NeedPage(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::HtmlToText(BigPage()));
    // Twice the length, because a QString holds two bytes per UTF-16 unit.
    state.SetBytesProcessed(state.iterations() * BigPage().size() * 2);
}
BENCHMARK(BM_HtmlToText)->Unit(benchmark::kMillisecond);

void BM_ConvertPage(benchmark::State &state)
{
    if (!NeedPage(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::ConvertPage(BigPage()));
    state.SetBytesProcessed(state.iterations() * BigPage().size() * 2);
}
BENCHMARK(BM_ConvertPage)->Unit(benchmark::kMillisecond);

void RunProgram(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    if (!NeedPage(state))
        return;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        state.SkipWithError("program is not installed");
        return;
    }
    const QString file = BigPageFile();
    for (auto _ : state) {
        QProcess process;
        process.start(path, arguments + QStringList { file });
        // Waits with no time limit; the exit code is not checked, so only the run time counts.
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}

void BM_LynxDump(benchmark::State &state)
{
    RunProgram(state, QStringLiteral("lynx"),
        { QStringLiteral("-dump"), QStringLiteral("-force_html"), QStringLiteral("-nolist"),
            QStringLiteral("-display_charset=utf-8") });
}
// Real time, because the child's work does not count toward this process's CPU time.
BENCHMARK(BM_LynxDump)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Html2Text(benchmark::State &state)
{
    RunProgram(state, QStringLiteral("html2text"), { QStringLiteral("-utf8") });
}
BENCHMARK(BM_Html2Text)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
