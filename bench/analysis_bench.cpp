// The competition tables of one keyword: RebuildCompetitionTables over three stored pages of 100
// results each (parsing, scoring, strengths, suggestions), with the suggestions computed and with
// them loaded from the cache; and SelectKeyword over keyword tables of growing size, which should
// stay linear. Goal: at most 2 ms per rebuild.

#include "../tests/analysis/SyntheticPages.h"

#include "analysis/CompetitionTables.h"
#include "analysis/KeywordSelection.h"
#include "analysis/Suggestions.h"
#include "data/SearchResultTableData.h"
#include "engines/GoogleReaders.h"
#include "engines/YahooBingReaders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace zv;
using zvtest::PageResult;

namespace {

// The keyword under which StorePages files the three pages and for which the rebuild benchmarks
// build their tables; BM_SelectKeyword uses keywords of its own.
const QString kKeyword = QStringLiteral("cheap hotel rooms");

// A static local built on the first call and shared by every later one; splitting on single spaces
// gives 37 words, which is the modulus Words works with.
const QStringList &Vocabulary()
{
    static const QStringList words = QStringLiteral(
        "hotel hotels cheap rooms book now best price deals city centre family luxury budget "
        "reviews guests stay online booking travel guide offers free wifi breakfast included "
        "airport shuttle downtown suites apartments discount last minute compare save weekend")
                                         .split(QLatin1Char(' '));
    return words;
}

QString Words(int seed, int count)
{
    const QStringList &words = Vocabulary();
    QStringList picked;
    // Picks are repeatable for a given seed, and words may repeat; e.g. seed 1, count 3 takes
    // indexes 7, 21 and 37 % 37 = 0, giving "price offers hotel".
    for (int i = 0; i < count; ++i)
        picked.append(words.at((seed * 7 + i * 13 + i * i) % words.size()));
    return picked.join(QLatin1Char(' '));
}

// 100 results: 40 hosts shared by the engines in shifted order, the rest of their own; titles of
// 6 words and snippets of 25 words.
QList<PageResult> EngineResults(int engine)
{
    QList<PageResult> results;
    for (int rank = 1; rank <= 100; ++rank) {
        // The shift of three per engine puts a host at different ranks on each engine; e.g. rank 1
        // is site1 on engine 0, site4 on engine 1 and site7 on engine 2.
        const int shared = (rank + engine * 3) % 40;
        // Ranks 1 to 60 fall on 40 host numbers, so 20 hosts appear twice per engine with
        // different pages; e.g. on engine 0 ranks 1 and 41 are both site1, with page1 and page2.
        const QString url = rank <= 60
            ? QStringLiteral("http://www.site%1.example.com/page%2.html").arg(shared).arg(rank % 3)
            : QStringLiteral("http://engine%1-rank%2.example.org/").arg(engine).arg(rank);
        // The title seed is rank + engine and the snippet seed is rank * 3 + engine, so the same
        // rank gets different texts on each engine.
        results.append({ url, Words(rank + engine, 6), Words(rank * 3 + engine, 25) });
    }
    return results;
}

// Files one generated page per engine under the keyword, built by the fixture generator for that
// engine from EngineResults 0, 1 and 2, so a rebuild has all three pages to read.
void StorePages(CSearchResultTableData &results, const QString &keyword)
{
    results.StoreEngineResult(
        keyword, QStringLiteral("Google"), zvtest::GooglePage(EngineResults(0)));
    results.StoreEngineResult(
        keyword, QStringLiteral("Yahoo"), zvtest::YahooPage(EngineResults(1)));
    results.StoreEngineResult(keyword, QStringLiteral("Bing"), zvtest::BingFeed(EngineResults(2)));
}

void BM_RebuildComputingSuggestions(benchmark::State &state)
{
    CSearchResultTableData results;
    StorePages(results, kKeyword);
    const int row = results.FindKeywordRow(kKeyword);
    for (auto _ : state) {
        // Emptying the cached suggestions before each rebuild forces them to be computed again;
        // without this step every iteration after the first would load them from the cache, which
        // BM_RebuildWithCachedSuggestions measures instead.
        results.SetText(row, CSearchResultTableData::SuggestionsColumn(), QString());
        RebuildCompetitionTables(results, kKeyword);
        benchmark::DoNotOptimize(results.UrlTable().GetRowCount());
    }
    // The counters give the table sizes after the last rebuild, so that runs of different builds
    // can be compared on the same output.
    state.counters["urls"] = results.UrlTable().GetRowCount();
    state.counters["sites"] = results.SiteTable().GetRowCount();
    state.counters["suggestions"] = results.SuggestionTable().GetRowCount();
}
BENCHMARK(BM_RebuildComputingSuggestions)->Unit(benchmark::kMicrosecond);

void BM_RebuildWithCachedSuggestions(benchmark::State &state)
{
    CSearchResultTableData results;
    StorePages(results, kKeyword);
    // The untimed first rebuild fills the suggestions cache, so each timed rebuild loads the
    // suggestions rather than computing them.
    RebuildCompetitionTables(results, kKeyword);
    for (auto _ : state) {
        RebuildCompetitionTables(results, kKeyword);
        benchmark::DoNotOptimize(results.UrlTable().GetRowCount());
    }
}
BENCHMARK(BM_RebuildWithCachedSuggestions)->Unit(benchmark::kMicrosecond);

// The parts of a rebuild: reading the three pages, scoring the lists, collecting the phrases and
// grouping them into suggestions.
void BM_PartParsePages(benchmark::State &state)
{
    // The pages are generated once, outside the loop, so only the reading is timed.
    const QString google = zvtest::GooglePage(EngineResults(0));
    const QString yahoo = zvtest::YahooPage(EngineResults(1));
    const QString bing = zvtest::BingFeed(EngineResults(2));
    for (auto _ : state) {
        // Fresh result lists on each iteration mean every parse starts from empty lists.
        SearchResults g, y, b;
        ParseGoogleResults(google, g);
        ParseYahooResults(yahoo, y);
        ParseBingResults(bing, b);
        benchmark::DoNotOptimize(g.Count() + y.Count() + b.Count());
    }
}
BENCHMARK(BM_PartParsePages)->Unit(benchmark::kMicrosecond);

// Sets each engine's result lists straight from EngineResults, without any page to read, for the
// benchmarks of the steps that follow reading.
void FillLists(CSearchResultTableData &results)
{
    for (int engine = 0; engine < kEngineCount; ++engine) {
        SearchResults parsed;
        for (const PageResult &r : EngineResults(engine))
            parsed.Append(r.url, r.title, r.snippet);
        results.SetEngineResults(engine, parsed.urls, parsed.titles, parsed.snippets);
    }
}

void BM_PartScore(benchmark::State &state)
{
    CSearchResultTableData results;
    FillLists(results);
    for (auto _ : state) {
        // The three score tables are emptied before each scoring so every iteration does the same
        // amount of work.
        results.UrlTable().Clear(false);
        results.SiteTable().Clear(false);
        results.TitleTable().Clear(false);
        ScoreEngineResults(results, false);
    }
}
BENCHMARK(BM_PartScore)->Unit(benchmark::kMicrosecond);

void BM_PartCollectPhrases(benchmark::State &state)
{
    CSearchResultTableData results;
    FillLists(results);
    for (auto _ : state) {
        // Clearing the phrases each time keeps them from piling up across iterations; only the
        // first 50 results of each engine are collected.
        results.ClearPhrases();
        for (int engine = 0; engine < kEngineCount; ++engine) {
            for (int i = 0; i < 50; ++i)
                CollectPhrases(results.Phrases(), results.ResultTitles(engine).at(i),
                    results.ResultSnippets(engine).at(i));
        }
    }
    // Adds up the sizes of phrase collections 0 to 3 as they stand after the last iteration.
    state.counters["phrases"] = double(results.Phrases()[0].size() + results.Phrases()[1].size()
        + results.Phrases()[2].size() + results.Phrases()[3].size());
}
BENCHMARK(BM_PartCollectPhrases)->Unit(benchmark::kMicrosecond);

void BM_PartBuildSuggestions(benchmark::State &state)
{
    CSearchResultTableData results;
    FillLists(results);
    // Row 0 gets the keyword, and the phrases are collected once before the loop; only the
    // building of the suggestions is timed.
    results.SetText(0, CSearchResultTableData::KeywordColumn(), kKeyword);
    for (int engine = 0; engine < kEngineCount; ++engine) {
        for (int i = 0; i < 50; ++i)
            CollectPhrases(results.Phrases(), results.ResultTitles(engine).at(i),
                results.ResultSnippets(engine).at(i));
    }
    for (auto _ : state) {
        results.SuggestionTable().Clear(false);
        BuildSuggestions(results, QStringLiteral("hotel"));
    }
}
BENCHMARK(BM_PartBuildSuggestions)->Unit(benchmark::kMicrosecond);

// Two keywords at the end of a table of N rows selected in turn; the selected one has its three
// pages, so each selection also rebuilds its tables (with cached suggestions).
void BM_SelectKeyword(benchmark::State &state)
{
    CSearchResultTableData results;
    // The benchmark's argument gives the table size N, which must be at least 2 for `before` to be
    // a real row; e.g. with 1000 rows the two keywords are rows 998 and 999.
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        results.SetText(
            i, CSearchResultTableData::KeywordColumn(), QStringLiteral("keyword %1").arg(i));
    const QString last = QStringLiteral("keyword %1").arg(count - 1);
    const QString before = QStringLiteral("keyword %1").arg(count - 2);
    StorePages(results, last);
    // The untimed first selection of the keyword with pages fills its suggestions cache.
    SelectKeyword(results, last);
    bool toggle = false;
    for (auto _ : state) {
        // With toggle starting false, the first call selects `before` and the next one `last`, so
        // every call changes the selection.
        SelectKeyword(results, toggle ? last : before);
        toggle = !toggle;
    }
    // Together with Complexity(oN) this lets the library fit the times of the four sizes to a
    // linear curve.
    state.SetComplexityN(count);
}
BENCHMARK(BM_SelectKeyword)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    // The application object lives across the whole run, around every benchmark.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
