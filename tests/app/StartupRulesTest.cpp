/*
 * Checks the startup rules: how CTsCommandLineInfo turns arguments into skip flags, a project file
 * name, a settings file and leftover switches, when AutoLoadPath reopens the most recent project,
 * and how CountRun counts starts. The fixture gives each test a settings store in a fresh
 * temporary folder, so the recent list and the run counter start empty.
 */
#include "app/StartupRules.h"
#include "app/CommandLineInfo.h"
#include "settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace zv;

namespace {

// The expected parse of one argument list, field for field with CTsCommandLineInfo.
struct SwitchCase
{
    QStringList args;
    bool skipCommandBars;
    bool skipPanes;
    bool skipAutoLoad;
    QString fileName;
    QStringList otherSwitches;
};

TEST(CommandLineInfoTest, SwitchesAreMatchedExactlyAndOnlyAsSwitches)
{
    const QString project = QStringLiteral("/home/me/Projects/shoes/shoes.zvx");
    // A switch may start with '-' or '/'; init sets all three skips; matching is case sensitive,
    // so -PSO lands in otherSwitches without its prefix, a bare pso is a file name, and --settings
    // takes the next argument even when it starts with a slash.
    const SwitchCase cases[] = {
        { {}, false, false, false, {}, {} },
        { { QStringLiteral("-init") }, true, true, true, {}, {} },
        { { QStringLiteral("/init") }, true, true, true, {}, {} },
        { { QStringLiteral("-dlo") }, false, false, true, {}, {} },
        { { QStringLiteral("-pso") }, false, true, false, {}, {} },
        { { QStringLiteral("/cbso") }, true, false, false, {}, {} },
        { { QStringLiteral("-PSO") }, false, false, false, {}, { QStringLiteral("PSO") } },
        { { QStringLiteral("pso") }, false, false, false, QStringLiteral("pso"), {} },
        { { project, QStringLiteral("-dlo") }, false, false, true, project, {} },
        { { QStringLiteral("--settings"), QStringLiteral("/tmp/x.ini"), QStringLiteral("-pso") },
            false, true, false, {}, {} },
    };
    for (const SwitchCase &c : cases) {
        CTsCommandLineInfo info;
        info.Parse(c.args);
        const std::string label = c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(info.m_bSkipCommandBarState, c.skipCommandBars) << label;
        EXPECT_EQ(info.m_bSkipPaneLayout, c.skipPanes) << label;
        EXPECT_EQ(info.m_bSkipAutoLoad, c.skipAutoLoad) << label;
        EXPECT_EQ(info.m_strFileName, c.fileName) << label;
        EXPECT_EQ(info.m_otherSwitches, c.otherSwitches) << label;
    }
    CTsCommandLineInfo withSettings;
    withSettings.Parse({ QStringLiteral("--settings"), QStringLiteral("/tmp/x.ini") });
    EXPECT_EQ(withSettings.m_strSettingsFile, QStringLiteral("/tmp/x.ini"));
}

class StartupRulesTest : public ::testing::Test
{
protected:
    // dir is declared before store, so it already exists when store's initializer asks it for a
    // path.
    QTemporaryDir dir;
    CSettingsStore store { dir.filePath(QStringLiteral("settings.ini")) };

    // An empty file is enough here; the last check of the auto-load test shows only that the file
    // must exist.
    QString MakeProjectFile()
    {
        const QString path = dir.filePath(QStringLiteral("last.zvx"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
};

TEST_F(StartupRulesTest, AutoLoadReopensTheMostRecentProjectOnlyWhenAllowed)
{
    const QString path = MakeProjectFile();
    store.SetText(QStringLiteral("Recent File List"), QStringLiteral("File1"), path);

    CTsCommandLineInfo plain;
    EXPECT_EQ(AutoLoadPath(store, plain), path);

    CTsCommandLineInfo skip;
    skip.Parse({ QStringLiteral("-dlo") });
    EXPECT_TRUE(AutoLoadPath(store, skip).isEmpty());

    CTsCommandLineInfo namesFile;
    // A file named on the command line stops the auto load, even one that does not exist.
    namesFile.Parse({ dir.filePath(QStringLiteral("other.zvx")) });
    EXPECT_TRUE(AutoLoadPath(store, namesFile).isEmpty());

    store.SetInt(QStringLiteral("Settings"), QStringLiteral("Enable Auto DocLoad"), 0);
    EXPECT_TRUE(AutoLoadPath(store, plain).isEmpty());
    // Set back to 1 so that the last check fails only because of the removed file.
    store.SetInt(QStringLiteral("Settings"), QStringLiteral("Enable Auto DocLoad"), 1);

    QFile::remove(path);
    EXPECT_TRUE(AutoLoadPath(store, plain).isEmpty());
}

TEST_F(StartupRulesTest, RunCountGrowsByOnePerStart)
{
    // CountRun returns the count stored before this start and stores one more, so two calls return
    // 0 and 1 and leave 2.
    EXPECT_EQ(CountRun(store), 0);
    EXPECT_EQ(CountRun(store), 1);
    EXPECT_EQ(store.GetInt(QStringLiteral("Settings"), QStringLiteral("Run Count"), -1), 2);
}

} // namespace
