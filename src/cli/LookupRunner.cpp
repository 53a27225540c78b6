/*
 * Drives a lookup control's queued work to completion from the command line. RunLookups runs a Qt
 * event loop, draws progress on standard error from the control's signals, and quits when a 50 ms
 * timer finds no pending work. InterruptPipe turns SIGINT into a byte on a pipe, so lookups are
 * stopped from the event loop rather than from inside the signal handler. CollectRefusals connects
 * the refusal signal to a caller's list. Remaining sums the queued and running work and is the
 * measure behind the progress count.
 */
#include "cli/LookupRunner.h"

#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "store/ProjectNames.h"
#include "store/ProjectStore.h"
#include "store/UserQuestions.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zv::cli {

namespace {

constexpr int kIdleCheckMs = 50;
constexpr int kBarWidth = 30;
constexpr int kStatusWidth = 40;

int g_interruptPipe[2] = { -1, -1 };

// Only write is called here because the handler runs asynchronously to the program. The write end
// is non-blocking, so when the pipe is full the byte is dropped instead of the handler stalling.
extern "C" void OnInterruptSignal(int)
{
    const char byte = 1;
    if (g_interruptPipe[1] >= 0) [[maybe_unused]]
        const ssize_t written = ::write(g_interruptPipe[1], &byte, 1);
}

// Turns SIGINT into a readable byte on a pipe while it lives; the previous handler comes back
// afterwards.
class InterruptPipe
{
public:
    InterruptPipe()
    {
        // When the pipe cannot be made, both ends are set to -1 and no handler is installed. The
        // negative ReadFd then makes RunLookups skip the notifier, and Ctrl+C keeps its previous
        // behaviour.
        if (::pipe(g_interruptPipe) != 0) {
            g_interruptPipe[0] = g_interruptPipe[1] = -1;
            return;
        }
        for (int fd : g_interruptPipe)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        struct sigaction action = {};
        action.sa_handler = &OnInterruptSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART lets system calls interrupted by the signal resume instead of failing.
        action.sa_flags = SA_RESTART;
        m_installed = ::sigaction(SIGINT, &action, &m_previous) == 0;
    }
    // The previous SIGINT action is restored before the pipe is closed. The descriptors are then
    // reset to -1, which the handler checks before writing.
    ~InterruptPipe()
    {
        if (m_installed)
            ::sigaction(SIGINT, &m_previous, nullptr);
        for (int &fd : g_interruptPipe) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }
    int ReadFd() const { return g_interruptPipe[0]; }
    void Drain() const
    {
        char buffer[64];
        // Reads until the non-blocking read returns nothing, so several Ctrl+C presses become one
        // notification.
        while (::read(g_interruptPipe[0], buffer, sizeof buffer) > 0) { }
    }

private:
    struct sigaction m_previous = {};
    bool m_installed = false;
};

// What is still to do: queued lookups and snapshots, running requests and converters.
int Remaining(const CLookupControl &control)
{
    // A running snapshot adds one item; queued lookups, queued snapshots, active pool requests and
    // running converters each count one apiece.
    const CSnapshotFacility *snapshots = control.SnapshotFacility();
    return int(control.LookupQueue().size() + control.SnapshotQueue().size())
        + int(control.Pool().ActiveCount()) + control.RunningConverters()
        + (snapshots && snapshots->IsSnapshotRunning() ? 1 : 0);
}

} // namespace

void CollectRefusals(CliContext &ctx, CLookupControl &control, QStringList &refused)
{
    // The connection's context object is the control, so the handler is dropped together with it.
    // ctx and refused are captured by reference.
    QObject::connect(&control, &CLookupControl::LookupRefused, &control,
        [&ctx, &refused](const QString &key, const QString &kind, const QString &reason) {
            const QString text = QStringLiteral("%1 (%2) not looked up: %3").arg(key, kind, reason);
            refused.append(text);
            ctx.err << text << '\n';
            ctx.err.flush();
        });
}

