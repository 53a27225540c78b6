/*
 * Fetches rendered pages through an external helper program. FetchThroughBrowser either runs one
 * helper for the page through CSnapHelper or hands the page to a CBrowserSession. The session
 * spawns a "serve" helper on a Unix socket pair, sends one compact JSON request line per page and
 * reads until a JSON object line answers it. m_fetchMutex lets one page through at a time. m_mutex
 * guards the pid, socket and idle state shared with a watch thread that stops an idle helper. A
 * helper found dead, timed out, aborted or answering too much is killed, and the next page starts
 * a new one.
 */
#include "http/BrowserFetch.h"

#include "page/SnapHelper.h"
#include "page/SnapshotPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so the helper inherits this process's environment.
extern char **environ;

namespace zv {

namespace {

// The page-load limit when the request sets none of its own.
constexpr quint32 kUnlimitedRequestMs = 180000;
// Starting the browser and reading the document, on top of the page's load limit.
constexpr int kStartAllowanceMs = 30000;
constexpr int kPollMs = 50;
// The most a helper's answer may hold: far more than any result page.
constexpr qsizetype kMaxAnswerBytes = 256 * 1024 * 1024;
// How long a helper told to end may take before it is killed.
constexpr int kEndWaitMs = 5000;

// 0 means no limit of the request's own and becomes 180000 ms. Values are capped at INT_MAX/4 so
// the sums with the other waits stay in range.
int PageLimitMs(quint32 timeoutMs)
{
    return int(std::min<quint32>(
        timeoutMs == 0 ? kUnlimitedRequestMs : timeoutMs, std::numeric_limits<int>::max() / 4));
}

// Negative waits become 0, which also leaves out the --solve argument.
int SolveWaitMs(const BrowserFetchOptions &options)
{
    return std::clamp(options.solveWaitMs, 0, std::numeric_limits<int>::max() / 4);
}

BrowserFetchResult Failure(const QString &reason)
{
    BrowserFetchResult result;
    result.error = QStringLiteral("Browser fetch failed: %1").arg(reason);
    return result;
}

// Writes all of `bytes`; false when the other end is gone.
bool SendAll(int fd, const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n
            = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Waits up to `ms` for the process to end; true when it has (and is reaped).
bool Reap(int pid, int ms)
{
    // Checks every 10 ms, so 5000 ms is about 500 checks. ECHILD means the child was reaped
    // already and counts as ended.
    for (int waited = 0;; waited += 10) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno == ECHILD))
            return true;
        if (waited >= ms)
            return false;
        ::usleep(10000);
    }
}

} // namespace

QString DefaultBrowserProfileFolder()
{
    return QDir(DefaultAppDataFolder()).filePath(QStringLiteral("browser"));
}

BrowserFetchResult FetchThroughBrowser(const BrowserFetchOptions &options, const QString &url,
    quint32 timeoutMs, const std::atomic<bool> *abort)
{
    // A session's own helper takes the page; the helper and profile chosen below are then not
    // used.
    if (options.session)
        return options.session->Fetch(url, timeoutMs, abort);
    const QString program
        = options.helperProgram.isEmpty() ? CSnapHelper::DefaultProgram() : options.helperProgram;
    const QString profile
        = options.profileDir.isEmpty() ? DefaultBrowserProfileFolder() : options.profileDir;
    const int limitMs = int(std::min<quint32>(
        timeoutMs == 0 ? kUnlimitedRequestMs : timeoutMs, std::numeric_limits<int>::max() / 4));
    const int solveWaitMs = std::clamp(options.solveWaitMs, 0, std::numeric_limits<int>::max() / 4);

    CSnapHelper helper(program);
    // Start-up plus the solving wait: 30000 + 180000 = 210000 ms on defaults.
    helper.SetCaptureAllowanceMs(kStartAllowanceMs + solveWaitMs);
    const SnapHelperResult answer = helper.RenderedHtml(url, limitMs, profile, abort, solveWaitMs);

    BrowserFetchResult result;
    if (!answer.Ok()) {
        // The helper's message is used, or its bare status when it gives none.
        const QString reason = answer.message.isEmpty() ? answer.status : answer.message;
        result.error = QStringLiteral("Browser fetch failed: %1").arg(reason);
        return result;
    }
    result.html = answer.html;
    result.finalUrl = answer.url;
    return result;
}

} // namespace zv

namespace zv {

CBrowserSession::CBrowserSession(BrowserFetchOptions options)
    : m_options(std::move(options))
{
    // The session's copy drops the session pointer so its options never point back at a session.
    m_options.session.reset();
    // Idle time counts from construction until a fetch ends.
    m_lastUse = std::chrono::steady_clock::now();
}

// The watch thread is told to close and joined first, so it cannot stop the helper at the same
// time. The fetch mutex then waits out a fetch under way before the helper is asked to end.
CBrowserSession::~CBrowserSession()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    if (m_watch.joinable())
        m_watch.join();
    const std::lock_guard fetching(m_fetchMutex);
    StopHelper(false);
}

