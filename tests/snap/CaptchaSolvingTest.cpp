// A captcha page fetched through zentravox-snap with a solving time: in a window a person can
// see, the helper waits until the page is no longer a captcha (here its own script moves on, as
// a person's answer would) and hands back what came after; offscreen it hands back the captcha
// page at once.

#include "data/EngineNames.h"
#include "engines/LayoutReaders.h"
#include "page/SnapHelper.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <thread>

using namespace zv;
using namespace Qt::StringLiterals;

namespace {

// The person answers the captcha some seconds after the page showed (well after the helper's
// settle time): the page then moves on to the results.
constexpr int kAnswerAfterMs = 6000;

class CaptchaServer
{
public:
    CaptchaServer()
    {
        m_http.Server().Get("/search", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("<html><body><div id=\"captcha-form\"><form action=\"/sorry/"
                                 "index\"><input name=\"q\"></form></div><script>setTimeout("
                                 "function () { location.href = \"/results\"; }, "
                    + std::to_string(kAnswerAfterMs) + ");</script></body></html>",
                "text/html; charset=utf-8");
        });
        m_http.Server().Get("/results", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("<html><body><div id=\"ires\"><h3 class=\"r\"><a href=\"http://"
                                 "shoes.example/\">Shoes</a></h3></div></body></html>",
                "text/html; charset=utf-8");
        });
    }
    QString Url() const { return u"http://127.0.0.1:%1/search?q=shoes"_s.arg(m_http.Port()); }

private:
    zvtest::LocalHttpServer m_http;
};

// Sets environment variables for the helpers started while it lives.
class EnvironmentGuard
{
public:
    void Set(const char *name, const QByteArray &value)
    {
        m_saved.append({ name, qgetenv(name), qEnvironmentVariableIsSet(name) });
        qputenv(name, value);
    }
    ~EnvironmentGuard()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }

private:
    struct Saved
    {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    QList<Saved> m_saved;
};

// A virtual X display for the test's lifetime; Display() is empty when none could be started.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        const QString program = QStandardPaths::findExecutable(u"Xvfb"_s);
        if (program.isEmpty())
            return;
        m_process.start(program,
            { u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s, u"-nolisten"_s,
                u"tcp"_s });
        if (!m_process.waitForStarted(5000))
            return;
        QByteArray number;
        QElapsedTimer timer;
        timer.start();
        while (!number.contains('\n') && timer.elapsed() < 10000) {
            m_process.waitForReadyRead(200);
            number += m_process.readAllStandardOutput();
        }
        if (number.trimmed().isEmpty())
            return;
        m_display = ":" + number.trimmed();
    }
    ~VirtualDisplay()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
        }
    }
    const QByteArray &Display() const { return m_display; }

private:
    QProcess m_process;
    QByteArray m_display;
};

PageStatus GoogleStatus(const SnapHelperResult &result)
{
    return ReadResultPage(kGoogle, result.html).status;
}

} // namespace

TEST(CaptchaSolving, OffscreenTheCaptchaPageComesBackAtOnce)
{
    CaptchaServer server;
    QTemporaryDir profile;
    EnvironmentGuard environment;
    environment.Set("QT_QPA_PLATFORM", "offscreen");
    const CSnapHelper helper(zvtest::BinaryPath(u"zentravox-snap"_s));
    QElapsedTimer timer;
    timer.start();
    const SnapHelperResult result
        = helper.RenderedHtml(server.Url(), 30000, profile.path(), nullptr, 60000);
    ASSERT_TRUE(result.Ok()) << result.status.toStdString() << ": " << result.message.toStdString();
    EXPECT_EQ(GoogleStatus(result), PageStatus::Captcha);
    EXPECT_LT(timer.elapsed(), 30000);
}

TEST(CaptchaSolving, VisibleWindowWaitsUntilThePageIsNoLongerACaptcha)
{
    VirtualDisplay display;
    if (display.Display().isEmpty())
        GTEST_SKIP() << "no virtual X display (Xvfb) to show the window on";
    CaptchaServer server;
    QTemporaryDir profile;
    EnvironmentGuard environment;
    environment.Set("QT_QPA_PLATFORM", "xcb");
    environment.Set("DISPLAY", display.Display());
    const CSnapHelper helper(zvtest::BinaryPath(u"zentravox-snap"_s));
    const SnapHelperResult result
        = helper.RenderedHtml(server.Url(), 30000, profile.path(), nullptr, 60000);
    ASSERT_TRUE(result.Ok()) << result.status.toStdString() << ": " << result.message.toStdString();
    EXPECT_EQ(GoogleStatus(result), PageStatus::Results);
    EXPECT_TRUE(result.url.endsWith(u"/results"_s)) << result.url.toStdString();

    // Nobody answers within the solving time: the captcha page comes back as it is.
    const SnapHelperResult unsolved
        = helper.RenderedHtml(server.Url(), 30000, profile.path(), nullptr, kAnswerAfterMs / 3);
    ASSERT_TRUE(unsolved.Ok()) << unsolved.message.toStdString();
    EXPECT_EQ(GoogleStatus(unsolved), PageStatus::Captcha);
}
