// Captures of real pages with the real zentravox-snap, served on 127.0.0.1.

#include "page/SnapshotFacility.h"
#include "page/SnapshotJob.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

using namespace zv;

namespace {

// Eight blocks of 300 pixels each, with the body margin at zero, give 8 × 300 = 2400, the page
// height the capture has to report.
constexpr int kPageHeight = 2400;

// A page 2400 pixels tall with links, some twice and in different letter case.
std::string TallPage()
{
    std::string html = "<!DOCTYPE html><html><head><style>body{margin:0}"
                       "div{height:300px}</style></head><body>";
    const char *colours[] = { "#c33", "#3c3", "#33c", "#cc3", "#3cc", "#c3c", "#333", "#999" };
    // Each block links to /page0, /page1 or /page2 by i % 3 (0, 1, 2, 0, 1, 2, 0, 1), then to
    // /PAGE0.htm and to the mailto address. That makes 24 links, of which only four differ once
    // letter case is ignored.
    for (int i = 0; i < 8; ++i) {
        html += "<div style=\"background:" + std::string(colours[i]) + "\">";
        html += "<a href=\"/page" + std::to_string(i % 3) + ".htm\">Page</a> ";
        html += "<a href=\"/PAGE0.htm\">Again</a> <a href=\"mailto:me@example.com\">Mail</a>";
        html += "</div>";
    }
    return html + "</body></html>";
}

class PageServer
{
public:
    PageServer()
    {
        m_http.Server().Get("/tall.htm", [](const httplib::Request &, httplib::Response &response) {
            response.set_content(TallPage(), "text/html");
        });
        // One block 40000 pixels tall, far past the image height the huge-page test expects the
        // capture to be cut to.
        m_http.Server().Get("/huge.htm", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("<html><body style=\"margin:0\"><div style=\"height:40000px;"
                                 "background:#36c\">Huge</div></body></html>",
                "text/html");
        });
    }
    QString Url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_http.Port())
            .arg(QString::fromUtf8(path));
    }

private:
    zvtest::LocalHttpServer m_http;
};

// A port that takes connections and never answers: listening, never accepting.
class SilentPort
{
public:
    // Binds loopback with port zero so the system picks a free port, then reads the chosen port
    // back with getsockname. Connections complete into the listen queue of 64 but are never
    // accepted, so a client waits for a reply that never comes.
    SilentPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_socket, 64);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    // Closing the socket frees the port. From then on, connections to it are refused, which the
    // refused-connection test relies on.
    ~SilentPort() { ::close(m_socket); }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

private:
    int m_socket = -1;
    int m_port = 0;
};

class SnapshotCaptureTest : public ::testing::Test
{
protected:
    // A fatal failure here stops the test before its body runs. Keeping the app data folder inside
    // the temporary folder removes every capture file along with the fixture.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_options.helperProgram = zvtest::BinaryPath(QStringLiteral("zentravox-snap"));
        m_options.appDataFolder = m_dir.filePath(QStringLiteral("appdata"));
    }

    // Runs one job to its notice and takes it back.
    std::unique_ptr<CHtmlSnapData> Capture(const QString &url, int limitMs)
    {
        // Target and facility live only for this call, so the finished job has to be taken out of
        // the facility before they go.
        CSnapshotNotifyTarget target;
        CSnapshotFacility facility(&target, m_options);
        EXPECT_TRUE(facility.IsSnapshotAvailable());
        CHtmlSnapData *done = nullptr;
        QEventLoop loop;
        // The loop is the connection's context; the lambda keeps the finished job and ends the
        // wait.
        QObject::connect(
            &target, &CSnapshotNotifyTarget::SnapshotDone, &loop, [&](int, CHtmlSnapData *job) {
                done = job;
                loop.quit();
            });
        // A refused start returns at once, without waiting.
        if (!facility.StartSnapshotJob(url, limitMs))
            return nullptr;
        // Backstop so that a lost notice cannot hang the test: the limit plus the helper's
        // allowance plus five seconds, e.g. 8000 + allowance + 5000 ms for the tall page. If it
        // fires, done stays null and the caller's ASSERT_TRUE(job) fails.
        QTimer::singleShot(
            limitMs + CSnapHelper::kDefaultCaptureAllowanceMs + 5000, &loop, &QEventLoop::quit);
        loop.exec();
        return done ? facility.TakeJob(done) : nullptr;
    }

    QTemporaryDir m_dir;
    SnapshotOptions m_options;
};

// QImageReader reads the size from the header without decoding the image. A missing or unreadable
// file gives an invalid QSize, which fails the comparisons.
QSize ImageSize(const QString &path)
{
    QImageReader reader(path);
    return reader.size();
}

} // namespace