void CBrowserSession::SetIdleLimitMs(int ms)
{
    {
        const std::lock_guard lock(m_mutex);
        // Waking the watch makes it work out its deadline again with the new limit.
        m_idleMs = std::max(ms, 0);
    }
    m_wake.notify_all();
}

bool CBrowserSession::IsRunning() const
{
    const std::lock_guard lock(m_mutex);
    return m_pid > 0;
}

int CBrowserSession::HelperStarts() const
{
    const std::lock_guard lock(m_mutex);
    return m_starts;
}

bool CBrowserSession::StartHelper(QString *error)
{
    const QString program = m_options.helperProgram.isEmpty() ? CSnapHelper::DefaultProgram()
                                                              : m_options.helperProgram;
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        *error = QStringLiteral("%1 is missing").arg(program);
        return false;
    }
    const QString profile
        = m_options.profileDir.isEmpty() ? DefaultBrowserProfileFolder() : m_options.profileDir;
    // argv points into these byte arrays, so they must live until posix_spawn returns.
    std::vector<QByteArray> arguments { QFile::encodeName(program), "serve", "--profile",
        QFile::encodeName(profile) };
    if (SolveWaitMs(m_options) > 0) {
        arguments.push_back("--solve");
        arguments.push_back(QByteArray::number(SolveWaitMs(m_options)));
    }
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int sockets[2] = { -1, -1 };
    // SOCK_CLOEXEC keeps both ends out of other children; dup2 in the spawn actions gives the
    // helper its copy as stdin and stdout without that flag.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        *error = QStringLiteral("no socket for the helper: %1")
                     .arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, sockets[1], STDOUT_FILENO);
    // The helper's diagnostics are of no use here; only its answer lines count.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // Our copy of the helper's end is closed after the spawn, so the helper's exit can show as end
    // of file on our end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(sockets[1]);
    if (spawned != 0) {
        ::close(sockets[0]);
        *error = QStringLiteral("%1 did not start: %2")
                     .arg(program, QString::fromLocal8Bit(strerror(spawned)));
        return false;
    }
    // The watch thread is made once, on the first successful start, and joined only in the
    // destructor.
    const std::lock_guard lock(m_mutex);
    m_pid = pid;
    m_socket = sockets[0];
    ++m_starts;
    // The watch that ends an idle helper runs from the first start on.
    if (!m_watch.joinable())
        m_watch = std::thread([this] { IdleWatch(); });
    return true;
}

void CBrowserSession::StopHelper(bool kill)
{
    int pid = -1;
    int socket = -1;
    {
        const std::lock_guard lock(m_mutex);
        // Pid and socket are swapped out under the lock, so another caller then sees -1.
        std::swap(pid, m_pid);
        std::swap(socket, m_socket);
    }
    if (socket >= 0)
        ::shutdown(socket, SHUT_WR); // the end of its input: the helper ends
    if (pid > 0) {
        // A gentle stop waits up to 5000 ms after the input ends. A forced stop, or a helper still
        // running after that, gets SIGKILL and another wait of up to 5000 ms.
        if (kill || !Reap(pid, kEndWaitMs)) {
            ::kill(pid, SIGKILL);
            Reap(pid, kEndWaitMs);
        }
    }
    if (socket >= 0)
        ::close(socket);
}

bool CBrowserSession::ReapEndedHelper(int *status)
{
    int pid = -1;
    {
        const std::lock_guard lock(m_mutex);
        pid = m_pid;
    }
    // With WNOHANG a helper still running leaves everything as it is.
    if (pid <= 0 || ::waitpid(pid, status, WNOHANG) != pid)
        return false;
    {
        const std::lock_guard lock(m_mutex);
        m_pid = -1;
    }
    // With m_pid already cleared, this only shuts down and closes the socket.
    StopHelper(true); // closes our end
    return true;
}

// The lock is dropped before m_fetchMutex is tried, so m_fetchMutex is never awaited while m_mutex
// is held; Fetch takes them in the order m_fetchMutex, then m_mutex.
void CBrowserSession::IdleWatch()
{
    std::unique_lock lock(m_mutex);
    while (!m_closing) {
        const auto idleUntil = m_lastUse + std::chrono::milliseconds(m_idleMs);
        if (m_pid > 0 && !m_fetching && std::chrono::steady_clock::now() >= idleUntil) {
            lock.unlock();
            {
                // Not while a page is being fetched: that one keeps the helper.
                std::unique_lock fetching(m_fetchMutex, std::try_to_lock);
                if (fetching.owns_lock()) {
                    bool idle = false;
                    {
                        // Checked again because a fetch may have ended and moved m_lastUse between
                        // the unlock and the try-lock.
                        const std::lock_guard check(m_mutex);
                        idle = std::chrono::steady_clock::now()
                            >= m_lastUse + std::chrono::milliseconds(m_idleMs);
                    }
                    if (idle)
                        StopHelper(false);
                }
            }
            lock.lock();
            continue;
        }
        // With a helper and no fetch it sleeps until the idle deadline, otherwise for up to 500
        // ms. SetIdleLimitMs, the end of a fetch and the destructor wake it early.
        if (m_pid > 0 && !m_fetching)
            m_wake.wait_until(lock, idleUntil);
        else
            m_wake.wait_for(lock, std::chrono::milliseconds(500));
    }
}

