// zentravox-cli track run against a local stand-in whose rankings move between runs.

#include "StandInEngines.h"
#include "support/TestSupport.h"

#include "app/TrackRun.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using namespace zv;

namespace {

// Turns the UTF-8 literals used throughout the tests into QString.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class TrackRunEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The data directory lies inside the temporary directory, so projects are created under
        // StoreDir(). The zero values turn off screen snaps, fetching Google through a browser,
        // the project lock wait and the minimum track age, so a track run looks up every keyword
        // at once.
        CSettingsStore settings(SettingsPath());
        settings.SetText(section::Settings, key::DataDirectory, StoreDir());
        settings.SetInt(section::Settings, key::LookupTick, 20);
        settings.SetInt(section::Settings, key::HttpTimeout, 10);
        settings.SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
        settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 0);
        settings.SetInt(section::Settings, key::ProjectLockWait, 0);
        settings.SetInt(section::Settings, key::TrackMinAge, 0);
        PointAt(settings, m_server.Host());
    }
    // Also used with a host where nothing listens (see the failure test). Both per-host connection
    // waits are zeroed for that host, and Sync comes after both keys are written.
    void PointAt(CSettingsStore &settings, const QString &host)
    {
        zvtest::PointServicesAt(settings, host);
        settings.SetInt(host, key::ConnectionMinWait, 0);
        settings.SetInt(host, key::ConnectionMaxWait, 0);
        settings.Sync();
    }
    // Opens a second store on the same file to change one key between CLI runs, such as
    // TrackMinAge.
    void SetInt(const QString &key, int value)
    {
        CSettingsStore settings(SettingsPath());
        settings.SetInt(section::Settings, key, value);
    }

    // Every CLI run in this fixture uses the fixture's settings file.
    zvtest::CliRun Run(const QStringList &args) { return zvtest::RunCli(SettingsPath(), args); }
    // Runs "track run" for project P and checks the exit code, printing stderr if it differs.
    // Output that is not JSON gives an empty object, so later key checks fail instead of crashing.
    QJsonObject Track(int expectedExit = 0)
    {
        const zvtest::CliRun run = Run({ U("track"), U("run"), U("--project"), U("P") });
        EXPECT_EQ(run.exitCode, expectedExit) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out).object();
    }

    QString SettingsPath() const { return m_dir.filePath(U("settings.ini")); }
    QString StoreDir() const { return m_dir.filePath(U("store")); }
    // The trailing slash matters: the report check compares this path with absolutePath() plus
    // "/".
    QString ProjectFolder() const { return StoreDir() + U("/P/"); }

    // Declared before m_server, so the server is destroyed first and the directory after it.
    QTemporaryDir m_dir;
    zvtest::StandInEngines m_server;
};

