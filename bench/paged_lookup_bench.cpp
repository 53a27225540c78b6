// Reading the ten pages of a paged lookup alone, and reading them with the merging a lookup
// does on top (each URL and ad once, the merged page written for the store).

#include "app/PagedLookup.h"
#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

using namespace zv;

namespace {

constexpr int kPages = 10;
// Markup around the results, as today's pages carry (scripts, styles, boxes): about 400,000
// characters (800 KB as UTF-16) a page, the size of a result page of today.
constexpr int kFillerBlocks = 4000;

// A page of today's Google layout: ten results after the page's other markup, an ad that
// every page repeats and one of its own.
QString TodaysGooglePage(int page)
{
    QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"
                                  "<div id=\"result-stats\">About 1,230,000 results</div>");
    for (int i = 0; i < kFillerBlocks; ++i) {
        html += QStringLiteral("<div class=\"box%1\"><span>filler text of the page's other "
                               "parts</span><script>var x%1 = %1;</script></div>")
                    .arg(i);
    }
    for (int ad : { 0, page + 1 }) {
        html += QStringLiteral("<div data-text-ad=\"1\"><a href=\"https://shop%1.example/"
                               "landing\"><div role=\"heading\">Shop %1 sale</div></a><cite>"
                               "shop%1.example</cite><div>Red shoes of shop %1, delivered "
                               "tomorrow.</div></div>")
                    .arg(ad);
    }
    for (int rank = page * 10 + 1; rank <= page * 10 + 10; ++rank) {
        html += QStringLiteral("<div class=\"g\"><a href=\"https://r%1.example/page\"><h3 "
                               "class=\"LC20lb\">Result %1 about red shoes</h3></a><div "
                               "class=\"VwiC3b\">Snippet %1 of a result about red shoes and "
                               "where to buy them.</div></div>")
                    .arg(rank);
    }
    return html + QStringLiteral("</body></html>");
}

const QStringList &Pages()
{
    static const QStringList pages = [] {
        QStringList list;
        for (int page = 0; page < kPages; ++page)
            list.append(TodaysGooglePage(page));
        return list;
    }();
    return pages;
}

// What the lookup reads of each page: its results and status, its ads, and (of the first) the
// stated count.
void BM_ReadTenPages(benchmark::State &state)
{
    const QStringList &pages = Pages();
    for (auto _ : state) {
        qsizetype count = 0;
        for (int page = 0; page < kPages; ++page) {
            count += ReadResultPage(kGoogle, pages.at(page)).results.Count();
            AdResults ads;
            ReadResultPageAds(pages.at(page), ads);
            count += ads.Count();
            if (page == 0)
                count += ReadStatedResultCount(kGoogle, pages.at(page));
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_ReadTenPages)->Unit(benchmark::kMillisecond);

// The same pages through a paged lookup: read, merged, stop rules, the merged page written.
void BM_ReadAndMergeTenPages(benchmark::State &state)
{
    const QStringList &pages = Pages();
    for (auto _ : state) {
        CPagedLookup lookup(QStringLiteral("red shoes"), kGoogle, 100);
        for (int page = 0; page < kPages; ++page)
            lookup.AddPage(pages.at(page), true);
        const QString stored = lookup.StoredText();
        benchmark::DoNotOptimize(stored.size());
        if (lookup.Merged().Results().Count() != 100)
            state.SkipWithError("the lookup did not merge 100 results");
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_ReadAndMergeTenPages)->Unit(benchmark::kMillisecond);

// The merging alone, on readings already made.
void BM_MergeTenReadings(benchmark::State &state)
{
    const QStringList &pages = Pages();
    std::vector<SearchResults> results;
    std::vector<AdResults> ads;
    for (const QString &page : pages) {
        results.push_back(ReadResultPage(kGoogle, page).results);
        ads.emplace_back();
        ReadResultPageAds(page, ads.back());
    }
    for (auto _ : state) {
        CResultPageMerger merger(100);
        for (int page = 0; page < kPages; ++page)
            merger.AddPage(results[size_t(page)], ads[size_t(page)], page == 0 ? 1230000 : 0);
        const QString stored
            = WriteMergedResultPage(kGoogle, merger.Results(), merger.Ads(), merger.StatedCount());
        benchmark::DoNotOptimize(stored.size());
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_MergeTenReadings)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
