/*
 * Tests how CHttpRequestPool takes entries of the form url::tag1::tag2 from a queue and starts
 * them as CHttpGet requests. Covered are the cap on simultaneous requests, the settings copied
 * into each request, per-host pacing after a returned request, queue rotation and teardown. The
 * fixture gives the pool its own settings file, a clock that returns m_now and a random source
 * that returns m_random, so the test sets each pacing decision. Each Step is one admission pass
 * that returns kStarted, kMustWait or kNothingToStart and removes the entry it starts. Host stamps
 * are written on ReturnRequest or directly through Throttles. The browser tests route selected
 * entries through an external helper process.
 */
#include "HttpTestSupport.h"

#include "http/HttpRequestPool.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/types.h>

using namespace zvtest;
using zv::CHttpRequestPool;

namespace {

// A pool on its own settings file, with a clock and a random source the test turns.
class HttpRequestPoolTest : public ::testing::Test
{
protected:
    HttpRequestPoolTest()
        : m_settings(m_dir.filePath(QStringLiteral("settings.ini")))
    {
        // Answers every path with ok, so any Entry path reaches a live handler.
        m_server.Server().Get(".*", [](const httplib::Request &, httplib::Response &res) {
            res.set_content("ok", "text/plain");
        });
        m_pool = std::make_unique<CHttpRequestPool>(
            m_settings, [this] { return m_now; }, [this] { return m_random; });
        m_pool->SetExitPassWait(std::chrono::milliseconds(10));
    }

    ~HttpRequestPoolTest() override { m_pool.reset(); }

    // A queue entry for a host: the local server under a name of its own is not reachable,
    // so every host is the server's address with a distinct path (host = address).
    QString Entry(const QString &path, const QString &tag1 = QStringLiteral("key"),
        const QString &tag2 = QStringLiteral("Google")) const
    {
        return m_server.Url(path) + QStringLiteral("::") + tag1 + QStringLiteral("::") + tag2;
    }

    // An entry for a host of its own: a closed port on the loopback address.
    static QString EntryForPort(int port, const QString &tag2 = QStringLiteral("Google"))
    {
        return QStringLiteral("http://127.0.0.1:%1/x::key::%2").arg(port).arg(tag2);
    }

    int Step(QStringList &queue, bool rotate = true)
    {
        // Passes * as the content type; the started request reports it back from GetContentType.
        return m_pool->StartNextQueued(queue, QStringLiteral("*"), rotate);
    }

    void StampAt(const QString &host, const QDateTime &when)
    {
        m_pool->Throttles().StampHost(host, when);
    }

