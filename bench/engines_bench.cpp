// Reading result pages: a Google page of 100 organic results (about 150 KB) into its three
// lists, its ads and its count; a Bing RSS feed of 50 items; the real pages of the shared fixture
// folder when it is present (read in place), with all readers of their engine together and each
// reader on its own ("BM_RealPage/<file>/Organic", "Count", "Ads", "ResultPage"), so that
// bench/reader_peers.py can set each beside lxml on the same page. Goal: at most 1 ms per page.

#include "data/EngineNames.h"
#include "engines/GoogleReaders.h"
#include "engines/LayoutReaders.h"
#include "engines/PopularityUrls.h"
#include "engines/StoredPage.h"
#include "engines/YahooBingReaders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace zv;

namespace {

// One result block of the list layout, with the cite line, the menu of the result and a
// snippet, as the pages of the 2010s carry them (about 1.5 KB).
QString GoogleResultBlock(int rank)
{
    return QStringLiteral(
        "<li class=\"g\"><h3 class=\"r\"><a href=\"/url?q=http://www.site%1.example.com/"
        "path/page%1.html&amp;sa=U&amp;ei=aqkLU-egENHe7AbfxICYAw&amp;ved=0CDwQFjAA&amp;usg="
        "AFQjCNGtaFC2vFoGKkKKgnVJnCsGU9cg7A\"><b>Hotel</b> number %1 | Cheap <b>hotels</b> "
        "&amp; rooms - Book now!</a></h3><div class=\"s\"><div class=\"kv\" style=\"margin-"
        "bottom:2px\"><cite>www.site%1.example.com/path/<b>page</b>%1.html</cite><div class="
        "\"am-dwn-arw-container\"><div onclick=\"google.sham(this);\" aria-expanded=\"false\" "
        "aria-haspopup=\"true\" tabindex=\"0\" data-ved=\"0CD0Q7B0wAA\" style=\"display:inline"
        "\"><span class=\"am-dwn-arw\"></span></div><div class=\"am-dropdown-menu\" role="
        "\"menu\" tabindex=\"-1\" style=\"display:none\"><ul><li class=\"am-dropdown-menu-"
        "item\"><a class=\"am-dropdown-menu-item-text\" href=\"/url?q=http://webcache."
        "googleusercontent.com/search%3Fq%3Dcache:DSG2oaAWjGgJ:http://www.site%1.example.com/"
        "%252BHotel%26hl%3Den%26ct%3Dclnk&amp;sa=U&amp;ei=aqkLU-egENHe7AbfxICYAw&amp;ved="
        "0CD8QIDAA&amp;usg=AFQjCNHJKmru3FpptrhjFyyZ3EM4HDqLxw\">Cached</a></li><li class="
        "\"am-dropdown-menu-item\"><a class=\"am-dropdown-menu-item-text\" href=\"/search?"
        "q=related:www.site%1.example.com/+Hotel&amp;tbo=1&amp;sa=X&amp;ved=0CEAQHzAA\">"
        "Similar</a></li></ul></div></div></div><span class=\"st\">Book one of more than "
        "200,000 <b>hotels</b> worldwide at the best price. Whether a wellness <b>hotel</b>, "
        "a design <b>hotel</b> or a conference venue &ndash; with reviews, photos and maps "
        "of every <b>hotel</b> on site %1.<br>\n Free cancellation on most rooms.</span>"
        "</div></li>")
        .arg(rank);
}

QString GooglePage(int results)
{
    QString page = QStringLiteral(
        "<!doctype html><html><head><title>hotel - Google Search</title><style>body{margin:0}"
        "</style></head><body><div id=\"center_col\"><div id=\"resultStats\">About 258,000,000 "
        "results</div><div id=\"res\"><div id=\"search\"><div id=\"ires\"><ol>");
    for (int i = 1; i <= results; ++i)
        page += GoogleResultBlock(i);
    page += QStringLiteral("</ol></div></div></div></div><div id=\"foot\"></div></body></html>");
    return page;
}

QString BingFeed(int items)
{
    QString feed = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\" ?><rss version=\"2.0\">"
                                  "<channel><title>Bing: hotel</title><link>http://www.bing.com/"
                                  "search?q=hotel</link><description>Search results</description>");
    for (int i = 1; i <= items; ++i) {
        feed += QStringLiteral("<item><title>Hotel %1 &amp; rooms - Book now</title><link>http://"
                               "www.site%1.example.com/path/page.html</link><description>Book one "
                               "of more than 200,000 hotels worldwide at the best price, with "
                               "reviews, photos and maps of every hotel on site %1.</description>"
                               "<pubDate>Mon, 14 Sep 2015 22:29:00 GMT</pubDate></item>")
                    .arg(i);
    }
    return feed + QStringLiteral("</channel></rss>");
}

void BM_GoogleResults100(benchmark::State &state)
{
    const QString page = GooglePage(100);
    SearchResults results;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseGoogleResults(page, results));
    }
    state.counters["page_KB"] = double(page.size()) / 1024.0;
    state.counters["results"] = double(results.Count());
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_GoogleResults100)->Unit(benchmark::kMicrosecond);

