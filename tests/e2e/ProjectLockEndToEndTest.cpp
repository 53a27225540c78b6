// Two command-line writers on one project: the second waits for the first or gives up, a lock
// left by a killed run is taken over, and nothing either of them wrote is lost.

#include "StandInEngines.h"
#include "support/TestSupport.h"

#include "app/KovitaDoc.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectLock.h"
#include "store/ProjectStore.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class ProjectLockEndToEnd : public ::testing::Test
{
protected:
    // Writes the settings file that every command-line run reads. A project lock wait of 0 makes a
    // second writer give up at once, and the host waits are zero so runs are not slowed between
    // requests.
    void SetUp() override
    {
        CSettingsStore settings(SettingsPath());
        settings.SetText(section::Settings, key::DataDirectory, StoreDir());
        settings.SetInt(section::Settings, key::LookupTick, 20);
        settings.SetInt(section::Settings, key::HttpTimeout, 90);
        settings.SetInt(section::Settings, key::ShowWebScreenSnaps, 0);
        settings.SetInt(section::Settings, key::FetchGoogleThroughBrowser, 0);
        settings.SetInt(section::Settings, key::ProjectLockWait, 0);
        zvtest::PointServicesAt(settings, m_server.Host());
        settings.SetInt(m_server.Host(), key::ConnectionMinWait, 0);
        settings.SetInt(m_server.Host(), key::ConnectionMaxWait, 0);
        settings.Sync();
    }

    // Changes only the lock wait in the same settings file that later runs read.
    void SetLockWait(int minutes)
    {
        CSettingsStore settings(SettingsPath());
        settings.SetInt(section::Settings, key::ProjectLockWait, minutes);
    }

    // A lookup run in the background.
    void Start(QProcess &process, const QStringList &keywords)
    {
        // `--settings` comes before the subcommand; any keywords are appended after the project
        // name.
        process.start(zvtest::BinaryPath(U("zentravox-cli")),
            QStringList { U("--settings"), SettingsPath(), U("lookup"), U("--project"), U("P") }
                + keywords);
        ASSERT_TRUE(process.waitForStarted());
    }
    // Starts a lookup and waits until it is in the middle of its work, holding the project.
    void StartHeldRun(QProcess &process, const QStringList &keywords)
    {
        m_server.Hold();
        // The request count is read before the start, so requests from earlier runs in the same
        // test do not count.
        const int before = m_server.GoogleRequests();
        Start(process, keywords);
        // After Hold, the first new Google request shows the run has started looking up, and the
        // test counts on it holding the project from then on.
        ASSERT_TRUE(zvtest::WaitUntil([&] { return m_server.GoogleRequests() > before; }, 60000))
            << process.readAllStandardError().toStdString();
    }
    static int Finish(QProcess &process)
    {
        EXPECT_TRUE(process.waitForFinished(120000));
        // A run that crashed or was killed reports -1 instead of an exit code.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QStringList Keywords()
    {
        CSettingsStore settings(SettingsPath());
        CKovitaDoc document;
        document.SetSettingsStore(&settings);
        // Opens project P from the store to read back which keywords were saved. The list is
        // sorted, so runs that finish in any order compare equal.
        const QString path = CProjectStore(settings).BuildProjectPath(U("P"), QString(), true);
        EXPECT_TRUE(document.OnOpenDocument(path));
        QStringList keywords;
        const CSearchResultTableData &results = document.SearchResults();
        for (int row = 0; row < results.GetRowCount(); ++row)
            keywords.append(results.GetText(row, CSearchResultTableData::KeywordColumn()));
        keywords.sort();
        // Detaches the settings store from the document before either local goes out of scope.
        document.SetSettingsStore(nullptr);
        return keywords;
    }

    // The lock file lives inside the project's own directory, `store/P/`.
    QString LockFile() const { return StoreDir() + U("/P/") + CProjectLock::LockFileName(); }
    QString SettingsPath() const { return m_dir.filePath(U("settings.ini")); }
    QString StoreDir() const { return m_dir.filePath(U("store")); }

    QTemporaryDir m_dir;
    // Built before SetUp runs, so its host is known when the settings are written.
    zvtest::StandInEngines m_server;
};

TEST_F(ProjectLockEndToEnd, SecondRunGivesUpWhenTheWaitIsOver)
{
    QProcess first;
    StartHeldRun(first, { U("deep one"), U("deep two") });
    EXPECT_TRUE(QFileInfo::exists(LockFile()));

    // With a wait of 0, the second writer exits 1 and says the project is in use, writing nothing
    // to stdout.
    const zvtest::CliRun second = zvtest::RunCli(
        SettingsPath(), { U("lookup"), U("--project"), U("P"), U("short three"), U("short four") });
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains("project P is in use")) << second.err.toStdString();
    EXPECT_TRUE(second.out.isEmpty());

    // Readers are not kept out.
    const zvtest::CliRun show = zvtest::RunCli(SettingsPath(), { U("project"), U("list") });
    EXPECT_EQ(show.exitCode, 0) << show.err.toStdString();

    m_server.Release();
    EXPECT_EQ(Finish(first), 0) << first.readAllStandardError().toStdString();
    // On a normal exit, the first run removes its lock file and stores only its own keywords.
    EXPECT_FALSE(QFileInfo::exists(LockFile()));
    EXPECT_EQ(Keywords(), (QStringList { U("deep one"), U("deep two") }));
}

