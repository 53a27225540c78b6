// The lookup control's bookkeeping for long queues: queueing with the equality rule (entries
// equal regardless of letter case are kept once) and ticking over a queue whose host must wait.

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace zv;

namespace {

constexpr int kLookups = 10000;

QString EntryUrl(int i)
{
    return QStringLiteral("http://127.0.0.1:1/search?q=keyword+%1&num=100").arg(i);
}

struct Fixture
{
    Fixture()
        : settings(dir.filePath(QStringLiteral("settings.ini")))
        , control(settings)
    {
        settings.SetText(section::Hosts, QStringLiteral("Google"), QStringLiteral("127.0.0.1:1"));
        settings.SetText(section::Hosts, QStringLiteral("Yahoo"), QStringLiteral("127.0.0.1:1"));
        settings.SetText(section::Hosts, QStringLiteral("Bing"), QStringLiteral("127.0.0.1:1"));
        control.SetDocument(&document);
    }
    QTemporaryDir dir;
    CSettingsStore settings;
    CKovitaDoc document;
    CLookupControl control;
};

// 10,000 distinct entries, then each again in capitals (all refused as equal).
void BM_QueueLookups(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state) {
        for (int i = 0; i < kLookups; ++i)
            fixture.control.QueueLookup(
                QStringLiteral("Google"), QStringLiteral("kw %1").arg(i), EntryUrl(i), false);
        for (int i = 0; i < kLookups; ++i)
            fixture.control.QueueLookup(QStringLiteral("GOOGLE"), QStringLiteral("KW %1").arg(i),
                EntryUrl(i).toUpper(), false);
        benchmark::DoNotOptimize(fixture.control.LookupQueue().size());
        fixture.control.StopAllLookups();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kLookups);
}
BENCHMARK(BM_QueueLookups)->Unit(benchmark::kMillisecond);

// Keyword lookups through the keyword table: 3,334 keywords in three engines.
void BM_LookupKeywords(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>();
        state.ResumeTiming();
        for (int i = 0; i < (kLookups + 2) / 3; ++i)
            fixture->control.LookupKeyword(
                QStringLiteral("keyword %1").arg(i), QStringLiteral("All"), false, false);
        benchmark::DoNotOptimize(fixture->control.LookupQueue().size());
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LookupKeywords)->Unit(benchmark::kMillisecond);

// 2,500 ticks over a queue of 10,000 entries whose host must wait: each tick tries four times
// and rotates the head to the end.
void BM_TickWaitingQueue(benchmark::State &state)
{
    Fixture fixture;
    fixture.settings.SetInt(QStringLiteral("127.0.0.1:1"), key::ConnectionMinWait, 3600);
    fixture.control.Pool().StampHost(QStringLiteral("127.0.0.1:1"));
    for (int i = 0; i < kLookups; ++i)
        fixture.control.QueueLookup(
            QStringLiteral("Google"), QStringLiteral("kw %1").arg(i), EntryUrl(i), false);
    for (auto _ : state) {
        for (int tick = 0; tick < kLookups / CLookupControl::kAdmissionsPerTick; ++tick)
            fixture.control.OnLookupTick();
        benchmark::DoNotOptimize(fixture.control.LookupQueue().first());
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_TickWaitingQueue)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
