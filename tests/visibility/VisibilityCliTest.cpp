// zentravox-cli visibility: import, status and get, their JSON, the refused files and an import
// killed half way.

#include "ListTestFiles.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace zvtest;

namespace {

// Each test gets its own settings file that names a data folder under the temporary folder. The
// lists land in that folder's visibility subfolder, which the killed-import test inspects.
class VisibilityCliTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_settings = m_dir.filePath(QStringLiteral("zv.ini"));
        ASSERT_TRUE(WriteFileBytes(m_settings,
            "[Settings]\nData Directory=" + m_dir.filePath(QStringLiteral("data")).toUtf8()
                + "\n"));
    }

    // A failed write marks the test as failed, but the path is still returned, so the caller goes
    // on and fails in its own way.
    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }

    CliRun Cli(const QStringList &args) { return RunCli(m_settings, args); }

    // Checks the exit code and parses standard output. Output that is not JSON gives a null
    // document, whose object() and array() are both empty.
    QJsonDocument Json(const CliRun &run)
    {
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out);
    }

    QString VisibilityFolder() const { return m_dir.filePath(QStringLiteral("data/visibility")); }

    QTemporaryDir m_dir;
    QString m_settings;
};

TEST_F(VisibilityCliTest, ImportStatusAndGetPrintTheirJson)
{
    // Zipped, with CRLF line ends, and holding a subdomain of a private suffix and a punycode
    // name, so the import has to unpack the file and still match names such as example.com
    // exactly.
    const QString tranco = Write(QStringLiteral("tranco.zip"),
        Zip({ { QStringLiteral("top-1m.csv"),
            "1,google.com\r\n2,example.com\r\n3,bbc.co.uk\r\n4,foo.blogspot.com\r\n"
            "5,xn--bcher-kva.de\r\n" } }));
    // Two good lines and one malformed line after the header.
    const QString majestic = Write(QStringLiteral("majestic_million.csv"),
        MajesticHeader() + '\n' + MajesticLine(1, "google.com", 900, 1200) + '\n'
            + MajesticLine(2, "example.com", 30, 45) + '\n' + "not,a,line\n");
    // Gzipped, with names reversed label by label: "uk.co.bbc" is bbc.co.uk.
    const QString webgraph = Write(QStringLiteral("domain-ranks.txt.gz"),
        Gzip(WebGraphHeader() + '\n' + WebGraphLine(1, 2, "com.google") + '\n'
            + WebGraphLine(5, 8, "uk.co.bbc") + '\n'));

    // A list that is not imported yet reads as null everywhere.
    const QJsonObject empty
        = Json(Cli({ QStringLiteral("visibility"), QStringLiteral("status") })).object();
    // QJsonObject keeps its keys sorted, so the expected key lists are alphabetical rather than in
    // the order the tool wrote them.
    EXPECT_EQ(empty.keys(),
        (QStringList {
            QStringLiteral("majestic"), QStringLiteral("tranco"), QStringLiteral("webgraph") }));
    // An empty list reports zero rows with a null file and a null import time; the keys are
    // present, not missing.
    EXPECT_EQ(empty.value(QStringLiteral("tranco")).toObject(),
        (QJsonObject { { QStringLiteral("rows"), 0 }, { QStringLiteral("file"), QJsonValue() },
            { QStringLiteral("imported"), QJsonValue() } }));

    const struct
    {
        const char *list;
        QString file;
        int rows;
        int skipped;
    } imports[] = {
        { "tranco", tranco, 5, 0 },
        // One bad line of four is more than 1 %, so Majestic gets a longer list below.
        { "webgraph", webgraph, 2, 0 },
    };
    for (const auto &import : imports) {
        SCOPED_TRACE(import.list);
        const QJsonObject result
            = Json(Cli({ QStringLiteral("visibility"), QStringLiteral("import"),
                       QString::fromLatin1(import.list), import.file }))
                  .object();
        EXPECT_EQ(result.keys(),
            (QStringList { QStringLiteral("file"), QStringLiteral("imported"),
                QStringLiteral("list"), QStringLiteral("rows"), QStringLiteral("skipped") }));
        EXPECT_EQ(
            result.value(QStringLiteral("list")).toString(), QString::fromLatin1(import.list));
        EXPECT_EQ(result.value(QStringLiteral("rows")).toInt(), import.rows);
        EXPECT_EQ(result.value(QStringLiteral("skipped")).toInt(), import.skipped);
        EXPECT_EQ(result.value(QStringLiteral("file")).toString(), import.file);
        const QDateTime imported = QDateTime::fromString(
            result.value(QStringLiteral("imported")).toString(), Qt::ISODate);
        EXPECT_TRUE(imported.isValid());
        // The import time must lie within 600 seconds of the current UTC time, in either
        // direction.
        EXPECT_LT(qAbs(imported.secsTo(QDateTime::currentDateTimeUtc())), 600);
    }
    // Majestic with 1 bad line among more than a hundred: skipped and counted.
    QByteArray longer = ReadFileBytes(majestic);
    for (int i = 3; i <= 120; ++i)
        longer += MajesticLine(i, "site" + QByteArray::number(i) + ".example", 1, 2) + '\n';
    Write(QStringLiteral("majestic_million.csv"), longer);
    const QJsonObject majesticResult
        = Json(Cli({ QStringLiteral("visibility"), QStringLiteral("import"),
                   QStringLiteral("majestic"), majestic }))
              .object();
    EXPECT_EQ(majesticResult.value(QStringLiteral("rows")).toInt(), 120);
    EXPECT_EQ(majesticResult.value(QStringLiteral("skipped")).toInt(), 1);

    const QJsonObject status
        = Json(Cli({ QStringLiteral("visibility"), QStringLiteral("status") })).object();
    // Status reports what the imports stored, including the path of the file each import was
    // given.
    EXPECT_EQ(status.value(QStringLiteral("tranco")).toObject().value(QStringLiteral("rows")), 5);
    EXPECT_EQ(status.value(QStringLiteral("majestic")).toObject().value(QStringLiteral("file")),
        majestic);
    EXPECT_EQ(status.value(QStringLiteral("webgraph")).toObject().keys(),
        (QStringList {
            QStringLiteral("file"), QStringLiteral("imported"), QStringLiteral("rows") }));

    // One answer per argument, in argument order, including a host that none of the lists knows.
    const QJsonArray rows = Json(
        Cli({ QStringLiteral("visibility"), QStringLiteral("get"),
            QStringLiteral("https://www.Example.com/page?q=1"), QStringLiteral("news.bbc.co.uk"),
            QStringLiteral("bücher.de"), QStringLiteral("nowhere.test") }))
                                .array();
    ASSERT_EQ(rows.size(), 4);
    // Builds the expected row; a null QJsonValue marks a list with no entry for the host.
    auto row = [](const char *host, const char *domain, QJsonValue tranco, QJsonValue majestic,
                   QJsonValue subnets, QJsonValue ips, QJsonValue graph, QJsonValue pageRank) {
        return QJsonObject { { QStringLiteral("host"), QString::fromUtf8(host) },
            { QStringLiteral("domain"), QString::fromUtf8(domain) },
            { QStringLiteral("Tranco Rank"), tranco },
            { QStringLiteral("Majestic Rank"), majestic },
            { QStringLiteral("Referring Subnets"), subnets },
            { QStringLiteral("Referring IPs"), ips }, { QStringLiteral("Web Graph Rank"), graph },
            { QStringLiteral("Web Graph PageRank"), pageRank } };
    };
    const QJsonValue null;
    // The URL is reduced to its lower-cased host. example.com is Tranco 2 and Majestic 2 with 30
    // subnets and 45 IPs, and it is absent from the web graph.
    EXPECT_EQ(
        rows.at(0).toObject(), row("www.example.com", "example.com", 2, 2, 30, 45, null, null));
    // news.bbc.co.uk is in no list itself, so every figure comes from its registrable domain
    // bbc.co.uk: Tranco 3, and web graph 5 and 8 from "uk.co.bbc".
    EXPECT_EQ(rows.at(1).toObject(), row("news.bbc.co.uk", "bbc.co.uk", 3, null, null, null, 5, 8));
    // The Unicode name is turned into punycode before the lookup, which finds Tranco rank 5.
    EXPECT_EQ(rows.at(2).toObject(),
        row("xn--bcher-kva.de", "xn--bcher-kva.de", 5, null, null, null, null, null));
    // An unknown host still gets a row, with every figure null.
    EXPECT_EQ(rows.at(3).toObject(),
        row("nowhere.test", "nowhere.test", null, null, null, null, null, null));
}

