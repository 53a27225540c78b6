// Switching to the "Compare Ranks" tab and selecting a row, with 100 results in each engine's
// list: the tab shows its three lists and the selection scrolls the other two and sets the
// caption icons. Runs offscreen (QT_QPA_PLATFORM=offscreen is set when nothing else is).

#include "app/KovitaDoc.h"
#include "settings/SettingsStore.h"
#include "ui/competition/SERankCmpView.h"
#include "ui/competition/SERankListCtrl.h"
#include "ui/resources/UiResources.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace zv;

namespace {

// Three engines' result lists of 100 URLs; every fifth host is listed by all three engines.
void FillResults(zv::CKovitaDoc &doc)
{
    zv::CSearchResultTableData &results = doc.SearchResults();
    for (int engine = 0; engine < 3; ++engine) {
        QStringList urls, titles, snippets;
        for (int i = 0; i < 100; ++i) {
            const QString host = i % 5 == 0
                ? QStringLiteral("www.shared%1.example.com").arg((i + engine * 5) % 100)
                : QStringLiteral("engine%1-site%2.example.org").arg(engine).arg(i);
            urls.append(QStringLiteral("http://%1/page/%2").arg(host).arg(i));
            titles.append(QStringLiteral("Result %1 of engine %2").arg(i).arg(engine));
            snippets.append(QStringLiteral("A snippet of result %1, long enough to wrap.").arg(i));
        }
        results.SetEngineResults(engine, urls, titles, snippets);
    }
}

void BM_SwitchToCompareRanksAndSelect(benchmark::State &state)
{
    QTemporaryDir dir;
    zv::InstallAppSettings(
        std::make_unique<zv::CSettingsStore>(dir.filePath(QStringLiteral("zv.ini"))));
    zv::CKovitaDoc doc;
    FillResults(doc);

    QTabWidget tabs;
    tabs.addTab(new QLabel(QStringLiteral("Competition")), QStringLiteral("Competition"));
    auto *view = new CSERankCmpView;
    tabs.addTab(view, QStringLiteral("Compare Ranks"));
    tabs.resize(1200, 700);
    tabs.show();
    view->SetDocument(&doc);
    QApplication::processEvents();

    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        tabs.setCurrentIndex(0);
        QApplication::processEvents();
        state.ResumeTiming();
        // Measured: the switch with its paint, then a selection with the scrolling it causes.
        tabs.setCurrentIndex(1);
        tabs.repaint();
        view->List(zv::kGoogle)->SelectRow(row);
        QApplication::processEvents();
        view->repaint();
        row = (row + 5) % 100;
    }
    benchmark::DoNotOptimize(view->Comparison().TopRow(zv::kYahoo));
    zv::InstallAppSettings(nullptr);
}
BENCHMARK(BM_SwitchToCompareRanksAndSelect)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ZvInitUiResources();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