TEST_F(ProjectLockEndToEnd, SecondRunWaitsAndBothRunsAreKept)
{
    // A two-minute wait lets the second run block until the first releases the project, instead of
    // giving up.
    SetLockWait(2);
    QProcess first;
    StartHeldRun(first, { U("deep one"), U("deep two") });
    QProcess second;
    Start(second, { U("short three"), U("short four") });
    // The waiting run does not look anything up while the first holds the project.
    zvtest::SpinEvents(1500);
    // During 1.5 seconds of waiting, no query for the second run's keywords reaches the server.
    for (const QString &query : m_server.Queries())
        EXPECT_FALSE(query.startsWith(U("short"))) << query.toStdString();
    EXPECT_EQ(second.state(), QProcess::Running);

    m_server.Release();
    EXPECT_EQ(Finish(first), 0) << first.readAllStandardError().toStdString();
    const int secondStatus = Finish(second);
    const QByteArray secondErr = second.readAllStandardError();
    EXPECT_EQ(secondStatus, 0) << secondErr.toStdString();
    // The waiting run names the program that holds the lock, and still exits 0 once it gets in.
    EXPECT_TRUE(secondErr.contains("project P is in use by zentravox-cli"))
        << secondErr.toStdString();
    EXPECT_EQ(Keywords(),
        (QStringList { U("deep one"), U("deep two"), U("short four"), U("short three") }));
}

TEST_F(ProjectLockEndToEnd, LockOfAKilledRunIsTakenOver)
{
    QProcess first;
    StartHeldRun(first, { U("deep one") });
    ASSERT_TRUE(QFileInfo::exists(LockFile()));
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_TRUE(QFileInfo::exists(LockFile())); // left behind
    m_server.Release();

    const zvtest::CliRun next
        = zvtest::RunCli(SettingsPath(), { U("lookup"), U("--project"), U("P"), U("short three") });
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(LockFile()));
    EXPECT_EQ(Keywords(), QStringList { U("short three") });
}

// Another process that holds the lock, whatever program it is, keeps every writer out.
TEST_F(ProjectLockEndToEnd, EveryWriterRespectsAHeldLock)
{
    // The project is created first so that its directory exists for the lock taken in this test
    // process.
    ASSERT_EQ(zvtest::RunCli(SettingsPath(), { U("project"), U("new"), U("P") }).exitCode, 0);
    CProjectLock lock(StoreDir() + U("/P/"));
    ASSERT_TRUE(lock.TryLock());
    const QString page = m_dir.filePath(U("page.html"));
    ASSERT_TRUE(zvtest::WriteFileBytes(page, "<html><body></body></html>"));
    // Each subcommand that writes to a project must refuse with exit 1 while the lock is held,
    // including overwriting the project.
    const QList<QStringList> writers = {
        { U("lookup"), U("--project"), U("P"), U("red shoes") },
        { U("site"), U("--project"), U("P"), U("http://www.example.com/") },
        { U("import"), U("--project"), U("P"), U("--keyword"), U("red"), U("--engine"), U("google"),
            page },
        { U("project"), U("new"), U("P"), U("--overwrite") },
        { U("track"), U("run"), U("--project"), U("P") },
        { U("track"), U("add"), U("--project"), U("P"), U("a-shop.com") },
        { U("track"), U("remove"), U("--project"), U("P"), U("a-shop.com") },
    };
    for (const QStringList &args : writers) {
        const zvtest::CliRun run = zvtest::RunCli(SettingsPath(), args);
        EXPECT_EQ(run.exitCode, 1) << args.join(U(" ")).toStdString();
        EXPECT_TRUE(run.err.contains("project P is in use"))
            << args.join(U(" ")).toStdString() << ": " << run.err.toStdString();
    }
    // No writer reached the engines, and after unlocking the project still has no keywords.
    EXPECT_EQ(m_server.Requests(), 0);
    lock.Unlock();
    EXPECT_TRUE(Keywords().isEmpty());
}

} // namespace
