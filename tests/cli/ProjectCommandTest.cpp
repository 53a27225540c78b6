/*
 * Tests the "project" command's new, list, show and sample subcommands by running the program
 * against a settings file whose data directory is a "store" folder in a temporary directory. A
 * project lives at <store>/<name>/<name>.zvx. Some tests write a project directly through
 * CKovitaDoc and then read it back through the program, so both must agree on that layout and file
 * format. Success prints JSON on standard output; an existing or missing project exits with 1, and
 * bad usage exits with 2.
 */
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "data/EngineNames.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace zv;

namespace {

class ProjectCommand : public ::testing::Test
{
protected:
    // Every later run of the program reads its data directory from this settings file, so it is
    // written before any test runs.
    void SetUp() override
    {
        CSettingsStore settings(SettingsPath());
        settings.SetText(section::Settings, key::DataDirectory, StoreDir());
    }

    zvtest::CliRun Run(const QStringList &args) { return zvtest::RunCli(SettingsPath(), args); }
    // A non-zero exit is recorded with standard error. The output is still parsed, so a failed run
    // returns an empty object and the checks that follow fail too.
    QJsonObject RunJson(const QStringList &args)
    {
        const zvtest::CliRun run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QJsonDocument::fromJson(run.out).object();
    }

    QString SettingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    QString StoreDir() const { return m_dir.filePath(QStringLiteral("store")); }