TEST_F(VisibilityCliTest, ARefusedFileNamesItselfAndTheLineAndKeepsTheOldList)
{
    const QString good = Write(QStringLiteral("good.csv"), "1,example.com\n");
    ASSERT_EQ(Cli({ QStringLiteral("visibility"), QStringLiteral("import"),
                      QStringLiteral("tranco"), good })
                  .exitCode,
        0);
    const QString page = Write(QStringLiteral("top-1m.csv"),
        "<!DOCTYPE html>\n<html><head><title>Too many requests</title></head></html>\n");
    // The HTML page is refused at its first line: exit code 1, nothing on standard output, and an
    // error message that names the file and the line.
    const CliRun refused = Cli(
        { QStringLiteral("visibility"), QStringLiteral("import"), QStringLiteral("tranco"), page });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(
        refused.err.contains((page + QStringLiteral(": line 1: not a Tranco list")).toUtf8()))
        << refused.err.toStdString();

    // The refused import left the earlier list in place, so example.com is still rank 1.
    const QJsonArray rows = Json(
        Cli({ QStringLiteral("visibility"), QStringLiteral("get"), QStringLiteral("example.com") }))
                                .array();
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("Tranco Rank")), 1);
}

TEST_F(VisibilityCliTest, ABadCommandLineGivesTheUsage)
{
    // No subcommand, a list name the tool does not know, an import without a file, a get without
    // hosts, and an unknown subcommand. Each must exit with 2 and print the usage.
    for (const QStringList &args : { QStringList { QStringLiteral("visibility") },
             QStringList { QStringLiteral("visibility"), QStringLiteral("import"),
                 QStringLiteral("alexa"), QStringLiteral("x.csv") },
             QStringList {
                 QStringLiteral("visibility"), QStringLiteral("import"), QStringLiteral("tranco") },
             QStringList { QStringLiteral("visibility"), QStringLiteral("get") },
             QStringList { QStringLiteral("visibility"), QStringLiteral("rank") } }) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = Cli(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("visibility import tranco|majestic|webgraph FILE"))
            << run.err.toStdString();
    }
}

