/*
 * Drives one CHttpGet at a time against a loopback server that misbehaves on purpose, and checks
 * that each request still completes in bounded time with a sensible outcome. Each HostileCase
 * pairs a server handler with the request's timeout, whether an error text is expected, and an
 * optional check on the result. The parameterised test runs Fetch against a fresh RawHttpServer
 * for every case. The deletion tests start requests directly and destroy them while the server
 * stalls or while notices sit unhandled in the event queue. They check that destruction returns
 * promptly and that no notice reaches the recorder afterwards.
 */
#include "HttpTestSupport.h"

#include "http/HttpGet.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

using namespace zvtest;
using zv::CHttpGet;

namespace {

// Status line plus one header, without the blank line, so each handler appends its own framing
// headers and the terminating CRLF.
const QByteArray kOkHead = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";

// Serves one kind of misbehaviour per connection.
struct HostileCase
{
    const char *name;
    quint32 timeoutMs;
    std::function<void(RawConnection &)> serve;
    bool expectError;
    std::function<void(const FetchResult &)> check;
};

void HeadersThatNeverEnd(RawConnection &c)
{
    c.ReadRequest();
    c.Send("HTTP/1.1 200 OK\r\n");
    // Send returns false once the client drops the connection or the server stops, and that is the
    // only way this loop ends. Sending one filler header every 50 ms means the header block never
    // closes.
    for (int i = 0; c.Send(QByteArray("X-Filler-") + QByteArray::number(i) + ": x\r\n"); ++i)
        c.Sleep(50);
}

void HeadersThatStall(RawConnection &c)
{
    c.ReadRequest();
    c.Send("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n");
    // Stays silent after a partial header block. The sleep ends early when the server is torn
    // down, so the test does not wait the full minute.
    c.Sleep(60000);
}

void NoAnswerAtAll(RawConnection &c)
{
    c.ReadRequest();
    c.Sleep(60000);
}

void HugeHeaderBlock(RawConnection &c)
{
    c.ReadRequest();
    c.Send("HTTP/1.1 200 OK\r\n");
    const QByteArray line = "X-Padding: " + QByteArray(1000, 'p') + "\r\n";
    QByteArray block;
    for (int i = 0; i < 1000; ++i)
        block += line;
    // Each line is 11 + 1000 + 2 = 1013 bytes, so a block is 1,013,000 bytes and ten blocks are
    // about 10 MB. Returning on a failed Send lets the handler end as soon as the client gives up.
    for (int i = 0; i < 10; ++i) { // 10 MB of header lines
        if (!c.Send(block))
            return;
    }
    c.Send("\r\n");
}

void BodyThatNeverEnds(RawConnection &c)
{
    c.ReadRequest();
    // The advertised length of 10^12 bytes is never reached, so the client has to stop on its own
    // timeout with part of the body read.
    c.Send(kOkHead + "Content-Length: 1000000000000\r\n\r\n");
    const QByteArray piece(4096, 'b');
    while (c.Send(piece))
        c.Sleep(5);
}

void ChunkedBodyThatNeverEnds(RawConnection &c)
{
    c.ReadRequest();
    c.Send(kOkHead + "Transfer-Encoding: chunked\r\n\r\n");
    // Each chunk declares 0x10 = 16 bytes and carries exactly 16, but the terminating zero-size
    // chunk never follows.
    while (c.Send("10\r\n0123456789abcdef\r\n"))
        c.Sleep(10);
}

void ResetMidBody(RawConnection &c)
{
    c.ReadRequest();
    // Only 5000 of the 100000 announced bytes are sent. Reset arms SO_LINGER, so the close done
    // after the handler returns aborts the connection.
    c.Send(kOkHead + "Content-Length: 100000\r\n\r\n" + QByteArray(5000, 'r'));
    c.Sleep(100);
    c.Reset();
}

void ClosedMidBody(RawConnection &c)
{
    c.ReadRequest();
    // Same short body as ResetMidBody, but the handler just returns and the connection closes
    // normally, leaving the body 95000 bytes short.
    c.Send(kOkHead + "Content-Length: 100000\r\n\r\n" + QByteArray(5000, 'r'));
}

void InvalidUtf8(RawConnection &c)
{
    c.ReadRequest();
    // Content-Length 9 counts the two letters, the six bytes after them and the final z. The check
    // expects a replacement character right after ok and expects the trailing z to survive.
    c.Send(kOkHead
        + "Content-Type: text/html; charset=utf-8\r\nContent-Length: 9\r\n\r\n"
          "ok\xC3\x28\xFF\xFE\xE2\x82z");
}

void NotHttpAtAll(RawConnection &c)
{
    c.ReadRequest();
    // Answers with a line that is not an HTTP status line, then closes.
    c.Send("SSH-2.0-OpenSSH_9.2\r\n");
}

void ClosesAtOnce(RawConnection &c)
{
    // Reads the request and returns, so the connection closes without a single reply byte.
    c.ReadRequest();
}

void GiantStatusCode(RawConnection &c)
{
    c.ReadRequest();
    // The 20-digit status code exceeds even the unsigned 64-bit range; this case expects an error
    // for it.
    c.Send("HTTP/1.1 99999999999999999999 Huge\r\nContent-Length: 0\r\n\r\n");
}

// A UTF-8 body whose multi-byte characters are cut between the pieces the server sends.
void SplitCharacters(RawConnection &c)
{
    c.ReadRequest();
    // 3000 euro signs at 3 bytes each give 9000 bytes. Since 1001 = 3 × 333 + 2, the first piece
    // ends two bytes into the 334th character, and most later boundaries cut characters too. That
    // makes nine pieces, the last one 992 bytes.
    const QByteArray text = QString(3000, QChar(0x20AC)).toUtf8(); // 3 bytes each
    c.Send(kOkHead + "Content-Length: " + QByteArray::number(text.size()) + "\r\n\r\n");
    for (qsizetype at = 0; at < text.size(); at += 1001) {
        if (!c.Send(text.mid(at, 1001)))
            return;
        c.Sleep(2);
    }
}

void ExpectPartialBody(const FetchResult &result)
{
    // Interrupted or endless bodies must still hand back what arrived before the failure.
    EXPECT_GT(result.body.size(), 0);
}

// Only InvalidUtf8 and SplitCharacters expect success; every other case expects an error text and
// a failed completion notice.
const HostileCase kCases[] = {
    { "HeadersThatNeverEnd", 1500, HeadersThatNeverEnd, true, {} },
    { "HeadersThatStall", 1500, HeadersThatStall, true, {} },
    { "NoAnswerAtAll", 1500, NoAnswerAtAll, true, {} },
    { "HugeHeaderBlock", 3000, HugeHeaderBlock, true, {} },
    { "BodyThatNeverEnds", 1500, BodyThatNeverEnds, true, ExpectPartialBody },
    { "ChunkedBodyThatNeverEnds", 1500, ChunkedBodyThatNeverEnds, true, ExpectPartialBody },
    { "ResetMidBody", 3000, ResetMidBody, true, ExpectPartialBody },
    { "ClosedMidBody", 3000, ClosedMidBody, true, ExpectPartialBody },
    { "InvalidUtf8", 3000, InvalidUtf8, false,
        [](const FetchResult &result) {
            EXPECT_TRUE(result.body.startsWith(QStringLiteral("ok\uFFFD")));
            EXPECT_TRUE(result.body.endsWith(QLatin1Char('z')));
        } },
    { "NotHttpAtAll", 3000, NotHttpAtAll, true, {} },
    { "ClosesAtOnce", 3000, ClosesAtOnce, true, {} },
    { "GiantStatusCode", 3000, GiantStatusCode, true, {} },
    { "SplitCharacters", 3000, SplitCharacters, false,
        [](const FetchResult &result) { EXPECT_EQ(result.body, QString(3000, QChar(0x20AC))); } },
};

class HttpHostileServerTest : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HttpHostileServerTest, EndsWithinTheTimeoutWithAnErrorText)
{
    const HostileCase &c = GetParam();
    RawHttpServer server(c.serve);
    QElapsedTimer timer;
    timer.start();
    const FetchResult result = Fetch(server.Url(QStringLiteral("/")), c.timeoutMs);
    // A hang shows as a missing completion; the margin only absorbs a loaded machine.
    ASSERT_TRUE(result.completed);
    // The bound is the request's own timeout plus 3000 ms, for example 1500 + 3000 = 4500 ms for
    // HeadersThatNeverEnd.
    EXPECT_LT(timer.elapsed(), qint64(c.timeoutMs) + 3000);
    // An error counts as a non-empty error text; streaming it on mismatch shows which text was
    // produced.
    EXPECT_EQ(!result.error.isEmpty(), c.expectError) << result.error.toStdString();
    EXPECT_EQ(result.notices.failed, c.expectError);
    // Fetch spins events after the first completion, so a duplicate completion notice would be
    // counted here.
    EXPECT_EQ(result.notices.finished, 1);
    // Caps the error text at 1024 characters, so text taken from a misbehaving reply cannot grow
    // without bound.
    EXPECT_LE(result.error.size(), 1024);
    if (c.check)
        c.check(result);
}