    QTemporaryDir m_dir;
};

TEST_F(ProjectCommand, NewListAndShow)
{
    const QJsonObject created = RunJson(
        { QStringLiteral("project"), QStringLiteral("new"), QStringLiteral("My.Project: 2013") });
    // The dot and colon of "My.Project: 2013" do not survive. The cleaned name "My Project 2013"
    // is used for both the folder and the file.
    EXPECT_EQ(created.value(QStringLiteral("name")).toString(), QStringLiteral("My Project 2013"));
    EXPECT_EQ(created.value(QStringLiteral("path")).toString(),
        StoreDir() + QStringLiteral("/My Project 2013/My Project 2013.zvx"));
    RunJson({ QStringLiteral("project"), QStringLiteral("new"), QStringLiteral("alpha") });
    QDir().mkpath(StoreDir() + QStringLiteral("/not a project"));

    // "alpha" is listed before "My Project 2013" even though "M" sorts before "a" by character
    // code. The folder without a project file is left out.
    const QJsonObject list = RunJson({ QStringLiteral("project"), QStringLiteral("list") });
    EXPECT_EQ(
        list.value(QStringLiteral("dataDirectory")).toString(), StoreDir() + QLatin1Char('/'));
    EXPECT_EQ(list.value(QStringLiteral("projects")).toArray(),
        (QJsonArray { QStringLiteral("alpha"), QStringLiteral("My Project 2013") }));

    const QJsonObject shown = RunJson(
        { QStringLiteral("project"), QStringLiteral("show"), QStringLiteral("My Project 2013") });
    // A new project starts with region "us:United States" and language "en".
    EXPECT_EQ(shown.value(QStringLiteral("region")).toString(), QStringLiteral("us:United States"));
    EXPECT_EQ(shown.value(QStringLiteral("language")).toString(), QStringLiteral("en"));
    EXPECT_TRUE(shown.value(QStringLiteral("keywords")).toArray().isEmpty());
    EXPECT_TRUE(shown.value(QStringLiteral("sites")).toArray().isEmpty());
}

TEST_F(ProjectCommand, ShowPrintsKeywordsStampsAndSites)
{
    {
        // The store and document live in an inner scope, so both are destroyed after the save and
        // before the program opens the project.
        CSettingsStore settings(SettingsPath());
        CKovitaDoc doc;
        doc.SetSettingsStore(&settings);
        ASSERT_TRUE(doc.NewProject(QStringLiteral("Filled")));
        doc.StoreKeywordResult(
            QStringLiteral("blue shoes"), EngineName(kGoogle), QStringLiteral("<html></html>"));
        doc.StoreKeywordResult(
            QStringLiteral("blue shoes"), EngineName(kBing), QStringLiteral("<html></html>"));
        // A result stored with an empty page still stamps Yahoo's lookup on "red hats", as the
        // check on the second keyword row shows.
        doc.StoreKeywordResult(QStringLiteral("red hats"), EngineName(kYahoo), QString());
        doc.StorePageRank(QStringLiteral("http://site.example/"), 4);
        doc.SetMarketRegion(QStringLiteral("de:Germany"));
        doc.SetLanguage(QStringLiteral("de"));
        ASSERT_TRUE(doc.DoFileSave());
    }
    const QJsonObject shown
        = RunJson({ QStringLiteral("project"), QStringLiteral("show"), QStringLiteral("filled") });
    EXPECT_EQ(shown.value(QStringLiteral("name")).toString(), QStringLiteral("Filled"));
    EXPECT_EQ(shown.value(QStringLiteral("region")).toString(), QStringLiteral("de:Germany"));
    EXPECT_EQ(shown.value(QStringLiteral("language")).toString(), QStringLiteral("de"));
    const QJsonArray keywords = shown.value(QStringLiteral("keywords")).toArray();
    ASSERT_EQ(keywords.size(), 2);
    const QJsonObject first = keywords.at(0).toObject();
    EXPECT_EQ(first.value(QStringLiteral("Keyword")).toString(), QStringLiteral("blue shoes"));
    EXPECT_GT(first.value(QStringLiteral("Google Lookup At")).toDouble(), 25000.0);
    EXPECT_GT(first.value(QStringLiteral("Bing Lookup At")).toDouble(), 25000.0);
    EXPECT_FALSE(first.contains(QStringLiteral("Yahoo Lookup At")));
    EXPECT_TRUE(keywords.at(1).toObject().contains(QStringLiteral("Yahoo Lookup At")));
    EXPECT_EQ(shown.value(QStringLiteral("sites")).toArray(),
        QJsonArray { QStringLiteral("http://site.example/") });
}

TEST_F(ProjectCommand, ErrorsAndUsage)
{
    RunJson({ QStringLiteral("project"), QStringLiteral("new"), QStringLiteral("Twice") });
    const zvtest::CliRun again
        = Run({ QStringLiteral("project"), QStringLiteral("new"), QStringLiteral("twice") });
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("exists already")) << again.err.toStdString();
    const zvtest::CliRun overwrite = Run({ QStringLiteral("project"), QStringLiteral("new"),
        QStringLiteral("Twice"), QStringLiteral("--overwrite") });
    EXPECT_EQ(overwrite.exitCode, 0) << overwrite.err.toStdString();

    const zvtest::CliRun missing
        = Run({ QStringLiteral("project"), QStringLiteral("show"), QStringLiteral("nope") });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());

    const zvtest::CliRun invalid
        = Run({ QStringLiteral("project"), QStringLiteral("new"), QStringLiteral("../..") });
    EXPECT_EQ(invalid.exitCode, 2);
    EXPECT_TRUE(invalid.err.contains("Invalid or empty project name"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("..zvx"))));

    // A missing subcommand, an unknown one, and an extra argument to "list" are all usage errors.
    EXPECT_EQ(Run({ QStringLiteral("project") }).exitCode, 2);
    EXPECT_EQ(
        Run({ QStringLiteral("project"), QStringLiteral("rename"), QStringLiteral("x") }).exitCode,
        2);
    EXPECT_EQ(
        Run({ QStringLiteral("project"), QStringLiteral("list"), QStringLiteral("x") }).exitCode,
        2);
}

} // namespace

