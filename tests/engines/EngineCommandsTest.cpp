// zentravox-cli url, checksum and parse, run as a process against temporary files.
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Local to this file: it keeps only the exit code and stdout. The -1 default marks a run whose
// result was never filled in.
struct CliRun
{
    int exitCode = -1;
    QString out;
};

class EngineCommandsTest : public ::testing::Test
{
protected:
    // Tests are skipped, not failed, when the CLI binary has not been built.
    void SetUp() override
    {
        m_cli = zvtest::BinaryPath(QStringLiteral("zentravox-cli"));
        if (!QFileInfo(m_cli).isExecutable())
            GTEST_SKIP() << "zentravox-cli is not built";
        ASSERT_TRUE(m_dir.isValid());
    }

    // Every run passes --settings with zv.ini in the temporary directory, so a value set in one
    // run (the Bing host below) applies to later runs in the same test. A run that exceeds 20
    // seconds fails the expectation, but its exit code and output are still read.
    CliRun Run(const QStringList &args)
    {
        QProcess process;
        process.start(m_cli,
            QStringList { QStringLiteral("--settings"), m_dir.filePath(QStringLiteral("zv.ini")) }
                + args);
        EXPECT_TRUE(process.waitForFinished(20000));
        return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()) };
    }

    // Writes raw bytes so the page fixtures reach the parser unchanged, and returns the full path.
    QString WriteFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(zvtest::WriteFileBytes(path, bytes));
        return path;
    }

    // Expects exit code 0, printing stdout on failure. Stdout is parsed as JSON, and invalid JSON
    // yields an empty object.
    QJsonObject ParseJson(const QStringList &args)
    {
        const CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        return QJsonDocument::fromJson(run.out.toUtf8()).object();
    }

    QString m_cli;
    QTemporaryDir m_dir;
};

TEST_F(EngineCommandsTest, UrlAndChecksum)
{
    // Each command prints its answer followed by one newline.
    EXPECT_EQ(Run({ QStringLiteral("checksum"), QStringLiteral("abc") }).out,
        QStringLiteral("728738946\n"));
    // The region "uk:United Kingdom" selects google.co.uk and adds gl=uk. The space becomes "+",
    // and num=100 is always added.
    EXPECT_EQ(Run({ QStringLiteral("url"), QStringLiteral("google"), QStringLiteral("red shoes"),
                      QStringLiteral("--region"), QStringLiteral("uk:United Kingdom") })
                  .out,
        QStringLiteral("http://www.google.co.uk/search?q=red+shoes&num=100&gl=uk\n"));
    // Only its effect is checked: the next bing-links URL uses this host and port.
    Run({ QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Hosts"),
        QStringLiteral("Bing"), QStringLiteral("127.0.0.1:8099") });
    EXPECT_EQ(
        Run({ QStringLiteral("url"), QStringLiteral("bing-links"), QStringLiteral("a.com") }).out,
        QStringLiteral("http://127.0.0.1:8099/search?q=+linkdomain:%20a.com&count=10"
                       "&setlang=en-US&format=rss&showResults=1\n"));
    // Only the host of the given address is kept; the path "/x/" is dropped.
    EXPECT_EQ(
        Run({ QStringLiteral("url"), QStringLiteral("alexa"), QStringLiteral("www.a.com/x/") }).out,
        QStringLiteral("http://data.alexa.com/data?cli=10&dat=s&url=www.a.com\n"));
    // An unknown engine and a missing argument are both usage errors, so the exit code is 2.
    EXPECT_EQ(
        Run({ QStringLiteral("url"), QStringLiteral("nowhere"), QStringLiteral("x") }).exitCode, 2);
    EXPECT_EQ(Run({ QStringLiteral("checksum") }).exitCode, 2);
}