    QTemporaryDir m_dir;
    zv::CSettingsStore m_settings;
    LocalHttpServer m_server;
    // A fixed starting time; tests move it forward themselves, and the pool reads it on every
    // step.
    QDateTime m_now = QDateTime(QDate(2024, 5, 6), QTime(12, 0, 0));
    int m_random = 0;
    std::unique_ptr<CHttpRequestPool> m_pool;
};

TEST_F(HttpRequestPoolTest, AdmitsUpToTheLimitPlusOne)
{
    QStringList queue;
    // Every entry has a distinct path and key, and the _NOHCW tag turns off host pacing, so only
    // the connection cap decides.
    for (int i = 0; i < 7; ++i)
        queue << Entry(QStringLiteral("/r%1").arg(i), QStringLiteral("k%1").arg(i),
            QStringLiteral("Google_NOHCW"));
    // Five start under the default setting and the sixth must wait, leaving two of the seven
    // entries queued.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Step(queue), CHttpRequestPool::kStarted) << i;
    EXPECT_EQ(m_pool->ActiveCount(), 5);
    EXPECT_EQ(Step(queue), CHttpRequestPool::kMustWait);
    EXPECT_EQ(queue.size(), 2);

    // A full pool answers "wait" even with nothing queued.
    QStringList empty;
    // A full pool answers kMustWait even for an empty queue, where an idle pool would answer
    // kNothingToStart.
    EXPECT_EQ(Step(empty), CHttpRequestPool::kMustWait);

    // The limit is read at every step.
    m_settings.SetInt(zv::section::Settings, zv::key::MaxSimulHttpConnections, 5);
    // With the setting at 5 a sixth request is admitted and a seventh waits, so the pool runs one
    // request more than the setting.
    EXPECT_EQ(Step(queue), CHttpRequestPool::kStarted);
    EXPECT_EQ(Step(queue), CHttpRequestPool::kMustWait);
}

TEST_F(HttpRequestPoolTest, EmptyQueueStartsNothing)
{
    QStringList queue;
    EXPECT_EQ(Step(queue), CHttpRequestPool::kNothingToStart);
    EXPECT_FALSE(m_pool->HasActiveRequests());
}

TEST_F(HttpRequestPoolTest, StartedRequestCarriesTagFlagsIdAndTimeout)
{
    // The timeout setting is in seconds: 7 becomes 7000 ms on the request.
    m_settings.SetInt(zv::section::Settings, zv::key::HttpTimeout, 7);
    m_settings.SetInt(zv::section::Settings, zv::key::MaxPageBytes, 5000);
    QStringList queue
        = { Entry(QStringLiteral("/a"), QStringLiteral("seo tools"), QStringLiteral("Bing")),
              Entry(QStringLiteral("/b"), QString(), QStringLiteral("URL_NOREDIR_NOHCW")),
              Entry(QStringLiteral("/c"), QString(), QString()) };
    ASSERT_EQ(Step(queue), CHttpRequestPool::kStarted);
    ASSERT_EQ(Step(queue), CHttpRequestPool::kStarted);
    ASSERT_EQ(Step(queue), CHttpRequestPool::kStarted);
    ASSERT_EQ(m_pool->ActiveCount(), 3);

    const zv::CHttpGet *first = m_pool->ActiveRequests().GetAt(0);
    // With both tags set, the tag is tag1, four colons, then tag2.
    EXPECT_EQ(first->GetTag(), QStringLiteral("seo tools::::Bing"));
    EXPECT_EQ(first->GetUrl(), m_server.Url(QStringLiteral("/a")));
    // Ids are handed out from 0 in start order, so after three starts the next id is 3.
    EXPECT_EQ(first->GetRequestId(), 0);
    EXPECT_EQ(first->GetTimeoutMs(), 7000u);
    EXPECT_EQ(first->GetNotifyMessage(), zv::WM_HTTP_NOTIFY);
    // The byte cap stays at 0xFFFFFFFF, while MaxPageBytes is carried in its own field.
    EXPECT_EQ(first->GetMaxBytes(), 0xFFFFFFFFu);
    EXPECT_EQ(first->GetMaxPageBytes(), 5000);
    EXPECT_EQ(first->GetContentType(), QStringLiteral("*"));
    EXPECT_FALSE(first->GetNoRedirect());

    const zv::CHttpGet *second = m_pool->ActiveRequests().GetAt(1);
    // With an empty tag1 the tag is tag2 alone, and NOREDIR inside it turns redirects off.
    EXPECT_EQ(second->GetTag(), QStringLiteral("URL_NOREDIR_NOHCW"));
    EXPECT_EQ(second->GetRequestId(), 1);
    EXPECT_TRUE(second->GetNoRedirect());

    const zv::CHttpGet *third = m_pool->ActiveRequests().GetAt(2);
    // With both tags empty, the URL itself becomes the tag.
    EXPECT_EQ(third->GetTag(), m_server.Url(QStringLiteral("/c")));
    EXPECT_EQ(m_pool->NextRequestId(), 3);
}

TEST_F(HttpRequestPoolTest, CompletionNoticeLeadsToStampAndRemoval)
{
    QStringList queue = { Entry(QStringLiteral("/a")) };
    zv::CHttpGet *finished = nullptr;
    QObject::connect(m_pool->NotifyTarget(), &zv::CHttpNotifyTarget::RequestFinished,
        m_pool->NotifyTarget(), [&](zv::CHttpGet *request, bool) { finished = request; });
    ASSERT_EQ(Step(queue), CHttpRequestPool::kStarted);
    ASSERT_TRUE(WaitUntil([&] { return finished != nullptr; }, 5000));
    EXPECT_EQ(finished->GetBody(), QStringLiteral("ok"));
    // Completion alone records no host access; the stamp is written only when the request is
    // handed back.
    EXPECT_FALSE(m_pool->Throttles().GetLastAccess(m_server.Host()).isValid());

    EXPECT_TRUE(m_pool->ReturnRequest(finished));
    EXPECT_FALSE(m_pool->HasActiveRequests());
    // The stamp time comes from the injected clock, so it equals m_now.
    EXPECT_EQ(m_pool->Throttles().GetLastAccess(m_server.Host()), m_now);
    // ReturnRequest already removed the request, so a second removal finds nothing.
    EXPECT_FALSE(m_pool->RemoveRequest(finished));
}

TEST_F(HttpRequestPoolTest, SecondRequestToAHostWaitsFiveToTwentyFourSeconds)
{
    const QString host = QStringLiteral("127.0.0.1:9");
    struct Case
    {
        int random;
        int waitSeconds; // 5 + random mod 20
    };
    // 32767 mod 20 = 7 gives 12 s, 20 wraps to 0 just like 0 itself, and 19 gives the largest
    // wait, 24 s.
    const Case cases[] = { { 0, 5 }, { 20, 5 }, { 19, 24 }, { 32767, 12 } };
    for (const Case &c : cases) {
        m_random = c.random;
        const QDateTime completed = m_now;
        StampAt(host, completed);
        QStringList queue = { EntryForPort(9) };
        // One second early the entry must still wait; at exactly the wait it starts and leaves the
        // queue.
        m_now = completed.addSecs(c.waitSeconds - 1);
        EXPECT_EQ(Step(queue), CHttpRequestPool::kMustWait) << c.random;
        m_now = completed.addSecs(c.waitSeconds);
        EXPECT_EQ(Step(queue), CHttpRequestPool::kStarted) << c.random;
        EXPECT_TRUE(queue.isEmpty());
        m_now = m_now.addSecs(100);
    }
}

TEST_F(HttpRequestPoolTest, FirstRequestToAHostNeverWaits)
{
    // Two entries to one host start one after the other: neither has completed yet.
    QStringList queue = { EntryForPort(9), EntryForPort(9) };
    EXPECT_EQ(Step(queue), CHttpRequestPool::kStarted);
    EXPECT_EQ(Step(queue), CHttpRequestPool::kStarted);
}

TEST_F(HttpRequestPoolTest, PerHostWaitsComeFromTheHostsSection)
{
    const QString host = QStringLiteral("127.0.0.1:9");
    // Settings in a section named after the host replace the default 5 to 24 s range.
    m_settings.SetInt(host, zv::key::ConnectionMinWait, 60);
    m_settings.SetInt(host, zv::key::ConnectionMaxWait, 0); // counts as 1
    m_random = 12345;
    StampAt(host, m_now);
    QStringList queue = { EntryForPort(9) };
    m_now = m_now.addSecs(59);
    // With m_random at 12345 the wait still comes out at exactly 60 s: at 59 s the entry waits, at
    // 60 s it starts.
    EXPECT_EQ(Step(queue), CHttpRequestPool::kMustWait);
    m_now = m_now.addSecs(1);
    EXPECT_EQ(Step(queue), CHttpRequestPool::kStarted);
}

TEST_F(HttpRequestPoolTest, RotationLetsAFreeHostPassAWaitingOne)
{
    StampAt(QStringLiteral("127.0.0.1:9"), m_now);
    const QString waiting = EntryForPort(9);
    const QString free = EntryForPort(10);

    QStringList queue = { waiting, free };
    // Without rotation a waiting head entry blocks the queue, and the order is kept.
    EXPECT_EQ(Step(queue, false), CHttpRequestPool::kMustWait);
    EXPECT_EQ(queue, (QStringList { waiting, free }));

    EXPECT_EQ(Step(queue, true), CHttpRequestPool::kMustWait);
    // With rotation the waiting entry moves to the back, so the next step tries port 10, which has
    // no stamp and starts.
    EXPECT_EQ(queue, (QStringList { free, waiting }));
    EXPECT_EQ(Step(queue, true), CHttpRequestPool::kStarted);
    EXPECT_EQ(queue, (QStringList { waiting }));
}

TEST_F(HttpRequestPoolTest, NoHostWaitFlagSkipsThePacing)
{
    StampAt(QStringLiteral("127.0.0.1:9"), m_now);
    // _NOHCW is found inside the tag even with other characters around it.
    QStringList queue = { EntryForPort(9, QStringLiteral("x_NOHCWy")) };
    EXPECT_EQ(Step(queue), CHttpRequestPool::kStarted);
}

TEST_F(HttpRequestPoolTest, StampBefore1971CountsAsNeverSeen)
{
    // A stamp from mid-1970 is treated as no stamp at all, so the entry starts at once.
    StampAt(QStringLiteral("127.0.0.1:9"), QDateTime(QDate(1970, 6, 1), QTime(0, 0)));
    QStringList queue = { EntryForPort(9) };
    EXPECT_EQ(Step(queue), CHttpRequestPool::kStarted);
}

TEST_F(HttpRequestPoolTest, HostsAreMatchedWithoutRegardToCase)
{
    m_pool->Throttles().StampHost(QStringLiteral("Example.COM"), m_now);
    m_now = m_now.addSecs(3);
    // The pool's own StampHost uses the clock, now 3 s later, and updates the same entry despite
    // the different case.
    m_pool->StampHost(QStringLiteral("example.com"));
    EXPECT_EQ(m_pool->Throttles().GetSize(), 1);
    EXPECT_EQ(m_pool->Throttles().GetLastAccess(QStringLiteral("EXAMPLE.com")), m_now);
    EXPECT_FALSE(m_pool->Throttles().GetLastAccess(QStringLiteral("other.com")).isValid());
}

TEST_F(HttpRequestPoolTest, FourWaitingEntriesMakeOneTickWaitFourTimes)
{
    QStringList queue;
    // Four hosts on ports 9 to 12, all stamped now, so every entry has to wait.
    for (int port = 9; port < 13; ++port) {
        StampAt(QStringLiteral("127.0.0.1:%1").arg(port), m_now);
        queue << EntryForPort(port);
    }
    int waits = 0;
    for (int call = 0; call < 4; ++call) {
        const int result = Step(queue);
        if (result == CHttpRequestPool::kStarted)
            break;
        waits += result == CHttpRequestPool::kMustWait;
    }
    // Each rotating step sends one waiting entry to the back, so all four are tried once, none
    // starts and the queue still holds four.
    EXPECT_EQ(waits, 4);
    EXPECT_FALSE(m_pool->HasActiveRequests());
    EXPECT_EQ(queue.size(), 4);
}

TEST_F(HttpRequestPoolTest, AdmissionDoesNotRunInsideItself)
{
    int nested = -1;
    QStringList inner = { EntryForPort(10) };
    std::unique_ptr<CHttpRequestPool> pool;
    // This pool's random source calls back into the pool, and it is consulted while pacing the
    // stamped host on port 9.
    pool = std::make_unique<CHttpRequestPool>(
        m_settings, [this] { return m_now; },
        [&]() {
            nested = pool->StartNextQueued(inner, QStringLiteral("*"), true);
            return 0;
        });
    pool->Throttles().StampHost(QStringLiteral("127.0.0.1:9"), m_now);
    QStringList queue = { EntryForPort(9) };
    EXPECT_EQ(pool->StartNextQueued(queue, QStringLiteral("*"), true), CHttpRequestPool::kMustWait);
    // The nested call returns kNothingToStart and leaves its queue alone, so admission does not
    // re-enter while a pass is running.
    EXPECT_EQ(nested, CHttpRequestPool::kNothingToStart);
    EXPECT_EQ(inner.size(), 1);
}

TEST_F(HttpRequestPoolTest, DestroyingThePoolCancelsStalledRequests)
{
    // The handler holds the connection for up to a minute; its sleep ends only when the server is
    // destroyed after the pool.
    RawHttpServer stalled([](RawConnection &c) {
        c.ReadRequest();
        c.Sleep(60000);
    });
    QStringList queue = { stalled.Url(QStringLiteral("/")) + QStringLiteral("::k::Google") };
    ASSERT_EQ(Step(queue), CHttpRequestPool::kStarted);
    ASSERT_TRUE(WaitUntil([&] { return stalled.Connections() > 0; }, 5000));
    QElapsedTimer timer;
    timer.start();
    m_pool.reset();
    // Destroying the pool has to cancel the request instead of waiting on the stalled server.
    EXPECT_LT(timer.elapsed(), 1000);
}

} // namespace

