// Throughput and memory of one large download: a CHttpGet that decodes a 50 MB body into text,
// against the curl program and a plain libcurl transfer that throw the bytes away.
//
// The counters: MB_per_s (body megabytes per second) and, for the request, peak_rss_MB (the
// process's peak resident memory during the run, the server included) with the budget
// budget_MB = 2.5 x body + 50 MB.

#include "data/LargePages.h"
#include "http/CurlTransfer.h"
#include "http/HttpGet.h"
#include "http/HttpNotifyTarget.h"
#include "page/CodePages.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Each response body is exactly 50 MiB (52,428,800 bytes), and every benchmark reports its
// throughput per run of this many bytes.
constexpr qint64 kBodyBytes = 50LL * 1024 * 1024;
// A binary megabyte, so MB_per_s and budget_MB share the unit of peak_rss_MB, which is VmHWM's kB
// divided by 1024.
constexpr double kMegabyte = 1024.0 * 1024.0;

// A page-like block: mostly ASCII markup with a few two- and three-byte characters.
QByteArray BodyBlock()
{
    QByteArray block;
    // The snippet is repeated until the block holds at least 64 KiB; the truncation that follows
    // can cut a two- or three-byte character in half.
    while (block.size() < 64 * 1024)
        block += "<p class=\"result\"><a href=\"http://example.com/caf\xC3\xA9\">Caf\xC3\xA9 "
                 "\xE2\x82\xAC 42</a> search engine marketing results text</p>\n";
    block.truncate(64 * 1024);
    // Cut at a character boundary so that the blocks join into valid UTF-8.
    while (!block.isEmpty() && (uchar(block.back()) & 0xC0) == 0x80)
        block.chop(1);
    // After the trailing continuation bytes (10xxxxxx) are gone, a lead byte left at the end
    // starts a cut character and is dropped too, so the block ends in an ASCII byte; a cut after
    // E2 82 drops 82 and then E2.
    if (!block.isEmpty() && uchar(block.back()) >= 0xC0)
        block.chop(1);
    return block;
}

// Serves the same 50 MB body to every connection, one connection at a time.
class BodyServer
{
public:
    // Binds to loopback with port 0 so that the kernel picks a free port, which getsockname then
    // reads back; the serving thread starts last, after m_fd and m_port are set.
    BodyServer()
        : m_block(BodyBlock())
    {
        // SOCK_CLOEXEC keeps the listening socket out of the curl child processes.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_fd, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    // Serve sees m_stop within one 50 ms poll while it is idle, but during a transfer the join
    // waits for Answer to finish; the listening socket is closed only after the thread is done
    // with it.
    ~BodyServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }

