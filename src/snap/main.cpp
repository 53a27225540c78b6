// zentravox-snap: the page-capture helper of ZENTRAVOX.
//
//   zentravox-snap capture URL IMAGE [--limit MS]
//   zentravox-snap html URL [--limit MS] [--wait MS] [--profile DIR] [--solve MS]
//   zentravox-snap serve [--wait MS] [--profile DIR] [--solve MS]
//   zentravox-snap scale SRC DST WIDTH HEIGHT
//   zentravox-snap --version
//
// Each command prints one JSON line {"width", "height", "links", "status"[, "message"]} on
// standard output ("html" adds the rendered document as "html" and the final address as "url");
// exit status 0 on success, 1 when the page or image failed, 2 for a bad command line.
//
// "serve" is "html" for many pages in one browser: it reads requests from standard input, one
// a line (a URL, or {"url": URL, "limit": MS}), loads them one after another and prints one
// answer line for each, as "html" does. It ends when its standard input ends.

#include "ImageScale.h"
#include "PageCapture.h"
#include "PageHtml.h"
#include "SnapResult.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <deque>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using zv::snap::SnapResult;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kDefaultLimitMs = 8000;
constexpr int kMaxLimitMs = 10 * 60 * 1000;

const char kUsage[] = "usage: zentravox-snap capture URL IMAGE [--limit MS]\n"
                      "       zentravox-snap html URL [--limit MS] [--wait MS] [--profile DIR]"
                      " [--solve MS]\n"
                      "       zentravox-snap serve [--wait MS] [--profile DIR] [--solve MS]\n"
                      "       zentravox-snap scale SRC DST WIDTH HEIGHT\n"
                      "       zentravox-snap --version\n";

int Usage(const char *problem)
{
    std::fprintf(stderr, "zentravox-snap: %s\n%s", problem, kUsage);
    return kExitUsage;
}

int Print(const SnapResult &result)
{
    const QByteArray line = result.ToJsonLine();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    if (result.Ok())
        return kExitOk;
    std::fprintf(
        stderr, "zentravox-snap: %s: %s\n", qPrintable(result.status), qPrintable(result.message));
    return kExitFailed;
}

void SetDefault(const char *name, const QByteArray &value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

// No display, no GPU, no network beyond the page; the sandbox stays on unless we are root.
// `useDisplay`: a display that is there is used (a window the user can act in).
void PrepareRenderingEnvironment(bool useDisplay = false)
{
    const bool haveDisplay = !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!useDisplay || !haveDisplay)
        SetDefault("QT_QPA_PLATFORM", "offscreen");
    SetDefault("QT_QUICK_BACKEND", "software");
    QByteArray flags = "--disable-gpu --disable-background-networking --disable-component-update"
                       " --disable-sync --disable-default-apps --disable-breakpad"
                       " --no-first-run --mute-audio --metrics-recording-only";
    if (::geteuid() == 0) {
        flags += " --no-sandbox";
        SetDefault("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    SetDefault("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // Chromium's own chatter is not ours to print.
    SetDefault("QT_LOGGING_RULES", "js=false;qt.webenginecontext=false");
}

bool ParseInt(const char *text, int minimum, int maximum, int *value)
{
    char *end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < minimum || parsed > maximum)
        return false;
    *value = int(parsed);
    return true;
}

int RunScale(int argc, char **argv)
{
    if (argc != 6)
        return Usage("scale takes SRC DST WIDTH HEIGHT");
    int width = 0;
    int height = 0;
    if (!ParseInt(argv[4], 1, zv::snap::kMaxImageSide, &width)
        || !ParseInt(argv[5], 1, zv::snap::kMaxImageSide, &height)) {
        return Usage("WIDTH and HEIGHT must be whole numbers from 1 to 32767");
    }
    QCoreApplication app(argc, argv);
    return Print(zv::snap::ScaleImage(
        QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), width, height));
}

int RunCapture(int argc, char **argv)
{
    int limitMs = kDefaultLimitMs;
    const char *positional[2] = { nullptr, nullptr };
    int count = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--limit") == 0) {
            if (i + 1 >= argc || !ParseInt(argv[i + 1], 1, kMaxLimitMs, &limitMs))
                return Usage("--limit takes milliseconds from 1 to 600000");
            ++i;
        } else if (count < 2) {
            positional[count++] = argv[i];
        } else {
            return Usage("capture takes URL IMAGE");
        }
    }
    if (count != 2)
        return Usage("capture takes URL IMAGE");

    PrepareRenderingEnvironment();
    QApplication::setOrganizationName(QStringLiteral("Zentravox"));
    QApplication::setApplicationName(QStringLiteral("ZENTRAVOX"));
    QApplication app(argc, argv);

    const QUrl url = QUrl::fromUserInput(QString::fromLocal8Bit(positional[0]));
    zv::snap::CPageCapture capture(url, QString::fromLocal8Bit(positional[1]), limitMs);
    int status = kExitFailed;
    QObject::connect(
        &capture, &zv::snap::CPageCapture::Finished, &app, [&status](const SnapResult &result) {
            status = Print(result);
            QCoreApplication::exit(status);
        });
    capture.Start();
    app.exec();
    return status;
}

// The options of "html" and "serve".
struct BrowserOptions
{
    int limitMs = 20000;
    int settleMs = zv::snap::CPageHtml::kDefaultSettleMs;
    int solveMs = 0;
    const char *url = nullptr;
    const char *profile = nullptr;
};