INSTANTIATE_TEST_SUITE_P(Servers, HttpHostileServerTest, ::testing::ValuesIn(kCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HttpRequestDeletion, DeletingARequestWhoseServerStallsReturnsAtOnce)
{
    RawHttpServer server(NoAnswerAtAll);
    NoticeRecorder recorder;
    auto request = std::make_unique<CHttpGet>();
    request->SetNotifyMessage(zv::WM_HTTP_NOTIFY);
    // The 60-second timeout keeps the request alive for the whole test, so only deletion can end
    // it.
    request->Start(server.Url(QStringLiteral("/")), 60000, recorder.Target());
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() > 0; }, 5000));
    // Lets any pending notices run before checking that the request is still unfinished.
    SpinEvents(100);
    EXPECT_FALSE(request->IsFinished());

    QElapsedTimer timer;
    timer.start();
    // Destruction has to abandon the stalled transfer instead of waiting out the timeout; one
    // second is the bound.
    request.reset();
    EXPECT_LT(timer.elapsed(), 1000);

    SpinEvents(100);
    // No completion notice may reach the recorder for a request that was destroyed.
    EXPECT_EQ(recorder.Log().finished, 0);
}

TEST(HttpRequestDeletion, QueuedNoticesOfADeletedRequestAreDropped)
{
    RawHttpServer server(BodyThatNeverEnds);
    NoticeRecorder recorder;
    auto request = std::make_unique<CHttpGet>();
    request->SetNotifyMessage(zv::WM_HTTP_NOTIFY);
    request->Start(server.Url(QStringLiteral("/")), 60000, recorder.Target());
    // Let progress notices pile up without handling them, then delete.
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() > 0; }, 5000));
    // Sleeping the thread instead of running events keeps progress notices queued while the body
    // streams in.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    request.reset();
    // Counts are taken after deletion; spinning events afterwards must deliver none of the notices
    // still queued.
    const qsizetype progressBefore = recorder.Log().progress.size();
    const qsizetype statusBefore = recorder.Log().statuses.size();
    SpinEvents(100);
    EXPECT_EQ(recorder.Log().progress.size(), progressBefore);
    EXPECT_EQ(recorder.Log().statuses.size(), statusBefore);
    EXPECT_EQ(recorder.Log().finished, 0);
}

TEST(HttpRequestDeletion, DeletingAFinishedRequestBeforeItsNoticeDropsTheNotice)
{
    RawHttpServer server(ClosesAtOnce);
    NoticeRecorder recorder;
    auto request = std::make_unique<CHttpGet>();
    request->SetNotifyMessage(zv::WM_HTTP_NOTIFY);
    request->Start(server.Url(QStringLiteral("/")), 5000, recorder.Target());
    // Wait without running the event loop, so the completion stays queued.
    for (int i = 0; i < 500 && !request->IsFinished(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop above polls for up to 500 × 10 ms = 5 s. IsFinished turns true without the event
    // loop, while the completion notice stays queued.
    ASSERT_TRUE(request->IsFinished());
    request.reset();
    SpinEvents(100);
    EXPECT_EQ(recorder.Log().finished, 0);
}

} // namespace
