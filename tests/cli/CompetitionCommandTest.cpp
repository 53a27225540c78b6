/*
 * Runs the zentravox-cli "competition" command as a child process on three stored result pages,
 * one per engine, and checks the JSON it prints. The JSON holds URL, site, title, suggestion and
 * ad tables plus a statistics text. Each test writes its page files into the fixture's temporary
 * directory and points --settings at a file there. The exit code tells apart a page that cannot be
 * read (1) from a command line missing a required option (2).
 */
#include "../analysis/SyntheticPages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// Converts a UTF-8 C string to QString, to keep the long argument lists short.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class CompetitionCommand : public ::testing::Test
{
protected:
    struct Run
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };

    // The program's own --settings option and its value must come before the command word, so they
    // are put in front of the caller's arguments. The wait is capped at 30 seconds; a timeout is
    // recorded as a failure, but whatever output was read is still returned.
    Run Start(const QStringList &args)
    {
        QProcess process;
        process.start(zvtest::BinaryPath(U("zentravox-cli")),
            QStringList { U("--settings"), m_dir.filePath(U("settings.ini")), U("competition") }
                + args);
        EXPECT_TRUE(process.waitForFinished(30000));
        return { process.exitCode(), process.readAllStandardOutput(),
            process.readAllStandardError() };
    }

    // Stores the page as UTF-8 bytes under the given name in the temporary directory and returns
    // the path, ready to be used as an option value.
    QString Write(const char *name, const QString &page)
    {
        const QString path = m_dir.filePath(U(name));
        EXPECT_TRUE(zvtest::WriteFileBytes(path, page.toUtf8()));
        return path;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(CompetitionCommand, PrintsTheTablesOfThreeStoredPages)
{
    // The expected counts below (297 URLs, 295 sites, 10 suggestions) and the first row's values
    // come from these shared worked-example pages. They change whenever those pages change.
    const zvtest::WorkedPages pages = zvtest::WorkedExamplePages();
    const Run run
        = Start({ U("--keyword"), U("red shoes"), U("--google"), Write("g.html", pages.google),
            U("--yahoo"), Write("y.html", pages.yahoo), U("--bing"), Write("b.xml", pages.bing) });
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // Table rows are keyed by their column titles, such as "URL", "Raw Strength" or "Bing #".
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();

    const QJsonArray urls = json.value(U("urls")).toArray();
    ASSERT_EQ(urls.size(), 297);
    const QJsonObject first = urls.at(0).toObject();
    EXPECT_EQ(first.value(U("URL")).toString(), U("http://www.alpha.com"));
    EXPECT_EQ(first.value(U("Raw Strength")).toDouble(), 2250000.0);
    EXPECT_EQ(first.value(U("Strength")).toInt(), 100);
    EXPECT_EQ(first.value(U("Bing #")).toInt(), 2);
    // Empty cells are left out.
    EXPECT_FALSE(urls.at(1).toObject().contains(U("Yahoo #")));

    EXPECT_EQ(json.value(U("sites")).toArray().size(), 295);
    EXPECT_EQ(json.value(U("titles")).toArray().at(0).toObject().value(U("Google")).toInt(), 1);
    const QJsonArray suggestions = json.value(U("suggestions")).toArray();
    ASSERT_EQ(suggestions.size(), 10);
    EXPECT_EQ(suggestions.at(3).toObject().value(U("Keyword")).toString(), U("Red Shoes"));
    EXPECT_EQ(suggestions.at(3).toObject().value(U("Rank")).toInt(), 4);
    EXPECT_EQ(json.value(U("ads")).toArray().size(), 0);
    const QString statistics = json.value(U("statistics")).toString();
    // The statistics text uses CRLF line endings. Each domain line is tab-indented and carries
    // that domain's rank per engine; "B:2" agrees with the first URL's "Bing #" of 2.
    EXPECT_TRUE(statistics.startsWith(
        U("SERP Statistics For \"red shoes\"\r\n\r\nTotal Domains: 295\r\n")));
    EXPECT_TRUE(statistics.contains(U("\twww.alpha.com G:1 B:2 Y:1\r\n")));
}

TEST_F(CompetitionCommand, MissingFilesAndOptions)
{
    const QString page = Write("p.html", U("<html></html>"));
    // The same page may be given for several engines. Only the missing Bing file makes the run
    // fail, with exit code 1 and a message on standard error.
    const Run missing = Start({ U("--keyword"), U("k"), U("--google"), page, U("--yahoo"), page,
        U("--bing"), m_dir.filePath(U("absent.xml")) });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(missing.err.isEmpty());

    // A missing --yahoo and --bing, or a missing --keyword, is a command-line error with exit code
    // 2.
    EXPECT_EQ(Start({ U("--keyword"), U("k"), U("--google"), page }).exitCode, 2);
    EXPECT_EQ(Start({ U("--google"), page, U("--yahoo"), page, U("--bing"), page }).exitCode, 2);

    // Pages without results give empty tables.
    const Run empty = Start(
        { U("--keyword"), U("k"), U("--google"), page, U("--yahoo"), page, U("--bing"), page });
    ASSERT_EQ(empty.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(empty.out).object();
    EXPECT_EQ(json.value(U("urls")).toArray().size(), 0);
    EXPECT_TRUE(json.value(U("statistics")).toString().contains(U("Total Domains: 0")));
}
