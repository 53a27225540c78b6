// zentravox-cli schedule set, list and remove: units in a temporary XDG_CONFIG_HOME, and
// systemctl replaced by a stand-in that records what it was asked (the user's own timers are
// never touched).

#include "support/TestSupport.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace zv;

namespace {

QString U(const char *text)
{
    return QString::fromUtf8(text);
}

class ScheduleCommand : public ::testing::Test
{
protected:
    // Every test gets its own settings file and store, and the environment is pointed at the
    // temporary folder. The program then writes its units under it and runs the recording script
    // in place of systemctl.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        CSettingsStore settings(SettingsPath());
        settings.SetText(section::Settings, key::DataDirectory, StoreDir());
        settings.Sync();
        // The previous values are kept so TearDown can put the environment back for later tests in
        // the same process.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_oldSystemctl = qgetenv("ZENTRAVOX_SYSTEMCTL");
        // Unit files are expected under config/systemd/user of this folder (see UnitFolder).
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(U("config")).toLocal8Bit());
        // A stand-in that writes each argument on a line of its own.
        const QString fake = m_dir.filePath(U("systemctl"));
        // The log gets one line per argument and a "--" line after each call, which is the format
        // Calls parses.
        zvtest::WriteFileBytes(fake,
            QByteArray("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '")
                + LogPath().toLocal8Bit() + "'\necho -- >> '" + LogPath().toLocal8Bit()
                + "'\nexit 0\n");
        // Only the owner may read and run the script, which is all the child process needs.
        QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        SetSystemctl(fake);
    }
    // Runs even when a test fails, so the temporary paths never leak into other tests.
    void TearDown() override
    {
        Restore("XDG_CONFIG_HOME", m_oldConfig);
        Restore("ZENTRAVOX_SYSTEMCTL", m_oldSystemctl);
    }
    // qgetenv gives a null array for a variable that was not set, so that case is unset again
    // instead of being left set to an empty value.
    static void Restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    static void SetSystemctl(const QString &program)
    {
        qputenv("ZENTRAVOX_SYSTEMCTL", program.toLocal8Bit());
    }

    // Every command of these tests runs against the settings file written in SetUp.
    zvtest::CliRun Run(const QStringList &args) { return zvtest::RunCli(SettingsPath(), args); }
    void NewProject(const QString &name)
    {
        // Projects are made through the program itself, so they sit in the store the schedule
        // commands will search.
        const zvtest::CliRun run = Run({ U("project"), U("new"), name });
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    // The calls of the stand-in, each a list of its arguments.
    QList<QStringList> Calls() const
    {
        // Walks the log line by line. Each "--" closes the current call, and empty lines (such as
        // the one after the final newline) are dropped. With no log file there is nothing to
        // split, and the list stays empty.
        QList<QStringList> calls;
        QStringList call;
        for (const QString &line :
            QString::fromUtf8(zvtest::ReadFileBytes(LogPath())).split(QLatin1Char('\n'))) {
            if (line == U("--")) {
                calls.append(call);
                call.clear();
            } else if (!line.isEmpty()) {
                call.append(line);
            }
        }
        return calls;
    }
    // Sorted by name, so comparisons against fixed lists do not depend on directory order.
    QStringList UnitFiles() const { return QDir(UnitFolder()).entryList(QDir::Files, QDir::Name); }

    QString SettingsPath() const { return m_dir.filePath(U("settings.ini")); }
    QString StoreDir() const { return m_dir.filePath(U("store")); }
    QString LogPath() const { return m_dir.filePath(U("systemctl.log")); }
    QString UnitFolder() const { return m_dir.filePath(U("config/systemd/user")); }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldSystemctl;
};