bool RunLookups(CliContext &ctx, CLookupControl &control, QStringList *givenUp)
{
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    InterruptPipe interrupt;
    bool interrupted = false;
    QEventLoop loop;

    // total only grows: when new work is queued, remaining can exceed the first count, and
    // std::max raises total so done never goes negative. Example: with total 4 and remaining 6,
    // total becomes 6 and done is 0.
    int total = Remaining(control);
    QString status;
    int shownDone = -1;
    QString shownStatus;
    auto showProgress = [&] {
        const int remaining = Remaining(control);
        total = std::max(total, remaining);
        const int done = total - remaining;
        if (terminal) {
            // Example: done 3 of 12 gives 3*30/12 = 7 '#' and 23 '.'; with total 0 the bar is
            // full. The leading \r makes each update overwrite the previous one on a terminal.
            const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
            const QString bar
                = QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char('.'));
            ctx.err << "\r[" << bar << "] " << done << '/' << total << ' '
                    << status.left(kStatusWidth).leftJustified(kStatusWidth);
            ctx.err.flush();
        } else if (done != shownDone || status != shownStatus) {
            if (done != shownDone)
                ctx.err << done << '/' << total << ' ' << status << '\n';
            ctx.err.flush();
        }
        shownDone = done;
        shownStatus = status;
    };

    QObject::connect(&control, &CLookupControl::LookupStatus, &loop,
        [&](const QString &key, const QString &kind, const QString &text) {
            // An engine lookup is named with its page: "red shoes (Google, page 3 of 10)".
            const QString page = control.LookupPageName(key, kind);
            // An empty key, or a text equal to the page name, is shown as it is. Otherwise the
            // text is prefixed by the page name, or by key and kind when the control gives no page
            // name. Only on a terminal is the bar redrawn at once; otherwise the status waits for
            // the next counted line.
            if (key.isEmpty() || text == page)
                status = text;
            else if (!page.isEmpty())
                status = QStringLiteral("%1: %2").arg(page, text);
            else
                status = QStringLiteral("%1 (%2): %3").arg(key, kind, text);
            if (terminal)
                showProgress();
        });
    // Without a terminal every page started is a line of its own.
    QObject::connect(&control, &CLookupControl::LookupPageStarted, &loop,
        [&](const QString &key, const QString &kind, int, int) {
            if (terminal)
                return;
            ctx.err << shownDone << '/' << total << ' ' << control.LookupPageName(key, kind)
                    << '\n';
            ctx.err.flush();
        });
    QObject::connect(&control, &CLookupControl::LookupFinished, &loop,
        [&](const QString &key, const QString &kind, bool ok) {
            status = QStringLiteral("%1 (%2): %3")
                         .arg(key, kind, ok ? QStringLiteral("done") : QStringLiteral("failed"));
            showProgress();
        });

    QObject::connect(&control, &CLookupControl::SnapshotNotStarted, &loop,
        [&](const QString &url, const QString &reason, int attempts) {
            // Attempts below kSnapshotStartTries are ignored. At that count the snapshot is given
            // up, reported, and appended to givenUp when a list was passed. On a terminal a
            // newline first ends the progress line.
            if (attempts < kSnapshotStartTries)
                return;
            control.GiveUpSnapshot(url);
            const QString text
                = QStringLiteral("%1: the snapshot cannot be taken: %2").arg(url, reason);
            if (givenUp)
                givenUp->append(text);
            status = text;
            if (terminal)
                ctx.err << '\n';
            ctx.err << text << '\n';
            ctx.err.flush();
        });

    std::unique_ptr<QSocketNotifier> notifier;
    if (interrupt.ReadFd() >= 0) {
        notifier = std::make_unique<QSocketNotifier>(interrupt.ReadFd(), QSocketNotifier::Read);
        // This runs in the event loop, not in the signal handler. The pipe is drained and all
        // lookups are stopped, while the loop keeps going until the running work ends.
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &loop, [&] {
            interrupt.Drain();
            interrupted = true;
            control.StopAllLookups();
            status = QStringLiteral("stopping: waiting for the running lookups");
            showProgress();
        });
    }

    QTimer idleCheck;
    QObject::connect(&idleCheck, &QTimer::timeout, &loop, [&] {
        // The loop ends only here, when the control reports no pending work; after an interrupt
        // this still waits for lookups already running.
        if (!control.HasPendingWork())
            loop.quit();
    });

    showProgress();
    control.StartTimer();
    // One tick right away starts the work without waiting for the control's timer. If nothing is
    // pending after it, the loop is not entered at all.
    control.OnLookupTick();
    idleCheck.start(kIdleCheckMs);
    if (control.HasPendingWork())
        loop.exec();
    control.StopTimer();
    status = interrupted ? QStringLiteral("stopped") : QStringLiteral("done");
    showProgress();
    if (terminal)
        ctx.err << '\n';
    ctx.err.flush();
    // The final status and bar are drawn once more; the result is false only when Ctrl+C arrived
    // during the run.
    return !interrupted;
}

} // namespace zv::cli