    // Answer ignores the path, so any URL on this port gets the same body.
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/big.html").arg(m_port); }

private:
    // Clients are served one after another on this thread, so a second connection waits in the
    // listen backlog of 8 until the current body is fully sent.
    void Serve()
    {
        while (!m_stop) {
            pollfd pfd { m_fd, POLLIN, 0 };
            if (::poll(&pfd, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            Answer(client);
            ::close(client);
        }
    }

    // send may write less than asked, so this loops; MSG_NOSIGNAL turns a client that hangs up
    // early into a failed send instead of a SIGPIPE for the whole benchmark process.
    bool SendAll(int client, const char *data, qint64 size)
    {
        while (size > 0) {
            const ssize_t put = ::send(client, data, size_t(size), MSG_NOSIGNAL);
            if (put <= 0)
                return false;
            data += put;
            size -= put;
        }
        return true;
    }

    // Reads only until the blank line that ends the request headers, or until the 8192-byte buffer
    // is full; the request itself is never parsed.
    void Answer(int client)
    {
        char request[8192];
        qint64 got = 0;
        while (got < qint64(sizeof request)) {
            const ssize_t n = ::recv(client, request + got, sizeof request - size_t(got), 0);
            if (n <= 0)
                return;
            got += n;
            // The search covers everything received so far, so a "\r\n\r\n" split across two recv
            // calls is still found.
            if (QByteArrayView(request, got).contains("\r\n\r\n"))
                break;
        }
        qint64 total = 0;
        // Whole blocks plus one shorter prefix of the block, adding up to exactly kBodyBytes.
        while (total < kBodyBytes)
            total += std::min<qint64>(m_block.size(), kBodyBytes - total);
        // Connection: close, and Serve closes the socket after the body, so each request makes a
        // new connection.
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                "Content-Length: "
            + QByteArray::number(total) + "\r\nConnection: close\r\n\r\n";
        if (!SendAll(client, head.constData(), head.size()))
            return;
        for (qint64 sent = 0; sent < total;) {
            const qint64 piece = std::min<qint64>(m_block.size(), total - sent);
            if (!SendAll(client, m_block.constData(), piece))
                return;
            sent += piece;
        }
    }

    QByteArray m_block;
    int m_fd = -1;
    int m_port = 0;
    // Atomic because the destructor writes it on the benchmark thread while Serve reads it on the
    // server thread.
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

// A single server, started by the first benchmark that asks for it and shared by all the
// benchmarks until the program exits.
BodyServer &Server()
{
    static BodyServer server;
    return server;
}

// The process's peak resident memory in megabytes since the last ResetPeakMemory.
double PeakRssMegabytes()
{
    // Reads the Linux VmHWM line, e.g. "VmHWM:   123456 kB" gives "123456", and 123456 / 1024 is
    // about 120.6 MB; returns -1 when the file or the line is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Writing "5" to clear_refs resets the peak resident size to the current one; when the file cannot
// be opened, the peak keeps counting from process start.
void ResetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// As a kIsRate counter, MB_per_s is divided by the run time, which is wall time under UseRealTime:
// 5 runs of 50 MiB in 2.5 s give 100.
void ReportThroughput(benchmark::State &state, qint64 bytesPerRun)
{
    state.SetBytesProcessed(state.iterations() * bytesPerRun);
    state.counters["MB_per_s"] = benchmark::Counter(
        double(state.iterations() * bytesPerRun) / kMegabyte, benchmark::Counter::kIsRate);
}

void BM_HttpGetDecoded(benchmark::State &state)
{
    const QString url = Server().Url();
    // The peak is reset before the first run, so peak_rss_MB covers all runs and also the server
    // thread, which lives in this process.
    ResetPeakMemory();
    qint64 characters = 0;
    // Each run makes a new target, request and event loop; loop.exec returns once RequestFinished
    // quits it.
    for (auto _ : state) {
        zv::CHttpNotifyTarget target;
        zv::CHttpGet request;
        request.SetNotifyMessage(zv::WM_HTTP_NOTIFY);
        QEventLoop loop;
        QObject::connect(
            &target, &zv::CHttpNotifyTarget::RequestFinished, &loop, &QEventLoop::quit);
        request.Start(url, 120000, &target);
        loop.exec();
        if (!request.GetError().isEmpty()) {
            state.SkipWithError(request.GetError().toUtf8().constData());
            return;
        }
        // The decoded length in QString units, taken from the last run; it is below the byte count
        // because each multi-byte UTF-8 character becomes one unit.
        characters = request.GetBody().size();
    }
    ReportThroughput(state, kBodyBytes);
    state.counters["characters"] = double(characters);
    state.counters["peak_rss_MB"] = PeakRssMegabytes();
    // 2.5 × 50 + 50 = 175 MB.
    state.counters["budget_MB"] = 2.5 * double(kBodyBytes) / kMegabyte + 50;
}

// Returning size × count tells libcurl that every byte was taken; any other value stops the
// transfer.
size_t Discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// A new easy handle each run, so each run pays for its own connection, as in the other benchmarks.
void BM_LibcurlToDevNull(benchmark::State &state)
{
    const QByteArray url = Server().Url().toUtf8();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    for (auto _ : state) {
        CURL *easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
        const CURLcode code = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (code != CURLE_OK) {
            state.SkipWithError(curl_easy_strerror(code));
            return;
        }
    }
    ReportThroughput(state, kBodyBytes);
}

void BM_CurlProgramToDevNull(benchmark::State &state)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        state.SkipWithError("the curl program is not installed");
        return;
    }
    const QString url = Server().Url();
    for (auto _ : state) {
        QProcess process;
        process.start(curl,
            { QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"), url });
        // waitForFinished counts in milliseconds (two minutes here); a timeout or a nonzero exit
        // skips the benchmark. Each run includes starting the process.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    ReportThroughput(state, kBodyBytes);
}

// The parts of BM_HttpGetDecoded on their own: the transfer loop with the body thrown away,
// and the decoding of the same bytes into text without any network.
class DiscardingListener : public zv::CCurlTransfer::Listener
{
public:
    bool OnHeaders(int, const QByteArray &) override { return true; }
    // Counts the body bytes and keeps nothing else.
    bool OnBody(const char *, size_t size) override
    {
        bytes += qint64(size);
        return true;
    }
    void OnConnectionEvent(zv::HttpConnectionEvent) override { }
    qint64 bytes = 0;
};

void BM_TransferLoopDiscarding(benchmark::State &state)
{
    const QByteArray url = Server().Url().toUtf8();
    std::atomic<bool> abort { false };
    for (auto _ : state) {
        zv::CCurlTransfer transfer(abort);
        DiscardingListener listener;
        QString error;
        transfer.Get(url, {}, {}, listener, &error);
        // The run is judged only by the byte count, which must equal the full body.
        if (listener.bytes != kBodyBytes) {
            state.SkipWithError("short body");
            return;
        }
    }
    ReportThroughput(state, kBodyBytes);
}

void BM_DecodeOnly(benchmark::State &state)
{
    const QByteArray block = BodyBlock();
    ResetPeakMemory();
    for (auto _ : state) {
        zv::CTextDecoder decoder(zv::codepage::Utf8);
        QString text;
        // 50 MiB in 16,384-byte pieces is 3,200 calls; each piece is the first 16 KiB of the
        // block, not the server's byte stream.
        for (qint64 done = 0; done < kBodyBytes;) {
            const qint64 piece = std::min<qint64>(16384, kBodyBytes - done);
            decoder.Decode(QByteArrayView(block).first(piece), text, false);
            done += piece;
        }
        benchmark::DoNotOptimize(text.size());
    }
    ReportThroughput(state, kBodyBytes);
}

// Iterations are fixed at five because each one moves 50 MB; real time is used because the runs
// wait on the server thread or on a child process.
BENCHMARK(BM_HttpGetDecoded)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LibcurlToDevNull)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_CurlProgramToDevNull)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TransferLoopDiscarding)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Called before the application object exists and before any benchmark allocates.
    zv::UseLargePagesForLargeBlocks(argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
