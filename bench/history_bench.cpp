// Rank history in the project's SQLite file: appending one lookup of 100 results, reading one
// keyword's year for the chart and the list, and the file's bytes per result row, on generated
// lookups (daily lookups of ZV_HISTORY_KEYWORDS keywords, default 20, on three engines at depth
// 100 for a year).

#include "history/HistoryStore.h"
#include "history/RankHistory.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <random>

using namespace zv;

namespace {

constexpr int kDepth = 100;
constexpr int kDays = 365;
constexpr int kEngines = 3;

int KeywordCount()
{
    const int count = qEnvironmentVariableIntValue("ZV_HISTORY_KEYWORDS");
    return count > 0 ? count : 20;
}

// A keyword's results on a day: mostly the same URLs as the day before, a few new ones.
LookupRecord Generated(int keyword, int engine, int day, std::mt19937 &random)
{
    LookupRecord record;
    record.uid = QStringLiteral("%1-%2-%3").arg(keyword).arg(engine).arg(day);
    record.time = QDateTime(QDate(2025, 1, 1).addDays(day), QTime(6, 0), Qt::UTC);
    record.engine = engine;
    record.keyword = QStringLiteral("generated keyword %1").arg(keyword);
    record.region = QStringLiteral("us:United States");
    record.status = QStringLiteral("results");
    record.depth = kDepth;
    std::uniform_int_distribution<int> pool(0, 140); // 100 shown of about 140 a keyword sees
    for (int rank = 0; rank < kDepth; ++rank) {
        const int site = pool(random) + (day / 30) * 5; // a slow drift over the year
        record.urls.append(
            QStringLiteral("https://www.site%1-%2.example.com/page/%3/about-the-keyword")
                .arg(keyword)
                .arg(site)
                .arg(site % 7));
        record.titles.append(QStringLiteral("Site %1 of keyword %2: a title of usual length")
                                 .arg(site)
                                 .arg(keyword));
    }
    return record;
}

struct Year
{
    QTemporaryDir dir;
    std::unique_ptr<CHistoryStore> store;
    qint64 resultRows = 0;
};

Year &GeneratedYear()
{
    static Year year = [] {
        Year made;
        QString error;
        made.store = CHistoryStore::OpenSqlite(
            made.dir.filePath(QStringLiteral("history.sqlite")), &error);
        std::mt19937 random(7);
        for (int day = 0; day < kDays; ++day) {
            for (int keyword = 0; keyword < KeywordCount(); ++keyword) {
                for (int engine = 0; engine < kEngines; ++engine) {
                    made.store->Append(Generated(keyword, engine, day, random));
                    made.resultRows += kDepth;
                }
            }
        }
        return made;
    }();
    return year;
}

void BM_AppendLookupOf100Results(benchmark::State &state)
{
    Year &year = GeneratedYear();
    std::mt19937 random(11);
    int day = kDays;
    for (auto _ : state) {
        LookupRecord record = Generated(0, 0, day++, random);
        state.PauseTiming();
        record.uid += QStringLiteral("-append");
        state.ResumeTiming();
        year.store->Append(record);
    }
}
BENCHMARK(BM_AppendLookupOf100Results)->Unit(benchmark::kMicrosecond);

// The read alone: the keyword's lookups with their URLs, no site matching.
void BM_OneKeywordsYearRead(benchmark::State &state)
{
    Year &year = GeneratedYear();
    HistoryFilter filter;
    filter.keyword = QStringLiteral("generated keyword 3");
    for (auto _ : state) {
        std::vector<LookupRecord> lookups;
        year.store->Read(filter, lookups);
        benchmark::DoNotOptimize(lookups.size());
    }
}
BENCHMARK(BM_OneKeywordsYearRead)->Unit(benchmark::kMillisecond);

void BM_OneKeywordsYearForChartAndList(benchmark::State &state)
{
    Year &year = GeneratedYear();
    HistoryFilter filter;
    filter.keyword = QStringLiteral("generated keyword 3");
    const QStringList sites { QStringLiteral("site3-10.example.com"),
        QStringLiteral("site3-40.example.com") };
    size_t rows = 0;
    for (auto _ : state) {
        std::vector<LookupRecord> lookups;
        year.store->Read(filter, lookups);
        const auto trends = RankTrends(SiteRanks(lookups, sites));
        rows = trends.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["lookups"] = double(rows) / double(sites.size());
    const QString path = year.dir.filePath(QStringLiteral("history.sqlite"));
    year.store->Database().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    state.counters["bytes_per_result_row"]
        = double(QFileInfo(path).size()) / double(year.resultRows);
    state.counters["result_rows"] = double(year.resultRows);
}
BENCHMARK(BM_OneKeywordsYearForChartAndList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
