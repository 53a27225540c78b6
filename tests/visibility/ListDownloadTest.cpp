// Downloading a list from a local server: the answer kept whole, redirects, failures that
// leave the earlier download, and cancelling.

#include "ListTestFiles.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include "visibility/ListDownload.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv;
using namespace zvtest;

namespace {

// A local server serves a zip built from TrancoText(5000), a redirect to it, a redirect that
// points back to itself, and a 404 answer.
class ListDownloadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Kept as a std::string so the handler can serve it and the test can compare the
        // downloaded bytes against it.
        m_body = Zip({ { QStringLiteral("top-1m.csv"), TrancoText(5000) } }).toStdString();
        httplib::Server &server = m_server.Server();
        server.Get("/top-1m.csv.zip", [this](const httplib::Request &, httplib::Response &res) {
            res.set_content(m_body, "application/zip");
        });
        server.Get("/moved", [](const httplib::Request &, httplib::Response &res) {
            res.set_redirect("/top-1m.csv.zip");
        });
        server.Get("/loop",
            [](const httplib::Request &, httplib::Response &res) { res.set_redirect("/loop"); });
        server.Get("/missing", [](const httplib::Request &, httplib::Response &res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
    }

    QString Target() const { return m_dir.filePath(QStringLiteral("top-1m.csv.zip")); }

    std::string m_body;
    QTemporaryDir m_dir;
    LocalHttpServer m_server; // last: stops first
};

TEST_F(ListDownloadTest, KeepsTheWholeAnswerAndFollowsRedirects)
{
    // A direct fetch and a redirected one must both give the same bytes.
    for (const char *path : { "/top-1m.csv.zip", "/moved" }) {
        SCOPED_TRACE(path);
        std::atomic<bool> cancel { false };
        qint64 lastDone = 0;
        const ListDownloadResult result = DownloadListFile(m_server.Url(QString::fromLatin1(path)),
            Target(), cancel, [&](qint64 done, qint64) { lastDone = done; });
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(ReadFileBytes(Target()).toStdString(), m_body);
        EXPECT_EQ(lastDone, qint64(m_body.size()));
        // No .part file is left once the download completes.
        EXPECT_FALSE(QFile::exists(Target() + QStringLiteral(".part")));
    }
}

TEST_F(ListDownloadTest, AFailedDownloadLeavesTheEarlierOne)
{
    // A target already holding "earlier" must survive every failure unchanged.
    ASSERT_TRUE(WriteFileBytes(Target(), "earlier"));
    // Each case pairs a URL with part of its expected error; the closed port has an empty part,
    // which any error text contains.
    const struct
    {
        QString url;
        const char *errorPart;
    } cases[] = {
        { m_server.Url(QStringLiteral("/missing")), "status 404" },
        { m_server.Url(QStringLiteral("/loop")), "too many redirects" },
        { QStringLiteral("http://127.0.0.1:1/x"), "" },
        { QStringLiteral("file:///etc/passwd"), "not an http or https address" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        std::atomic<bool> cancel { false };
        const ListDownloadResult result = DownloadListFile(c.url, Target(), cancel);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.errorPart)))
            << result.error.toStdString();
        EXPECT_EQ(ReadFileBytes(Target()), QByteArray("earlier"));
        EXPECT_FALSE(QFile::exists(Target() + QStringLiteral(".part")));
    }
}

TEST_F(ListDownloadTest, ACancelledDownloadKeepsNothing)
{
    // Cancel is set before the call, so the result reports cancelled and no target file is
    // created.
    std::atomic<bool> cancel { true };
    const ListDownloadResult result
        = DownloadListFile(m_server.Url(QStringLiteral("/top-1m.csv.zip")), Target(), cancel);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(QFile::exists(Target()));
}

TEST(ListDownloadName, IsTheLastPartOfThePath)
{
    // The name is the last path segment; an empty segment falls back to the given name plus
    // ".download", and encoded slashes count as separators.
    EXPECT_EQ(DownloadFileName(
                  QStringLiteral("https://a.example/x/top-1m.csv.zip"), QStringLiteral("tranco")),
        QStringLiteral("top-1m.csv.zip"));
    EXPECT_EQ(DownloadFileName(QStringLiteral("https://a.example/"), QStringLiteral("tranco")),
        QStringLiteral("tranco.download"));
    EXPECT_EQ(DownloadFileName(
                  QStringLiteral("https://a.example/..%2F..%2Fx"), QStringLiteral("webgraph")),
        QStringLiteral("x")); // only the last part of the path: no way out of the folder
}

} // namespace