// Requests the browser rule picks run through the helper (here a stand-in script that answers
// as the helper does), one at a time, with the request's time-out as the page limit; the
// helper's failure is the request's error, and only http and https addresses are loaded.
TEST_F(HttpRequestPoolTest, BrowserRequestsRunOneAtATimeThroughTheHelper)
{
    const QString helper = m_dir.filePath(QStringLiteral("stand-in-snap"));
    // The script fails any URL on port 1002 with a timeout status and exit code 1. Otherwise it
    // waits 0.3 s, puts all its arguments in the html field and its second argument in url.
    ASSERT_TRUE(WriteFileBytes(helper,
        "#!/bin/sh\n"
        "case \"$2\" in\n"
        "*:1002/*) echo '{\"status\":\"timeout\",\"message\":\"the page did not load\"}'; exit "
        "1;;\n"
        "esac\n"
        "sleep 0.3\n"
        "printf '{\"status\":\"ok\",\"html\":\"<p>%s</p>\",\"url\":\"%s\"}\\n' \"$*\" \"$2\"\n"));
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The 5-second timeout reaches the helper as --limit 5000.
    m_settings.SetInt(zv::section::Settings, zv::key::HttpTimeout, 5);
    // Only entries whose tag2 is Google go through the helper; the Bing entry takes the normal
    // request path.
    m_pool->SetBrowserFetch(
        [](const QString &, const QString &tag2) { return tag2 == QStringLiteral("Google"); },
        { helper, QStringLiteral("/profile"), 0 });

    QStringList queue { EntryForPort(1001), EntryForPort(1002),
        EntryForPort(1003, QStringLiteral("Bing")) };
    ASSERT_EQ(Step(queue), CHttpRequestPool::kStarted);
    // The second Google entry finds the helper busy and is rotated to the back.
    EXPECT_EQ(Step(queue), CHttpRequestPool::kMustWait); // the browser is busy: rotated
    EXPECT_EQ(Step(queue), CHttpRequestPool::kStarted); // Bing over libcurl meanwhile
    EXPECT_EQ(queue, QStringList { EntryForPort(1002) });
    zv::CHttpGet *first = m_pool->ActiveRequests().GetAt(0);
    EXPECT_TRUE(first->IsBrowserFetch());
    EXPECT_FALSE(m_pool->ActiveRequests().GetAt(1)->IsBrowserFetch());
    ASSERT_TRUE(WaitUntil([&] { return first->IsFinished(); }, 10000));
    EXPECT_EQ(first->GetError(), QString());
    // The helper received html, the URL, --limit 5000 and --profile /profile, in that order.
    EXPECT_EQ(first->GetBody(),
        QStringLiteral("<p>html http://127.0.0.1:1001/x --limit 5000 --profile /profile</p>"));
    m_pool->ReturnRequest(first);

    ASSERT_EQ(Step(queue), CHttpRequestPool::kStarted);
    // Index 1, because the Bing request still sits at index 0 after the first request was
    // returned.
    zv::CHttpGet *second = m_pool->ActiveRequests().GetAt(1);
    ASSERT_TRUE(WaitUntil([&] { return second->IsFinished(); }, 10000));
    // The helper's message, with a prefix, becomes the request error, and no body is kept.
    EXPECT_EQ(second->GetError(), QStringLiteral("Browser fetch failed: the page did not load"));
    EXPECT_TRUE(second->GetBody().isEmpty());
    m_pool->ReturnRequest(second);

    // A file URL matches the Google selector but ends with an error instead of being loaded.
    QStringList local { QStringLiteral("file:///etc/passwd::key::Google") };
    ASSERT_EQ(Step(local), CHttpRequestPool::kStarted);
    zv::CHttpGet *file = m_pool->ActiveRequests().GetAt(1);
    ASSERT_TRUE(WaitUntil([&] { return file->IsFinished(); }, 10000));
    EXPECT_EQ(file->GetError(), QStringLiteral("Not an http request"));
}