void BM_GoogleCountAndAds100(benchmark::State &state)
{
    const QString page = GooglePage(100);
    AdResults ads;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseGoogleResultCount(page));
        benchmark::DoNotOptimize(ParseGoogleAds(page, ads));
    }
}
BENCHMARK(BM_GoogleCountAndAds100)->Unit(benchmark::kMicrosecond);

void BM_BingFeed50(benchmark::State &state)
{
    const QString feed = BingFeed(50);
    for (auto _ : state) {
        SearchResults results;
        benchmark::DoNotOptimize(ParseBingResults(feed, results));
    }
    state.counters["feed_KB"] = double(feed.size()) / 1024.0;
}
BENCHMARK(BM_BingFeed50)->Unit(benchmark::kMicrosecond);

void BM_PageRankChecksum(benchmark::State &state)
{
    const QString url = QStringLiteral("http://www.example.com/some/long/path/page.html");
    for (auto _ : state)
        benchmark::DoNotOptimize(PageRankChecksum(url));
}
BENCHMARK(BM_PageRankChecksum);

// The real pages of the shared fixture folder, each read by its engine's reader.
QString ReadRealPage(benchmark::State &state, const QString &path)
{
    QString page;
    QString error;
    if (!ReadStoredPage(path, &page, &error))
        state.SkipWithError(error.toStdString().c_str());
    return page;
}

// The engine of a real page by its file name.
int EngineOfFile(const QString &name)
{
    if (name.startsWith(QStringLiteral("google")))
        return kGoogle;
    if (name.startsWith(QStringLiteral("yahoo")))
        return kYahoo;
    return kBing;
}

void BM_RealPage(benchmark::State &state, const QString &path)
{
    const QString page = ReadRealPage(state, path);
    const int engine = EngineOfFile(QFileInfo(path).fileName());
    for (auto _ : state) {
        SearchResults results;
        if (engine == kGoogle) {
            ParseGoogleResults(page, results);
            AdResults ads;
            ParseGoogleAds(page, ads);
            benchmark::DoNotOptimize(ParseGoogleResultCount(page));
        } else if (engine == kYahoo) {
            ParseYahooResults(page, results);
        } else {
            ParseBingResults(page, results);
        }
        benchmark::DoNotOptimize(results);
    }
    state.counters["page_KB"] = double(page.size()) / 1024.0;
}

// One reader on one real page: "Organic" (the engine's organic reader), "Count" and "Ads"
// (Google), "PageAds" (the ads of the page as the advertisers list reads them), "ResultPage" (the
// older reader, then the readers of today's layouts and the page status, as a lookup reads a page).
void BM_RealPageReader(benchmark::State &state, const QString &path, const QString &reader)
{
    const QString page = ReadRealPage(state, path);
    const int engine = EngineOfFile(QFileInfo(path).fileName());
    qsizetype items = 0;
    for (auto _ : state) {
        if (reader == QLatin1StringView("Organic")) {
            SearchResults results;
            if (engine == kGoogle)
                ParseGoogleResults(page, results);
            else if (engine == kYahoo)
                ParseYahooResults(page, results);
            else
                ParseBingResults(page, results);
            items = results.Count();
        } else if (reader == QLatin1StringView("Count")) {
            items = ParseGoogleResultCount(page);
        } else if (reader == QLatin1StringView("Ads")) {
            AdResults ads;
            items = ParseGoogleAds(page, ads);
        } else if (reader == QLatin1StringView("PageAds")) {
            AdResults ads;
            items = ReadEngineAds(engine, page, ads);
        } else {
            items = ReadResultPage(engine, page).results.Count();
        }
        benchmark::DoNotOptimize(items);
    }
    state.counters["page_KB"] = double(page.size()) / 1024.0;
    state.counters["items"] = double(items);
}

void RegisterRealPages()
{
    // The shared folder sits beside the checkout: <checkout>/../shared/fixtures/real.
    QString folder = qEnvironmentVariable("ZV_SHARED_FIXTURES");
    if (folder.isEmpty())
        folder = QFileInfo(QStringLiteral(__FILE__))
                     .dir()
                     .filePath(QStringLiteral("../../shared/fixtures/real"));
    const QDir dir(folder);
    const QStringList files = dir.entryList(
        { QStringLiteral("google_*"), QStringLiteral("yahoo_*"), QStringLiteral("bing_*") },
        QDir::Files, QDir::Name);
    for (const QString &file : files) {
        benchmark::RegisterBenchmark(
            ("BM_RealPage/" + file.toStdString()).c_str(), BM_RealPage, dir.filePath(file))
            ->Unit(benchmark::kMicrosecond);
        QStringList readers { QStringLiteral("Organic") };
        if (EngineOfFile(file) == kGoogle)
            readers << QStringLiteral("Count") << QStringLiteral("Ads");
        readers << QStringLiteral("PageAds") << QStringLiteral("ResultPage");
        for (const QString &reader : std::as_const(readers)) {
            benchmark::RegisterBenchmark(
                ("BM_RealPage/" + file.toStdString() + "/" + reader.toStdString()).c_str(),
                BM_RealPageReader, dir.filePath(file), reader)
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RegisterRealPages();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