TEST_F(VisibilityCliTest, TenThousandHostsInOneCall)
{
    // TrancoText gives site N the rank N; only the even-numbered sites are asked for below.
    const QString tranco = Write(QStringLiteral("t.csv"), TrancoText(20000));
    ASSERT_EQ(Cli({ QStringLiteral("visibility"), QStringLiteral("import"),
                      QStringLiteral("tranco"), tranco })
                  .exitCode,
        0);
    QStringList args { QStringLiteral("visibility"), QStringLiteral("get") };
    // Each argument is a full URL with www, so every host has to be cut out of its URL before the
    // lookup.
    for (int i = 1; i <= 10000; ++i)
        args.append(QStringLiteral("https://www.site%1.example/").arg(i * 2));
    const QJsonArray rows = Json(Cli(args)).array();
    ASSERT_EQ(rows.size(), 10000);
    for (int i = 1; i <= 10000; i += 1111) {
        EXPECT_EQ(rows.at(i - 1).toObject().value(QStringLiteral("Tranco Rank")), i * 2);
        EXPECT_EQ(rows.at(i - 1).toObject().value(QStringLiteral("host")),
            QStringLiteral("www.site%1.example").arg(i * 2));
    }
}

TEST_F(VisibilityCliTest, AnImportKilledHalfWayLeavesTheOldListAnswering)
{
    const QString old = Write(QStringLiteral("old.csv"), "7,site1.example\n");
    ASSERT_EQ(Cli({ QStringLiteral("visibility"), QStringLiteral("import"),
                      QStringLiteral("tranco"), old })
                  .exitCode,
        0);
    // Two million rows, so the import is still working when it reports that it is reading.
    const QString large = Write(QStringLiteral("large.csv"), TrancoText(2000000));

    QProcess import;
    import.start(BinaryPath(QStringLiteral("zentravox-cli")),
        { QStringLiteral("--settings"), m_settings, QStringLiteral("visibility"),
            QStringLiteral("import"), QStringLiteral("tranco"), large });
    ASSERT_TRUE(import.waitForStarted());
    // Killed once it is reading (it reports the phase on standard error).
    QByteArray err;
    // Collects standard error until "Reading" appears or the process has ended, with a limit of
    // 60000. The second condition ends the wait early if the import finishes on its own.
    ASSERT_TRUE(WaitUntil(
        [&] {
            err += import.readAllStandardError();
            return err.contains("Reading") || import.state() == QProcess::NotRunning;
        },
        60000));
    // If the import had already finished, the checks below would prove nothing about a killed
    // import, so the test stops here.
    ASSERT_EQ(import.state(), QProcess::Running) << "the import ended before it could be killed";
    import.kill();
    import.waitForFinished();

    // After the kill, both lookups and status still show the old list and its file.
    const QJsonArray rows = Json(Cli({ QStringLiteral("visibility"), QStringLiteral("get"),
                                     QStringLiteral("site1.example") }))
                                .array();
    EXPECT_EQ(rows.at(0).toObject().value(QStringLiteral("Tranco Rank")), 7);
    const QJsonObject status
        = Json(Cli({ QStringLiteral("visibility"), QStringLiteral("status") })).object();
    EXPECT_EQ(status.value(QStringLiteral("tranco")).toObject().value(QStringLiteral("file")), old);

    // The next import completes and clears what the killed one left.
    const QString next = Write(QStringLiteral("next.csv"), "3,site1.example\n");
    ASSERT_EQ(Cli({ QStringLiteral("visibility"), QStringLiteral("import"),
                      QStringLiteral("tranco"), next })
                  .exitCode,
        0);
    // The completed import leaves no .tmp file in the visibility folder. QDir::Hidden is needed
    // because the pattern matches names that start with a dot.
    EXPECT_TRUE(QDir(VisibilityFolder())
                    .entryList({ QStringLiteral(".*.tmp") }, QDir::Files | QDir::Hidden)
                    .isEmpty());
}

} // namespace