TEST_F(ScheduleCommand, SetListRemove)
{
    // The apostrophe, space and tilde check how the name is escaped in the unit file names and
    // quoted in the service's command line.
    const QString name = U("it's ~ mine");
    NewProject(name);
    NewProject(U("Blue"));

    const zvtest::CliRun set
        = Run({ U("schedule"), U("set"), U("--project"), name, U("--daily"), U("6:30") });
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    const QJsonObject entry = QJsonDocument::fromJson(set.out).object();
    EXPECT_EQ(entry.value(U("project")).toString(), name);
    // A single-digit hour is accepted and printed with two digits.
    EXPECT_EQ(entry.value(U("when")).toString(), U("daily 06:30"));
    // The expected timer name, with the characters of the project name written as the \x escapes
    // shown.
    const QString timerUnit = U("zentravox-track-it\\x27s\\x20\\x7e\\x20mine.timer");
    EXPECT_EQ(entry.value(U("timer")).toString(), UnitFolder() + U("/") + timerUnit);
    // Setting a schedule makes exactly two calls, in this order: reload the user manager, then
    // enable and start the timer.
    EXPECT_EQ(QList<QStringList>(Calls()),
        (QList<QStringList> { { U("--user"), U("daemon-reload") },
            { U("--user"), U("enable"), U("--now"), timerUnit } }));
    // The service runs this program with this settings file on this project.
    const QString service
        = QString::fromUtf8(zvtest::ReadFileBytes(entry.value(U("service")).toString()));
    // The service must name the program and settings file by absolute path and pass the project
    // name in double quotes.
    EXPECT_TRUE(service.contains(U("ExecStart=\"") + zvtest::BinaryPath(U("zentravox-cli"))
        + U("\" --settings \"") + QFileInfo(SettingsPath()).absoluteFilePath()
        + U("\" track run --project \"it's ~ mine\"\n")))
        << service.toStdString();

    // Names are matched as the data store matches them; "a;b" is the project "a b".
    NewProject(U("a b"));
    // The day is given in upper case here and listed in lower case below.
    ASSERT_EQ(Run({ U("schedule"), U("set"), U("--project"), U("a;b"), U("--weekly"), U("SUN"),
                      U("23:59") })
                  .exitCode,
        0);

    const zvtest::CliRun list = Run({ U("schedule"), U("list") });
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    // Both schedules are listed, the one for "a b" first, each with exactly the four keys checked
    // below.
    const QJsonArray entries = QJsonDocument::fromJson(list.out).array();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).toObject().value(U("project")).toString(), U("a b"));
    EXPECT_EQ(entries.at(0).toObject().value(U("when")).toString(), U("weekly sun 23:59"));
    EXPECT_EQ(entries.at(1).toObject().value(U("project")).toString(), name);
    // QJsonObject keeps its keys sorted, so this fixes both which keys there are and that there
    // are no others.
    EXPECT_EQ(entries.at(1).toObject().keys(),
        (QStringList { U("project"), U("service"), U("timer"), U("when") }));

    // Clears the calls made by set, so only those of remove are compared next.
    QFile::remove(LogPath());
    const zvtest::CliRun removed = Run({ U("schedule"), U("remove"), U("--project"), name });
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    // Removing makes three calls: reload, disable and stop the timer, then reload again.
    EXPECT_EQ(Calls(),
        (QList<QStringList> { { U("--user"), U("daemon-reload") },
            { U("--user"), U("disable"), U("--now"), timerUnit },
            { U("--user"), U("daemon-reload") } }));
    // Only the removed project's two units are gone; the other project's service and timer remain.
    EXPECT_EQ(UnitFiles(),
        (QStringList { U("zentravox-track-a\\x20b.service"), U("zentravox-track-a\\x20b.timer") }));
    // A second removal of the same project finds nothing and fails with exit code 1.
    const zvtest::CliRun again = Run({ U("schedule"), U("remove"), U("--project"), name });
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("has no schedule")) << again.err.toStdString();
}

TEST_F(ScheduleCommand, BadTimesAndDaysAreUsageErrorsAndWriteNothing)
{
    NewProject(U("P"));
    // Each case pairs the timing options with the text the error must quote. An empty text means
    // only the exit code is checked, as for a missing time, both options at once or neither.
    const QList<std::pair<QStringList, QString>> cases = {
        { { U("--daily"), U("24:00") }, U("24:00") },
        { { U("--daily"), U("7") }, U("7") },
        { { U("--daily"), U("07:60") }, U("07:60") },
        { { U("--weekly"), U("monday"), U("07:00") }, U("monday") },
        { { U("--weekly"), U("mon"), U("7:0") }, U("7:0") },
        { { U("--weekly"), U("mon") }, QString() },
        { { U("--daily"), U("07:00"), U("--weekly"), U("mon"), U("08:00") }, QString() },
        { {}, QString() },
    };
    // Every case must be rejected as a usage error with exit code 2 before anything is written or
    // run.
    for (const auto &[when, named] : cases) {
        const zvtest::CliRun run
            = Run(QStringList { U("schedule"), U("set"), U("--project"), U("P") } + when);
        EXPECT_EQ(run.exitCode, 2) << when.join(U(" ")).toStdString();
        if (!named.isEmpty()) {
            EXPECT_TRUE(QString::fromUtf8(run.err).contains(named))
                << when.join(U(" ")).toStdString() << ": " << run.err.toStdString();
        }
    }
    // After all the rejected cases the unit folder is still empty and the script was never called.
    EXPECT_TRUE(UnitFiles().isEmpty());
    EXPECT_TRUE(Calls().isEmpty());

    // An unknown project is an error, not a schedule.
    const zvtest::CliRun unknown
        = Run({ U("schedule"), U("set"), U("--project"), U("Nope"), U("--daily"), U("07:00") });
    // A project that does not exist is a run-time failure with code 1, not a usage error.
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(UnitFiles().isEmpty());
}

// Without a user manager the units are written and the commands to run are printed.
TEST_F(ScheduleCommand, WithoutSystemctlTheCommandsArePrinted)
{
    NewProject(U("red shoes"));
    // A path with no program behind it; set must still succeed, writing the units and printing the
    // systemctl commands it could not run.
    SetSystemctl(m_dir.filePath(U("no-such-systemctl")));
    const zvtest::CliRun set = Run({ U("schedule"), U("set"), U("--project"), U("red shoes"),
        U("--weekly"), U("mon"), U("06:00") });
    ASSERT_EQ(set.exitCode, 0) << set.err.toStdString();
    EXPECT_TRUE(set.err.contains("systemctl --user daemon-reload\n")) << set.err.toStdString();
    // The printed command quotes the timer name in single quotes, so it can be pasted into a shell
    // as is.
    EXPECT_TRUE(
        set.err.contains("systemctl --user enable --now 'zentravox-track-red\\x20shoes.timer'\n"))
        << set.err.toStdString();
    // One service and one timer.
    EXPECT_EQ(UnitFiles().size(), 2);

    const zvtest::CliRun removed
        = Run({ U("schedule"), U("remove"), U("--project"), U("red shoes") });
    ASSERT_EQ(removed.exitCode, 0) << removed.err.toStdString();
    EXPECT_TRUE(removed.err.contains("systemctl --user daemon-reload\n"));
    // Remove deletes both unit files even though it could not reach the user manager.
    EXPECT_TRUE(UnitFiles().isEmpty());
}

} // namespace
