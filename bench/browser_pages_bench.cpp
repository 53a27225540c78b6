// Pages through the browser of zentravox-snap against a local server: one page with a helper of
// its own (how every page went before), ten pages with a helper each, and ten pages served by
// one running helper (CBrowserSession). Pacing waits are not part of these figures.

#include "http/BrowserFetch.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <thread>

using namespace zv;

namespace {

constexpr int kPages = 10;

// A local HTTP server whose /search answer holds ten results named after the start parameter,
// which is "0" when absent; e.g. start=20 gives r20-1 to r20-10.
class PageServer
{
public:
    PageServer()
    {
        m_server.Get("/search", [](const httplib::Request &request, httplib::Response &response) {
            const std::string start
                = request.has_param("start") ? request.get_param_value("start") : "0";
            std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>";
            for (int i = 1; i <= 10; ++i) {
                const std::string n = start + "-" + std::to_string(i);
                page += "<div class=\"g\"><a href=\"https://r" + n + ".example/\"><h3>Result " + n
                    + "</h3></a><div class=\"VwiC3b\">Snippet " + n + "</div></div>";
            }
            response.set_content(page + "</body></html>", "text/html; charset=utf-8");
        });
        // Binding to any free loopback port avoids clashes with ports already in use; the port is
        // kept for Url.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Waits until the server thread is listening, so the first fetch does not race the
        // start-up.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stops the listener first so that the join can return.
    ~PageServer()
    {
        m_server.stop();
        m_thread.join();
    }
    QString Url(int page) const
    {
        // Page n asks for start = n × 10, so each of the ten pages gets different results.
        return QStringLiteral("http://127.0.0.1:%1/search?q=shoes&start=%2")
            .arg(m_port)
            .arg(page * 10);
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

PageServer &Server()
{
    // A static local started on the first call and shared by all benchmarks until the program
    // exits.
    static PageServer server;
    return server;
}

BrowserFetchOptions Options(const QTemporaryDir &dir)
{
    BrowserFetchOptions options;
    // The helper program's path comes from a build-time macro; the browser profile lives inside
    // the given temporary folder.
    options.helperProgram = QStringLiteral(ZV_SNAP_PROGRAM);
    options.profileDir = dir.filePath(QStringLiteral("browser"));
    options.solveWaitMs = 0;
    return options;
}

void Check(benchmark::State &state, const BrowserFetchResult &result)
{
    // An empty page counts as a failure even without an error text, in which case the skip message
    // is empty.
    if (!result.error.isEmpty() || result.html.isEmpty())
        state.SkipWithError(qPrintable(result.error));
}

void BM_OnePageOwnHelper(benchmark::State &state)
{
    QTemporaryDir dir;
    const BrowserFetchOptions options = Options(dir);
    for (auto _ : state)
        Check(state, FetchThroughBrowser(options, Server().Url(0), 30000));
}
// Real time is measured because most of the work happens in the helper process, not in this one.
BENCHMARK(BM_OnePageOwnHelper)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_TenPagesOwnHelpers(benchmark::State &state)
{
    QTemporaryDir dir;
    const BrowserFetchOptions options = Options(dir);
    for (auto _ : state) {
        for (int page = 0; page < kPages; ++page)
            Check(state, FetchThroughBrowser(options, Server().Url(page), 30000));
    }
}
BENCHMARK(BM_TenPagesOwnHelpers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Includes starting the helper and ending it.
void BM_TenPagesOneBrowser(benchmark::State &state)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        // The session ends when each iteration's scope closes, while every iteration reuses the
        // same profile folder.
        CBrowserSession session(Options(dir));
        for (int page = 0; page < kPages; ++page)
            Check(state, session.Fetch(Server().Url(page), 30000));
    }
}
BENCHMARK(BM_TenPagesOneBrowser)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The application object is created before the benchmarks so it exists for every fetch.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