// Parses the options from argv[2] on; a URL only when `takesUrl`. 0 or the usage's exit status.
int ParseBrowserOptions(int argc, char **argv, bool takesUrl, BrowserOptions &options)
{
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--limit") == 0 || std::strcmp(argv[i], "--wait") == 0
            || std::strcmp(argv[i], "--solve") == 0) {
            int *value = argv[i][2] == 'l' ? &options.limitMs
                : argv[i][2] == 'w'        ? &options.settleMs
                                           : &options.solveMs;
            if (i + 1 >= argc || !ParseInt(argv[i + 1], 0, kMaxLimitMs, value))
                return Usage("--limit, --wait and --solve take milliseconds up to 600000");
            ++i;
        } else if (std::strcmp(argv[i], "--profile") == 0) {
            if (i + 1 >= argc)
                return Usage("--profile takes a folder");
            options.profile = argv[++i];
        } else if (takesUrl && !options.url) {
            options.url = argv[i];
        } else {
            return Usage(takesUrl ? "html takes one URL" : "serve takes no URL");
        }
    }
    if (takesUrl && !options.url)
        return Usage("html takes a URL");
    return kExitOk;
}

// The browser profile lives in the program's data folder unless told otherwise.
QString ProfileFolder(const BrowserOptions &options)
{
    return options.profile ? QString::fromLocal8Bit(options.profile)
                           : QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                 .filePath(QStringLiteral("browser"));
}

int RunHtml(int argc, char **argv)
{
    BrowserOptions options;
    if (const int usage = ParseBrowserOptions(argc, argv, true, options))
        return usage;

    PrepareRenderingEnvironment(true);
    QApplication::setOrganizationName(QStringLiteral("Zentravox"));
    QApplication::setApplicationName(QStringLiteral("ZENTRAVOX"));
    QApplication app(argc, argv);

    // With --solve, a captcha or consent wall in a window a person sees waits for them.
    zv::snap::CPageHtml page(ProfileFolder(options), options.settleMs, options.solveMs);
    int status = kExitFailed;
    QObject::connect(
        &page, &zv::snap::CPageHtml::Finished, &app, [&status](const SnapResult &result) {
            status = Print(result);
            QCoreApplication::exit(status);
        });
    page.Load(QUrl::fromUserInput(QString::fromLocal8Bit(options.url)), options.limitMs);
    app.exec();
    return status;
}

// One request line of "serve": a URL, or {"url": URL, "limit": MS}.
struct ServeRequest
{
    QUrl url;
    int limitMs;
};

ServeRequest ParseServeLine(const QByteArray &line, int defaultLimitMs)
{
    ServeRequest request { {}, defaultLimitMs };
    if (line.startsWith('{')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        request.url = QUrl::fromUserInput(object.value(QStringLiteral("url")).toString());
        const int limit = object.value(QStringLiteral("limit")).toInt(defaultLimitMs);
        request.limitMs = std::clamp(limit, 1, kMaxLimitMs);
    } else {
        request.url = QUrl::fromUserInput(QString::fromUtf8(line));
    }
    return request;
}

int RunServe(int argc, char **argv)
{
    BrowserOptions options;
    if (const int usage = ParseBrowserOptions(argc, argv, false, options))
        return usage;

    PrepareRenderingEnvironment(true);
    QApplication::setOrganizationName(QStringLiteral("Zentravox"));
    QApplication::setApplicationName(QStringLiteral("ZENTRAVOX"));
    QApplication app(argc, argv);
    // Hidden between pages: the last window closing must not end the browser.
    QApplication::setQuitOnLastWindowClosed(false);

    zv::snap::CPageHtml page(ProfileFolder(options), options.settleMs, options.solveMs);
    page.SetReadEarly(true);
    std::deque<ServeRequest> waiting;
    bool busy = false;
    bool inputEnded = false;
    QByteArray pending;

    const auto next = [&] {
        if (busy)
            return;
        if (waiting.empty()) {
            if (inputEnded)
                QCoreApplication::exit(kExitOk);
            return;
        }
        const ServeRequest request = waiting.front();
        waiting.pop_front();
        busy = true;
        page.Load(request.url, request.limitMs);
    };
    QObject::connect(&page, &zv::snap::CPageHtml::Finished, &app, [&](const SnapResult &result) {
        Print(result);
        busy = false;
        // The next request starts from the event loop, after this load's signals are done.
        QTimer::singleShot(0, &app, next);
    });

    constexpr qsizetype kMaxLineBytes = 1024 * 1024;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[65536];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                return;
            input.setEnabled(false);
            inputEnded = true;
        } else {
            pending.append(buffer, qsizetype(got));
        }
        qsizetype end = -1;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (!line.isEmpty())
                waiting.push_back(ParseServeLine(line, options.limitMs));
        }
        if (pending.size() > kMaxLineBytes) {
            pending.clear();
            SnapResult tooLong;
            tooLong.status = QStringLiteral("bad-url");
            tooLong.message = QStringLiteral("a request line longer than 1 MiB");
            Print(tooLong);
        }
        if (inputEnded && !pending.trimmed().isEmpty()) {
            waiting.push_back(ParseServeLine(pending.trimmed(), options.limitMs));
            pending.clear();
        }
        next();
    });
    app.exec();
    return kExitOk;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return Usage("no command");
    const char *command = argv[1];
    if (std::strcmp(command, "--version") == 0) {
        std::printf("zentravox-snap %s\n", ZV_VERSION);
        return kExitOk;
    }
    if (std::strcmp(command, "--help") == 0) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (std::strcmp(command, "capture") == 0)
        return RunCapture(argc, argv);
    if (std::strcmp(command, "scale") == 0)
        return RunScale(argc, argv);
    if (std::strcmp(command, "html") == 0)
        return RunHtml(argc, argv);
    if (std::strcmp(command, "serve") == 0)
        return RunServe(argc, argv);
    return Usage("unknown command");
}