TEST_F(TrackRunEndToEnd, LooksTheProjectUpAgainAndWritesTheReport)
{
    // Round 0 rankings. One keyword holds angle brackets to test HTML escaping in the report.
    const zvtest::CliRun lookup
        = Run({ U("lookup"), U("--project"), U("P"), U("red shoes"), U("blue <shoes>") });
    ASSERT_EQ(lookup.exitCode, 0) << lookup.err.toStdString();
    EXPECT_EQ(m_server.Requests(), 6);
    // d-shop.com is left untracked, and e-shop.com is tracked before it ranks anywhere.
    const zvtest::CliRun track = Run({ U("track"), U("add"), U("--project"), U("P"),
        U("a-shop.com"), U("b-shop.com"), U("c-shop.com"), U("e-shop.com") });
    ASSERT_EQ(track.exitCode, 0) << track.err.toStdString();

    m_server.SetRound(1);
    const QJsonObject out = Track();
    // QJsonObject keeps its keys sorted, so this is the full key set in alphabetical order.
    EXPECT_EQ(out.keys(),
        (QStringList {
            U("changes"), U("keywords"), U("lookups"), U("problems"), U("project"), U("report") }));
    EXPECT_EQ(out.value(U("project")).toString(), U("P"));
    EXPECT_EQ(out.value(U("keywords")).toInt(), 2);
    EXPECT_EQ(out.value(U("lookups")).toInt(), 6);
    EXPECT_EQ(out.value(U("problems")).toArray(), QJsonArray())
        << QJsonDocument(out).toJson().toStdString();
    // The track run added another 6 requests, one per keyword and engine.
    EXPECT_EQ(m_server.Requests(), 12);

    // Per keyword and engine: a-shop.com 1 -> 3, b-shop.com 2 -> gone, c-shop.com 3 -> 1,
    // e-shop.com new at 4; d-shop.com moved too but is not tracked.
    const QJsonArray changes = out.value(U("changes")).toArray();
    // 2 keywords × 3 engines × 4 tracked sites = 24 changes, one per site for each keyword and
    // engine.
    EXPECT_EQ(changes.size(), 2 * 3 * 4) << QJsonDocument(changes).toJson().toStdString();
    // Collects "keyword|engine" pairs. Six distinct pairs show that every keyword and engine
    // combination took part.
    QSet<QString> seen;
    for (const QJsonValue &value : changes) {
        const QJsonObject change = value.toObject();
        EXPECT_EQ(change.keys(),
            (QStringList { U("engine"), U("from"), U("keyword"), U("site"), U("to") }));
        const QString site = change.value(U("site")).toString();
        const QJsonValue from = change.value(U("from"));
        const QJsonValue to = change.value(U("to"));
        // A null from or to means the site was not ranked in that run.
        if (site == U("a-shop.com"))
            EXPECT_TRUE(from == QJsonValue(1) && to == QJsonValue(3));
        else if (site == U("b-shop.com"))
            EXPECT_TRUE(from == QJsonValue(2) && to.isNull());
        else if (site == U("c-shop.com"))
            EXPECT_TRUE(from == QJsonValue(3) && to == QJsonValue(1));
        else if (site == U("e-shop.com"))
            EXPECT_TRUE(from.isNull() && to == QJsonValue(4));
        else
            ADD_FAILURE() << site.toStdString();
        seen.insert(
            change.value(U("keyword")).toString() + U("|") + change.value(U("engine")).toString());
    }
    EXPECT_EQ(seen.size(), 6);
    // Engine names appear capitalised, and the keyword appears raw with its angle brackets.
    EXPECT_TRUE(seen.contains(U("blue <shoes>|Bing")));

    const QString report = out.value(U("report")).toString();
    EXPECT_TRUE(QFileInfo(report).isFile()) << report.toStdString();
    EXPECT_EQ(
        QFileInfo(report).absolutePath() + U("/"), QFileInfo(ProjectFolder()).absoluteFilePath());
    // The file name is "changes-" followed by 8 digits, a dash and 4 digits, then ".html".
    EXPECT_TRUE(QFileInfo(report).fileName().contains(
        QRegularExpression(U("^changes-[0-9]{8}-[0-9]{4}\\.html$"))))
        << report.toStdString();
    const QByteArray html = zvtest::ReadFileBytes(report);
    // The report starts with a UTF-8 byte order mark, then "<html>" and a CRLF line end.
    EXPECT_TRUE(html.startsWith("\xEF\xBB\xBF<html>\r\n"));
    EXPECT_TRUE(html.contains("<h3>Project: P</h3>"));
    EXPECT_TRUE(html.contains("<h3>Market region: United States</h3>"));
    EXPECT_TRUE(html.contains("<p>24 rank changes.</p>"));
    // Each group counts 6, one per keyword and engine pair. For example, "Moved up" is c-shop.com
    // going from 3 to 1, and "Left the top 10" is b-shop.com.
    for (const char *group : { "<h3>Moved up (6)</h3>", "<h3>Moved down (6)</h3>",
             "<h3>Entered the top 10 (6)</h3>", "<h3>Left the top 10 (6)</h3>",
             "<h3>New rankings (6)</h3>", "<h3>Lost rankings (6)</h3>", "<h2>a-shop.com</h2>",
             "<h2>e-shop.com</h2>", "<td>blue &lt;shoes&gt;</td>" })
        EXPECT_TRUE(html.contains(group)) << group;
    // The untracked site stays out of the report, and the raw keyword appears only HTML-escaped.
    EXPECT_FALSE(html.contains("d-shop.com"));
    EXPECT_FALSE(html.contains("<shoes>"));

    // The run record in the project folder repeats the keyword and change counts and names the
    // report file.
    TrackRunRecord record;
    ASSERT_TRUE(TrackRunRecord::Load(ProjectFolder(), &record));
    EXPECT_EQ(record.keywords, 2);
    EXPECT_EQ(record.changes, 24);
    EXPECT_EQ(record.report, QFileInfo(report).fileName());
    EXPECT_EQ(LatestChangeReport(ProjectFolder()), QFileInfo(report).absoluteFilePath());

    // A second run in the same minute keeps the first report; nothing moved since.
    const QJsonObject again = Track();
    // Rankings did not change between the two round 1 runs, so no changes are reported.
    EXPECT_EQ(again.value(U("changes")).toArray().size(), 0);
    const QString second = again.value(U("report")).toString();
    // The second run writes a new report path, and both files exist afterwards.
    EXPECT_NE(second, report);
    EXPECT_TRUE(QFileInfo(report).isFile());
    EXPECT_TRUE(QFileInfo(second).isFile());
}

