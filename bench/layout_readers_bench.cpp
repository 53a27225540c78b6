// Reading result pages of today's layouts against the older readers on pages of the same size:
// a synthetic Google page of 100 results in the layout with the heading inside the link, and
// one of 100 results in the list layout of the 2010s, both padded to the same length; the same
// for Bing's "b_algo" list and Yahoo's "algo" blocks; and the real pages of the shared fixture
// folder when it is present (read in place). Goal: a page of today's layouts read in at most
// the time the older reader takes on a page of the same size.

#include "data/EngineNames.h"
#include "engines/GoogleReaders.h"
#include "engines/LayoutReaders.h"
#include "engines/StoredPage.h"
#include "engines/YahooBingReaders.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace zv;

namespace {

constexpr int kResults = 100;
constexpr qsizetype kPageSize = 200000;

// The page padded with a style block to `size` characters, so that pages of two layouts compare
// at the same length.
QString Padded(QString page, qsizetype size)
{
    const qsizetype missing = size - page.size();
    if (missing > 0)
        page.insert(page.indexOf(QStringLiteral("<body>")),
            QStringLiteral("<style>") + QString(missing - 15, QLatin1Char(' '))
                + QStringLiteral("</style>"));
    return page;
}

// A page of `head`, kResults results written from `result` (its "%1" the result's number) and
// `tail`, padded to kPageSize.
QString ResultPage(const QString &head, const QString &result, const QString &tail)
{
    QString page = head;
    for (int i = 1; i <= kResults; ++i)
        page += result.arg(i);
    return Padded(page + tail, kPageSize);
}

QString OlderGooglePage()
{
    return ResultPage(QStringLiteral("<html><head></head><body><div id=resultStats>About 1,000 "
                                     "results</div><ol>"),
        QStringLiteral(
            "<li class=\"g\"><h3 class=\"r\"><a href=\"/url?q=http://www.site%1.example.com/"
            "page.html&amp;sa=U&amp;ved=0CDwQFjAA\"><b>Hotel</b> number %1 - Book now!</a></h3>"
            "<div class=\"s\"><cite>www.site%1.example.com/page.html</cite><span class=\"st\">"
            "Book one of more than 200,000 <b>hotels</b> worldwide at the best price, with "
            "reviews, photos and maps of every hotel on site %1.</span></div></li>"),
        QStringLiteral("</ol></body></html>"));
}

QString TodayGooglePage()
{
    return ResultPage(
        QStringLiteral("<html><head></head><body><div id=\"result-stats\">About 1,000 results"
                       "<nobr> (0.41 seconds)</nobr></div><div id=\"rso\">"),
        QStringLiteral(
            "<div class=\"g\" data-hveid=\"CA%1QAA\"><div class=\"yuRUbf\"><a href=\"https://"
            "www.site%1.example.com/page.html\" data-ved=\"2ahUKEwj\"><h3 class=\"LC20lb\">"
            "Hotel number %1 - Book now!</h3><div class=\"TbwUpd\"><cite class=\"iUh30\">"
            "https://www.site%1.example.com</cite></div></a></div><div class=\"IsZvec\"><div "
            "class=\"VwiC3b\"><span>Book one of more than 200,000 <em>hotels</em> worldwide at "
            "the best price, with reviews, photos and maps of every hotel on site %1.</span>"
            "</div></div></div>"),
        QStringLiteral("</div></body></html>"));
}

QString BingAlgoPage()
{
    return ResultPage(QStringLiteral("<html><body><span class=\"sb_count\">1.000 Ergebnisse"
                                     "</span><ol id=\"b_results\">"),
        QStringLiteral(
            "<li class=\"b_algo\"><h2><a href=\"https://www.site%1.example.com/\" h=\"ID=SERP,"
            "5%1\">Hotel number %1 - Book now</a></h2><div class=\"b_caption\"><div class=\""
            "b_attribution\"><cite>https://www.site%1.example.com</cite></div><p>Book one of "
            "more than 200,000 <strong>hotels</strong> worldwide at the best price, with "
            "reviews, photos and maps of every hotel on site %1.</p></div></li>"),
        QStringLiteral("</ol></body></html>"));
}

QString YahooAlgoPage()
{
    return ResultPage(QStringLiteral("<html><body><ol class=\"searchCenterMiddle\">"),
        QStringLiteral(
            "<li><div class=\"dd algo algo-sr Sr\"><div class=\"compTitle options-toggle\"><h3 "
            "class=\"title\"><a class=\" ac-algo fz-l\" href=\"https://r.search.yahoo.com/_ylt="
            "A0geKJC;_ylu=Y29sbw/RV=2/RE=1620715070/RO=10/RU=https%3a%2f%2fwww.site%1.example"
            ".com%2f/RK=2/RS=fA7X0-\">Hotel number %1 - Book now</a></h3><div><span>www.site%1"
            ".example.com</span></div></div><div class=\"compText aAbs\"><p>Book one of more "
            "than 200,000 <b>hotels</b> worldwide at the best price, with reviews, photos and "
            "maps of every hotel on site %1.</p></div></div></li>"),
        QStringLiteral("</ol></body></html>"));
}

void Read(benchmark::State &state, int engine, const QString &page)
{
    state.SetLabel(QStringLiteral("%1 KB").arg(page.size() / 1000).toStdString());
    for (auto _ : state) {
        ResultPageReading reading = ReadResultPage(engine, page);
        benchmark::DoNotOptimize(reading);
    }
}

void BM_GoogleOlderLayout(benchmark::State &state)
{
    const QString page = OlderGooglePage();
    state.SetLabel(QStringLiteral("%1 KB").arg(page.size() / 1000).toStdString());
    for (auto _ : state) {
        SearchResults results;
        benchmark::DoNotOptimize(ParseGoogleResults(page, results));
    }
}
BENCHMARK(BM_GoogleOlderLayout)->Unit(benchmark::kMillisecond);

void BM_GoogleHeadingLinks(benchmark::State &state)
{
    Read(state, kGoogle, TodayGooglePage());
}
BENCHMARK(BM_GoogleHeadingLinks)->Unit(benchmark::kMillisecond);

void BM_BingAlgoList(benchmark::State &state)
{
    Read(state, kBing, BingAlgoPage());
}
BENCHMARK(BM_BingAlgoList)->Unit(benchmark::kMillisecond);

void BM_YahooAlgoBlocks(benchmark::State &state)
{
    Read(state, kYahoo, YahooAlgoPage());
}
BENCHMARK(BM_YahooAlgoBlocks)->Unit(benchmark::kMillisecond);

QString SharedFixtures()
{
    const QString overridden = qEnvironmentVariable("ZV_SHARED_FIXTURES");
    if (!overridden.isEmpty())
        return overridden;
    // The shared folder sits beside the checkout: <checkout>/../shared/fixtures/real.
    return QFileInfo(QStringLiteral(__FILE__))
        .dir()
        .filePath(QStringLiteral("../../shared/fixtures/real"));
}

void RegisterRealPages()
{
    const std::pair<const char *, int> pages[] = {
        { "google_2014-02_en_hotel_num50_ads.html", kGoogle },
        { "google_2021-05_ng_hello_gbv1.html", kGoogle },
        { "google_2022-11_de_test.html", kGoogle },
        { "bing_2021-05_en_hello.html", kBing },
        { "yahoo_2021-05_en_hello.html", kYahoo },
    };
    const QDir folder(SharedFixtures());
    for (const auto &[file, engine] : pages) {
        QString text;
        QString error;
        if (!ReadStoredPage(folder.filePath(QString::fromUtf8(file)), &text, &error))
            continue;
        const int pageEngine = engine;
        benchmark::RegisterBenchmark((std::string("BM_RealPage/") + file).c_str(),
            [text, pageEngine](benchmark::State &state) { Read(state, pageEngine, text); })
            ->Unit(benchmark::kMillisecond);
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