// A browser request still running when the pool goes is cancelled: its helper is killed at once.
TEST_F(HttpRequestPoolTest, DestroyingThePoolKillsARunningHelper)
{
    const QString helper = m_dir.filePath(QStringLiteral("stalled-snap"));
    const QString pidFile = m_dir.filePath(QStringLiteral("helper.pid"));
    ASSERT_TRUE(
        WriteFileBytes(helper, "#!/bin/sh\necho $$ > '" + pidFile.toUtf8() + "'\nexec sleep 60\n"));
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_pool->SetBrowserFetch([](const QString &, const QString &) { return true; },
        { helper, m_dir.filePath(QStringLiteral("profile")), 0 });
    QStringList queue { EntryForPort(1001) };
    ASSERT_EQ(Step(queue), CHttpRequestPool::kStarted);
    ASSERT_TRUE(WaitUntil([&] { return ReadFileBytes(pidFile).trimmed().toInt() > 0; }, 5000));
    const pid_t pid = pid_t(ReadFileBytes(pidFile).trimmed().toInt());
    // Signal 0 only checks that the process exists.
    ASSERT_EQ(::kill(pid, 0), 0); // it runs

    QElapsedTimer timer;
    timer.start();
    m_pool.reset();
    EXPECT_LT(timer.elapsed(), 5000);
    // kill with signal 0 still succeeds for an unreaped zombie, so a failure here means the helper
    // was both killed and waited for.
    EXPECT_NE(::kill(pid, 0), 0); // killed and reaped
}