// A keyword looked up just now is younger than a TrackMinAge of 60. The track run therefore looks
// up nothing and sends no requests, yet it still writes a report.
TEST_F(TrackRunEndToEnd, KeywordsLookedUpRecentlyAreLeftAlone)
{
    ASSERT_EQ(Run({ U("lookup"), U("--project"), U("P"), U("red shoes") }).exitCode, 0);
    const int requests = m_server.Requests();
    SetInt(key::TrackMinAge, 60);
    const QJsonObject out = Track();
    EXPECT_EQ(out.value(U("keywords")).toInt(), 0);
    EXPECT_EQ(out.value(U("lookups")).toInt(), 0);
    EXPECT_EQ(m_server.Requests(), requests);
    EXPECT_TRUE(QFileInfo(out.value(U("report")).toString()).isFile());
}

TEST_F(TrackRunEndToEnd, NothingAnsweredIsAFailureWithItsProblems)
{
    // The lookup creates project P with one keyword.
    ASSERT_EQ(Run({ U("lookup"), U("--project"), U("P"), U("red shoes") }).exitCode, 0);
    // The engines are away: a port nobody listens on.
    QString host;
    {
        // The server is destroyed at the end of this block. Its host string stays valid, but
        // nothing listens on it any more.
        zvtest::LocalHttpServer gone;
        host = gone.Host();
    }
    {
        CSettingsStore settings(SettingsPath());
        PointAt(settings, host);
    }
    // Exit code 1 when no lookup is answered.
    const QJsonObject out = Track(1);
    EXPECT_EQ(out.value(U("keywords")).toInt(), 1);
    const QJsonArray problems = out.value(U("problems")).toArray();
    // One problem per engine for the single keyword, each prefixed with the keyword and the engine
    // name.
    ASSERT_EQ(problems.size(), 3);
    EXPECT_TRUE(problems.at(0).toString().startsWith(U("red shoes - google: ")))
        << problems.at(0).toString().toStdString();
}

// An unknown project exits with 1 and a message. A missing --project or an unknown subcommand is a
// usage error and exits with 2.
TEST_F(TrackRunEndToEnd, UnknownProjectAndUsage)
{
    const zvtest::CliRun unknown = Run({ U("track"), U("run"), U("--project"), U("Nope") });
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.err.contains("There is no project")) << unknown.err.toStdString();
    EXPECT_EQ(Run({ U("track"), U("run") }).exitCode, 2);
    EXPECT_EQ(Run({ U("track"), U("jump"), U("--project"), U("P") }).exitCode, 2);
}

} // namespace