TEST_F(EngineCommandsTest, ParseShapes)
{
    // One organic result (h3 class=r) and one ad (an /aclk link under li h3). The plain google
    // reader counts only the organic one.
    const QString google = WriteFile(QStringLiteral("google.html"),
        "<div id=resultStats>About 1,234 results</div><h3 class=r><a href=\"http://a.com/\">A</a>"
        "</h3><cite>a.com</cite><span class=\"st\">Snip</span><li><h3><a "
        "href=\"/aclk?&amp;adurl=http://ad.com/\">"
        "Ad</a></h3><cite>ad.com</cite>");
    QJsonObject json = ParseJson({ QStringLiteral("parse"), QStringLiteral("google"), google });
    EXPECT_EQ(json.value(QStringLiteral("count")).toInt(), 1);
    const QJsonObject first = json.value(QStringLiteral("results")).toArray().at(0).toObject();
    EXPECT_EQ(first.value(QStringLiteral("rank")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("url")).toString(), QStringLiteral("http://a.com/"));
    EXPECT_EQ(first.value(QStringLiteral("title")).toString(), QStringLiteral("A"));
    EXPECT_EQ(first.value(QStringLiteral("snippet")).toString(), QStringLiteral("Snip"));

    // The ad's landing URL is taken from the adurl parameter. Its display URL comes from the cite.
    json = ParseJson({ QStringLiteral("parse"), QStringLiteral("google-ads"), google });
    EXPECT_EQ(json.value(QStringLiteral("count")).toInt(), 1);
    const QJsonObject ad = json.value(QStringLiteral("ads")).toArray().at(0).toObject();
    EXPECT_EQ(ad.value(QStringLiteral("displayUrl")).toString(), QStringLiteral("ad.com"));
    EXPECT_EQ(ad.value(QStringLiteral("landingUrl")).toString(), QStringLiteral("http://ad.com/"));
    EXPECT_EQ(ad.value(QStringLiteral("title")).toString(), QStringLiteral("Ad"));
    EXPECT_TRUE(ad.contains(QStringLiteral("text")));

    // The ads of the other engines' pages in the same shape.
    const QString bing = WriteFile(QStringLiteral("bing.html"),
        "<li class=\"b_ad\"><ul><li><div class=\"sb_add\"><h2><a "
        "href=\"http://0.r.msn.com/?ld=x&amp;u=http%3a%2f%2fbing-ad.com%2f\">Bing ad</a></h2>"
        "<cite>bing-ad.com</cite><p>Its text</p></div></li></ul></li>");
    for (const QString &kind : { QStringLiteral("bing-ads"), QStringLiteral("yahoo-ads") }) {
        json = ParseJson({ QStringLiteral("parse"), kind, bing });
        const bool bingKind = kind == QStringLiteral("bing-ads");
        EXPECT_EQ(json.value(QStringLiteral("count")).toInt(), bingKind ? 1 : 0);
        if (bingKind) {
            EXPECT_EQ(json.value(QStringLiteral("ads")).toArray().at(0).toObject(),
                (QJsonObject { { QStringLiteral("displayUrl"), QStringLiteral("bing-ad.com") },
                    { QStringLiteral("landingUrl"), QStringLiteral("http://bing-ad.com/") },
                    { QStringLiteral("title"), QStringLiteral("Bing ad") },
                    { QStringLiteral("text"), QStringLiteral("Its text") } }));
        }
    }

    // "About 1,234 results" gives 1234; the output object holds only "count".
    EXPECT_EQ(ParseJson({ QStringLiteral("parse"), QStringLiteral("google-count"), google }),
        (QJsonObject { { QStringLiteral("count"), 1234 } }));

    // With no rank element, "found" is true and "rank" is 0; "links" comes from the NUM attribute
    // of LINKSIN.
    const QString alexa
        = WriteFile(QStringLiteral("alexa.xml"), "<ALEXA><SD><LINKSIN NUM=\"345\"/></SD></ALEXA>");
    EXPECT_EQ(ParseJson({ QStringLiteral("parse"), QStringLiteral("alexa"), alexa }),
        (QJsonObject { { QStringLiteral("found"), true }, { QStringLiteral("rank"), 0 },
            { QStringLiteral("links"), 345 } }));
    // The rank is the last colon-separated field of the line.
    const QString rank = WriteFile(QStringLiteral("pr.txt"), "\r\nRank_1:1:6\r\n");
    EXPECT_EQ(ParseJson({ QStringLiteral("parse"), QStringLiteral("pagerank"), rank }),
        (QJsonObject { { QStringLiteral("rank"), 6 } }));
    // The "K" suffix multiplies by a thousand: 12K becomes 12000.
    const QString blekko = WriteFile(QStringLiteral("blekko.html"), "\n1 - 10 of 12K results \n");
    EXPECT_EQ(ParseJson({ QStringLiteral("parse"), QStringLiteral("blekko-count"), blekko }),
        (QJsonObject { { QStringLiteral("count"), 12000 } }));

    // An unreadable file exits with 1; an unknown kind exits with 2.
    EXPECT_EQ(Run({ QStringLiteral("parse"), QStringLiteral("google"),
                      m_dir.filePath(QStringLiteral("missing.html")) })
                  .exitCode,
        1);
    EXPECT_EQ(Run({ QStringLiteral("parse"), QStringLiteral("lycos"), google }).exitCode, 2);
}

TEST_F(EngineCommandsTest, ParseEveryRealPage)
{
    ZV_SKIP_WITHOUT_SHARED_FIXTURES();
    // Fixture files are matched to readers by the start of their file name.
    const QDir dir(zvtest::SharedFixturePath(QString()));
    // Each file through the readers of its engine or service.
    const QList<QPair<QString, QStringList>> kindsByPrefix = {
        { QStringLiteral("google_"),
            { QStringLiteral("google"), QStringLiteral("google-ads"),
                QStringLiteral("google-count") } },
        { QStringLiteral("yahoo_"),
            { QStringLiteral("yahoo"), QStringLiteral("yahoo-ads"),
                QStringLiteral("blekko-count") } },
        { QStringLiteral("bing_"),
            { QStringLiteral("bing"), QStringLiteral("bing-ads"), QStringLiteral("bing-links"),
                QStringLiteral("altavista-count") } },
        { QStringLiteral("alexa_"), { QStringLiteral("alexa") } },
        { QStringLiteral("toolbar_"), { QStringLiteral("pagerank") } },
    };
    int runs = 0;
    for (const QString &name : dir.entryList(QDir::Files)) {
        for (const auto &[prefix, kinds] : kindsByPrefix) {
            if (!name.startsWith(prefix))
                continue;
            for (const QString &kind : kinds) {
                // Every reader listed for the file's prefix runs on it, and each must exit with 0
                // and print a JSON object.
                const CliRun run = Run({ QStringLiteral("parse"), kind, dir.filePath(name) });
                EXPECT_EQ(run.exitCode, 0) << name.toStdString() << " " << kind.toStdString();
                EXPECT_TRUE(QJsonDocument::fromJson(run.out.toUtf8()).isObject())
                    << name.toStdString() << " " << kind.toStdString();
                ++runs;
            }
        }
    }
    // The minimum keeps a fixture folder with too few matching files from passing quietly.
    EXPECT_GE(runs, 50);
}

} // namespace