namespace {

// The sample project is built without a network, opens, and fills every table: keywords with
// the three engines' results, competing sites and ads, and the site analyzer's rows. Building
// it again replaces it only with --overwrite.
TEST_F(ProjectCommand, SampleProjectHasDataInEveryTable)
{
    const QStringList sample { QStringLiteral("project"), QStringLiteral("sample"),
        QStringLiteral("Demo") };
    const QJsonObject built = RunJson(sample);
    EXPECT_EQ(built.value(QStringLiteral("path")).toString(),
        StoreDir() + QStringLiteral("/Demo/Demo.zvx"));
    // Building the same sample a second time is accepted only because --overwrite is given.
    RunJson(sample + QStringList { QStringLiteral("--overwrite") });

    const QJsonObject shown
        = RunJson({ QStringLiteral("project"), QStringLiteral("show"), QStringLiteral("Demo") });
    EXPECT_EQ(shown.value(QStringLiteral("keywords")).toArray().size(), 3);
    // Site URLs as the URL box writes them, so that typing one finds its row.
    EXPECT_EQ(shown.value(QStringLiteral("sites")).toArray(),
        QJsonArray({ QStringLiteral("http://www.ridgeline-outfitters.example"),
            QStringLiteral("http://trailhound.example"),
            QStringLiteral("http://www.summit-supply.example") }));
    EXPECT_EQ(shown.value(QStringLiteral("currentKeyword")).toString(),
        QStringLiteral("trail running shoes"));
    // Every table must have rows for a keyword other than the current one, so the sample fills
    // more than the keyword that is shown first.
    for (const char *table : { "sites", "urls", "titles", "ads", "google", "yahoo", "bing" }) {
        const zvtest::CliRun run
            = Run({ QStringLiteral("show"), QStringLiteral("--project"), QStringLiteral("Demo"),
                QStringLiteral("--keyword"), QStringLiteral("waterproof rain jacket"),
                QStringLiteral("--table"), QString::fromUtf8(table) });
        ASSERT_EQ(run.exitCode, 0) << table << run.err.toStdString();
        EXPECT_FALSE(QJsonDocument::fromJson(run.out).array().isEmpty()) << table;
    }
}

} // namespace

namespace {

// A sample the user has changed survives a second "project sample": the command refuses with
// exit status 1 and the keyword added stays; --overwrite brings the shipped sample back.
TEST_F(ProjectCommand, SampleIsKeptUnlessOverwriteIsGiven)
{
    const QStringList sample { QStringLiteral("project"), QStringLiteral("sample"),
        QStringLiteral("Demo") };
    const QString path = RunJson(sample).value(QStringLiteral("path")).toString();
    {
        CSettingsStore settings(SettingsPath());
        CKovitaDoc doc;
        doc.SetSettingsStore(&settings);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        // The keyword row is added straight to the results table, so the document is flagged
        // modified by hand before the save.
        doc.SearchResults().FindOrAddKeywordRow(QStringLiteral("my own keyword"));
        doc.SetModifiedFlag(true);
        ASSERT_TRUE(doc.DoFileSave());
    }
    auto keywordCount = [&] {
        return RunJson(
            { QStringLiteral("project"), QStringLiteral("show"), QStringLiteral("Demo") })
            .value(QStringLiteral("keywords"))
            .toArray()
            .size();
    };
    // Three sample keywords plus the added one make four.
    ASSERT_EQ(keywordCount(), 4);

    // The refusal leaves standard output empty, names --overwrite in its message, and leaves the
    // changed project untouched.
    const zvtest::CliRun again = Run(sample);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.out.isEmpty());
    EXPECT_TRUE(again.err.contains("--overwrite")) << again.err.toStdString();
    EXPECT_EQ(keywordCount(), 4);

    const zvtest::CliRun overwrite = Run(sample + QStringList { QStringLiteral("--overwrite") });
    EXPECT_EQ(overwrite.exitCode, 0) << overwrite.err.toStdString();
    // Overwriting restores the three shipped keywords and drops the added one.
    EXPECT_EQ(keywordCount(), 3);
}

} // namespace
