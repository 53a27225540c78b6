// zentravox-snap: the page-capture helper of ZENTRAVOX.
//
//   zentravox-snap capture URL IMAGE [--limit MS]
//   zentravox-snap html URL [--limit MS] [--wait MS] [--profile DIR] [--solve MS]
//   zentravox-snap scale SRC DST WIDTH HEIGHT
//   zentravox-snap --version
//
// Each command prints one JSON line {"width", "height", "links", "status"[, "message"]} on
// standard output ("html" adds the rendered document as "html" and the final address as "url");
// exit status 0 on success, 1 when the page or image failed, 2 for a bad command line.

#include "ImageScale.h"
#include "PageCapture.h"
#include "PageHtml.h"
#include "SnapResult.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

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

int RunHtml(int argc, char **argv)
{
    int limitMs = 20000;
    int settleMs = zv::snap::CPageHtml::kDefaultSettleMs;
    int solveMs = 0;
    const char *url = nullptr;
    const char *profile = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--limit") == 0 || std::strcmp(argv[i], "--wait") == 0
            || std::strcmp(argv[i], "--solve") == 0) {
            int *value = argv[i][2] == 'l' ? &limitMs : argv[i][2] == 'w' ? &settleMs : &solveMs;
            if (i + 1 >= argc || !ParseInt(argv[i + 1], 0, kMaxLimitMs, value))
                return Usage("--limit, --wait and --solve take milliseconds up to 600000");
            ++i;
        } else if (std::strcmp(argv[i], "--profile") == 0) {
            if (i + 1 >= argc)
                return Usage("--profile takes a folder");
            profile = argv[++i];
        } else if (!url) {
            url = argv[i];
        } else {
            return Usage("html takes one URL");
        }
    }
    if (!url)
        return Usage("html takes a URL");

    PrepareRenderingEnvironment(true);
    QApplication::setOrganizationName(QStringLiteral("Zentravox"));
    QApplication::setApplicationName(QStringLiteral("ZENTRAVOX"));
    QApplication app(argc, argv);

    // The browser profile lives in the program's data folder unless told otherwise.
    const QString profileDir = profile
        ? QString::fromLocal8Bit(profile)
        : QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
              .filePath(QStringLiteral("browser"));
    // With --solve, a captcha or consent wall in a window a person sees waits for them.
    zv::snap::CPageHtml page(
        QUrl::fromUserInput(QString::fromLocal8Bit(url)), profileDir, limitMs, settleMs, solveMs);
    int status = kExitFailed;
    QObject::connect(
        &page, &zv::snap::CPageHtml::Finished, &app, [&status](const SnapResult &result) {
            status = Print(result);
            QCoreApplication::exit(status);
        });
    page.Start();
    app.exec();
    return status;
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
    return Usage("unknown command");
}
