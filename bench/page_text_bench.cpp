// Speed of the text helpers that the page readers run on every result page: entity decoding,
// HTML to text, piece extraction and byte decoding, over one result page of about 200 KB (a
// saved page from the shared fixtures when present, otherwise a synthetic page of that size).

#include "page/CodePages.h"
#include "page/TextUtils.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>

namespace {

QByteArray PageBytes()
{
    static const QByteArray bytes = [] {
        // The shared fixtures lie beside the checkout: <checkout>/../shared/fixtures/real.
        QFile file(QFileInfo(QString::fromUtf8(__FILE__)).absolutePath()
            + QStringLiteral("/../../shared/fixtures/real/google_2015-01_de_goo.html"));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
        QByteArray page;
        while (page.size() < 200 * 1024)
            page += "<li class=\"g\"><h3 class=\"r\"><a href=\"http://example.com/a?x=1&amp;y=2\">"
                    "Caf\xC3\xA9 &amp; Bar &#8220;Gr\xC3\xBC\xC3\x9F"
                    "e&#8221;</a></h3>"
                    "<div class=\"s\">Some <b>snippet</b> text&nbsp;here &raquo; more"
                    "</div><!-- comment --><script>var x = 1;</script></li>\n";
        return page;
    }();
    return bytes;
}

QString PageText()
{
    static const QString text = [] {
        QString decoded;
        zv::DecodeBytes(65001, PageBytes(), &decoded);
        return decoded;
    }();
    return text;
}

void BM_DecodeEntities(benchmark::State &state)
{
    const QString page = PageText();
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::DecodeEntities(page, true));
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_DecodeEntities)->Unit(benchmark::kMicrosecond);

void BM_HtmlToText(benchmark::State &state)
{
    const QString page = PageText();
    for (auto _ : state)
        benchmark::DoNotOptimize(zv::HtmlToText(page));
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_HtmlToText)->Unit(benchmark::kMicrosecond);

void BM_AllTextsBetween(benchmark::State &state)
{
    const QString page = PageText();
    for (auto _ : state) {
        QStringList pieces;
        zv::AllTextsBetween(page, QStringLiteral("<h3"), QStringLiteral("</h3>"), pieces);
        benchmark::DoNotOptimize(pieces);
    }
    state.SetBytesProcessed(state.iterations() * page.size() * 2);
}
BENCHMARK(BM_AllTextsBetween)->Unit(benchmark::kMicrosecond);

void BM_DecodeChunks(benchmark::State &state)
{
    const QByteArray bytes = PageBytes();
    for (auto _ : state) {
        zv::CTextDecoder decoder(65001);
        QString text;
        for (qsizetype at = 0; at < bytes.size(); at += 2048)
            decoder.Decode(
                QByteArrayView(bytes).sliced(at, std::min<qsizetype>(2048, bytes.size() - at)),
                text);
        decoder.Finish(text);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_DecodeChunks)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