BrowserFetchResult CBrowserSession::Fetch(
    const QString &url, quint32 timeoutMs, const std::atomic<bool> *abort)
{
    const std::lock_guard fetching(m_fetchMutex);
    // Marks a fetch as under way for the watch. On every return path it clears the mark, restarts
    // the idle clock and wakes the watch.
    struct Busy
    {
        CBrowserSession &session;
        explicit Busy(CBrowserSession &s)
            : session(s)
        {
            const std::lock_guard lock(session.m_mutex);
            session.m_fetching = true;
        }
        ~Busy()
        {
            {
                const std::lock_guard lock(session.m_mutex);
                session.m_fetching = false;
                session.m_lastUse = std::chrono::steady_clock::now();
            }
            session.m_wake.notify_all();
        }
    } busy(*this);

    const int limitMs = PageLimitMs(timeoutMs);
    int socket = -1;
    int ended = 0;
    // A helper that ended between pages is reaped first, leaving socket -1 so a new one is
    // started.
    if (!ReapEndedHelper(&ended)) {
        const std::lock_guard lock(m_mutex);
        socket = m_socket; // else it ended since the last page: a new one takes this page
    }
    // One compact JSON object a line, e.g. {"url":…,"limit":180000}.
    const QByteArray request = QJsonDocument(QJsonObject { { QStringLiteral("url"), url },
                                                 { QStringLiteral("limit"), limitMs } })
                                   .toJson(QJsonDocument::Compact)
        + '\n';
    // StopHelper(true) clears any leftover helper and socket before the restart.
    if (socket < 0 || !SendAll(socket, request)) {
        // Not running, or it ended since the last page: start one.
        StopHelper(true);
        QString error;
        if (!StartHelper(&error))
            return Failure(error);
        const std::lock_guard lock(m_mutex);
        socket = m_socket;
        if (!SendAll(socket, request))
            return Failure(QStringLiteral("the browser did not take the page"));
    }

    // On defaults with no request limit: 180000 + 180000 + 30000 = 390000 ms.
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::milliseconds(qint64(limitMs) + SolveWaitMs(m_options) + kStartAllowanceMs);
    QByteArray answer;
    while (true) {
        // Lines that are not JSON objects are skipped; the first object line is the answer.
        const qsizetype lineEnd = answer.indexOf('\n');
        if (lineEnd >= 0) {
            const QByteArray line = answer.left(lineEnd).trimmed();
            answer.remove(0, lineEnd + 1);
            const QJsonDocument document = QJsonDocument::fromJson(line);
            if (!document.isObject())
                continue; // not an answer line
            const QJsonObject object = document.object();
            const QString status = object.value(QStringLiteral("status")).toString();
            // Any status other than "ok" ends the page with an error.
            if (status != QLatin1String("ok")) {
                const QString message = object.value(QStringLiteral("message")).toString();
                return Failure(message.isEmpty() ? status : message);
            }
            BrowserFetchResult result;
            result.html = object.value(QStringLiteral("html")).toString();
            result.finalUrl = object.value(QStringLiteral("url")).toString();
            return result;
        }
        // Abort and deadline are checked between 50 ms polls, so a cancel is noticed within about
        // that time.
        if (abort && abort->load()) {
            StopHelper(true);
            return Failure(QStringLiteral("the page was cancelled"));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            StopHelper(true);
            return Failure(QStringLiteral("the browser did not answer within %1 ms")
                               .arg(qint64(limitMs) + SolveWaitMs(m_options) + kStartAllowanceMs));
        }
        pollfd poll { socket, POLLIN, 0 };
        const int ready = ::poll(&poll, 1, kPollMs);
        if (ready <= 0) {
            // Its page processes may hold our socket open a while after the helper died.
            int status = 0;
            if (ReapEndedHelper(&status)) {
                return Failure(WIFSIGNALED(status)
                        ? QStringLiteral("the browser died (signal %1)").arg(WTERMSIG(status))
                        : QStringLiteral("the browser ended without an answer"));
            }
            continue;
        }
        char buffer[65536];
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        // A result of 0 means the helper's end has closed.
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0) {
            // The helper ended without an answer: it died.
            StopHelper(true);
            return Failure(QStringLiteral("the browser ended without an answer"));
        }
        answer.append(buffer, qsizetype(got));
        // Over 256 MiB buffered without a complete answer line, the helper is killed.
        if (answer.size() > kMaxAnswerBytes) {
            StopHelper(true);
            return Failure(QStringLiteral("the browser said too much"));
        }
    }
}

} // namespace zv