TEST_F(SnapshotCaptureTest, TallPageGivesImageThumbnailAndLinks)
{
    PageServer server;
    const auto job = Capture(server.Url("/tall.htm"), 8000);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->m_nStatus, kSnapshotOk) << job->m_strMessage.toStdString();
    EXPECT_EQ(job->m_nPageWidth, 1024);
    EXPECT_EQ(job->m_nPageHeight, kPageHeight);
    EXPECT_GT(job->m_dTimeStamp, 0);
    EXPECT_EQ(ImageSize(job->m_strSnapshotPath), QSize(1024, kPageHeight));
    // 180 is the thumbnail width. The expected height of 421 matches 2400 × 180 / 1024 = 421.875
    // with the fraction dropped.
    EXPECT_EQ(ImageSize(job->m_strThumbnailPath), QSize(180, ThumbnailHeight(1024, kPageHeight)));
    EXPECT_EQ(ThumbnailHeight(1024, kPageHeight), 421);

    // page0 twice, once as PAGE0: kept once; every link absolute.
    ASSERT_EQ(job->m_links.size(), 4);
    // Lowered because the test pins down only that one spelling of page0 is kept, not which one.
    EXPECT_EQ(job->m_links.at(0).toLower(), server.Url("/page0.htm"));
    EXPECT_EQ(job->m_links.at(1), server.Url("/page1.htm"));
    EXPECT_EQ(job->m_links.at(2), server.Url("/page2.htm"));
    EXPECT_EQ(job->m_links.at(3), QStringLiteral("mailto:me@example.com"));

    // The actual-size export writes the format its name asks for.
    CSnapshotNotifyTarget target;
    CSnapshotFacility facility(&target, m_options);
    // The name ends in .png, so the written file must read back as PNG at the page's full 1024 ×
    // 2400.
    const QString exported = m_dir.filePath(QStringLiteral("actual.png"));
    ASSERT_TRUE(facility.ExportActualSizeImage(
        job->m_strSnapshotPath, job->m_nPageWidth, job->m_nPageHeight, exported));
    QImageReader reader(exported);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    EXPECT_EQ(reader.size(), QSize(1024, kPageHeight));
}

TEST_F(SnapshotCaptureTest, HugePageIsCutToTheLargestImage)
{
    PageServer server;
    const auto job = Capture(server.Url("/huge.htm"), 8000);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->m_nStatus, kSnapshotOk) << job->m_strMessage.toStdString();
    // The job keeps the page's own height beside the image's.
    EXPECT_GE(job->m_nPageHeight, 40000);
    // The image stops at 16384 rows while its width stays the page's, and the message still
    // reports the page's 40000-pixel height.
    EXPECT_EQ(job->m_nImageHeight, 16384);
    EXPECT_EQ(job->m_nImageWidth, job->m_nPageWidth);
    EXPECT_EQ(ImageSize(job->m_strSnapshotPath), QSize(job->m_nImageWidth, 16384));
    EXPECT_TRUE(job->m_strMessage.contains(QStringLiteral("40000")))
        << job->m_strMessage.toStdString();
}

TEST_F(SnapshotCaptureTest, ServerThatNeverAnswersEndsWithinTheLimit)
{
    // The silent port keeps the connection open with no reply, so only a time limit can end the
    // capture.
    SilentPort port;
    QElapsedTimer timer;
    timer.start();
    const auto job = Capture(port.Url(), 2000);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->m_nStatus, kSnapshotTimedOut) << job->m_strMessage.toStdString();
    // A timed-out job carries no size, no time stamp and no image files.
    EXPECT_EQ(job->m_nPageWidth, 0);
    EXPECT_EQ(job->m_nPageHeight, 0);
    EXPECT_EQ(job->m_dTimeStamp, 0);
    EXPECT_FALSE(QFile::exists(job->m_strSnapshotPath));
    EXPECT_FALSE(QFile::exists(job->m_strThumbnailPath));
    // The helper's own limit ends it, well before the facility would kill it.
    EXPECT_LT(timer.elapsed(), 2000 + CSnapHelper::kDefaultCaptureAllowanceMs);
}

TEST_F(SnapshotCaptureTest, RefusedConnectionIsALoadFailure)
{
    // The port is taken and released inside the block, so the URL points at a free loopback port
    // where the connection is refused.
    QString url;
    {
        const SilentPort port; // nothing listens on its port once it is gone
        url = port.Url();
    }
    const auto job = Capture(url, 4000);
    ASSERT_TRUE(job);
    // Only "not OK" is asserted, so the refusal need not be reported as a timeout.
    EXPECT_NE(job->m_nStatus, kSnapshotOk);
    EXPECT_EQ(job->m_nPageWidth, 0);
}
