// The units of the tracking schedules: names escaped as systemd-escape does, command lines that
// systemd reads back word for word, times and days, and the folder of units.

#include "support/TestSupport.h"

#include "app/SystemdUnits.h"
#include "app/TrackSchedule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace zv;

namespace {

// Turns UTF-8 bytes into a QString; names such as "Grüße 東京" rely on it to keep their characters.
QString U(const char *text)
{
    return QString::fromUtf8(text);
}

// Names a user may give a project, and the harder texts a unit must carry all the same.
const QStringList &AwkwardNames()
{
    // Built once; besides blanks the names carry quotes, %, $, a backslash, a tab, a leading dot
    // and non-ASCII text, and "a/b" is the only one with a slash.
    static const QStringList names = { U("Shoes"), U("red shoes"), U("it's ~ mine"), U("a;b"),
        U("say \"hi\""), U(".hidden"), U("a-b"), U("back\\slash"), U("Grüße 東京"),
        U("100% $HOME ${X}"), U("a/b"), U("tab\there"), U("semi ; colon"), U("@x_y.z") };
    return names;
}

QString Tool(const QString &name)
{
    // Empty when the program is not found on the search path, which is what the skip macro tests
    // for.
    return QStandardPaths::findExecutable(name);
}

// Skips where systemd is not installed, except in CI.
#define ZV_SKIP_WITHOUT(tool)                                                                      \
    do {                                                                                           \
        if (Tool(U(tool)).isEmpty()) {                                                             \
            if (!qEnvironmentVariableIsEmpty("CI"))                                                \
                GTEST_FAIL() << tool " is not installed, and CI is set";                           \
            GTEST_SKIP() << tool " is not installed";                                              \
        }                                                                                          \
    } while (0)

struct ToolRun
{
    // Stays -1 when the program does not finish within a minute or does not exit normally.
    int exitCode = -1;
    QString output;
};

ToolRun RunTool(const QString &program, const QStringList &args,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Errors are merged into the output, so checks that want no output also catch warnings.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    ToolRun run;
    if (!process.waitForFinished(60000))
        return run;
    // A crash counts as -1 rather than as its exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

TEST(SystemdEscape, MatchesSystemdEscapeAndComesBack)
{
    // Known escapes: each escaped byte is \x and two lowercase hex digits, ':' and '_' stay, '/'
    // becomes '-', a leading '.' is escaped, and the non-ASCII 'ü' is escaped as its two UTF-8
    // bytes.
    const QList<std::pair<QString, QString>> known = {
        { U("Shoes"), U("Shoes") },
        { U("red shoes"), U("red\\x20shoes") },
        { U("it's ~ mine"), U("it\\x27s\\x20\\x7e\\x20mine") },
        { U("a;b"), U("a\\x3bb") },
        { U(".hidden"), U("\\x2ehidden") },
        { U("a-b"), U("a\\x2db") },
        { U("a/b"), U("a-b") },
        { U("a:b_c"), U("a:b_c") },
        { U("ü"), U("\\xc3\\xbc") },
    };
    for (const auto &[name, escaped] : known)
        EXPECT_EQ(SystemdEscape(name), escaped) << name.toStdString();

    const bool haveTool = !Tool(U("systemd-escape")).isEmpty();
    for (const QString &name : AwkwardNames()) {
        const QString escaped = SystemdEscape(name);
        if (haveTool) {
            // "--" ends the tool's options, so no name is read as one; with the tool present,
            // every awkward name must escape exactly as the tool does, and without it only the
            // round trip is checked.
            const ToolRun run = RunTool(Tool(U("systemd-escape")), { U("--"), name });
            EXPECT_EQ(run.exitCode, 0) << name.toStdString();
            EXPECT_EQ(escaped, run.output.trimmed()) << name.toStdString();
        }
        if (name.contains(QLatin1Char('/')))
            continue; // "/" and "-" come back alike
        QString back;
        // Unescaping must give back the very name that went in.
        EXPECT_TRUE(SystemdUnescape(escaped, &back)) << escaped.toStdString();
        EXPECT_EQ(back, name);
    }
}

TEST(SystemdEscape, UnescapeRefusesWhatIsNotAnEscapedName)
{
    // Refused: a cut-off escape, a wrong or non-hex escape letter, an unescaped blank, escapes
    // whose bytes are not valid UTF-8, and raw non-ASCII text.
    for (const QString &bad :
        { U("a\\x2"), U("a\\y20"), U("a\\xzz"), U("a b"), U("\\xff\\xfe"), U("ä") }) {
        QString text;
        EXPECT_FALSE(SystemdUnescape(bad, &text)) << bad.toStdString();
    }
}

TEST(TrackWhen, TimesAndDays)
{
    // Hours may have one digit and are padded to two; a time alone makes a daily schedule.
    const QList<std::pair<QString, QString>> good
        = { { U("06:30"), U("daily 06:30") }, { U("6:05"), U("daily 06:05") },
              { U("00:00"), U("daily 00:00") }, { U("23:59"), U("daily 23:59") } };
    for (const auto &[text, expected] : good) {
        TrackWhen when;
        ASSERT_TRUE(TrackWhen::ParseTime(text, &when)) << text.toStdString();
        EXPECT_EQ(when.Text(), expected);
    }
    // Refused: hour 24, minute 60, a one-digit minute, a three-digit hour, seconds, a sign, an
    // empty text, letters and a dot for the colon.
    for (const QString &bad : { U("24:00"), U("7"), U("07:60"), U("7:5"), U(""), U("ab:cd"),
             U("07:00:00"), U("-1:30"), U("007:30"), U("07.30") }) {
        TrackWhen when;
        EXPECT_FALSE(TrackWhen::ParseTime(bad, &when)) << bad.toStdString();
    }
    // Days are three-letter names in any case, mon 1 to sun 7; anything else is 0.
    EXPECT_EQ(TrackWhen::ParseDay(U("mon")), 1);
    EXPECT_EQ(TrackWhen::ParseDay(U("SUN")), 7);
    for (const QString &bad : { U("monday"), U("mo"), U(""), U("1"), U("xyz") })
        EXPECT_EQ(TrackWhen::ParseDay(bad), 0) << bad.toStdString();
}

// Every OnCalendar= value is one that systemd reads as the same time.
TEST(TrackWhen, CalendarValuesAreWhatSystemdReads)
{
    ZV_SKIP_WITHOUT("systemd-analyze");
    QList<TrackWhen> whens;
    TrackWhen daily;
    TrackWhen::ParseTime(U("06:30"), &daily);
    whens.append(daily);
    // kind and day are set before ParseTime, which the weekly results show it leaves as they are;
    // the list holds one daily time and a weekly one for each day.
    for (int day = 1; day <= 7; ++day) {
        TrackWhen weekly;
        weekly.kind = TrackWhen::Kind::Weekly;
        weekly.day = day;
        TrackWhen::ParseTime(U("23:05"), &weekly);
        whens.append(weekly);
    }
    for (const TrackWhen &when : whens) {
        const ToolRun run
            = RunTool(Tool(U("systemd-analyze")), { U("calendar"), when.OnCalendar() });
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        // systemd-analyze must print the value unchanged as its normalized form, and
        // FromOnCalendar must read it back to the same text.
        EXPECT_TRUE(run.output.contains(U("Normalized form: ") + when.OnCalendar()))
            << run.output.toStdString();
        TrackWhen back;
        ASSERT_TRUE(TrackWhen::FromOnCalendar(when.OnCalendar(), &back));
        EXPECT_EQ(back.Text(), when.Text());
    }
}

class ScheduleUnits : public ::testing::Test
{
protected:
    // Under config, so with XDG_CONFIG_HOME set to config this is the user's unit folder
    // systemd/user.
    QString Folder() const { return m_dir.filePath(U("config/systemd/user")); }
    // systemd-analyze verify of user units, with the folder as the user's unit folder.
    ToolRun Verify(const QStringList &units)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(U("XDG_CONFIG_HOME"), m_dir.filePath(U("config")));
        // The runtime folder also lies inside the temporary folder and is made readable, writable
        // and searchable by its owner alone.
        QDir().mkpath(m_dir.filePath(U("run")));
        QFile::setPermissions(m_dir.filePath(U("run")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment.insert(U("XDG_RUNTIME_DIR"), m_dir.filePath(U("run")));
        // --man=no and --generators=no keep verify from checking man pages and from running
        // generators.
        return RunTool(Tool(U("systemd-analyze")),
            QStringList { U("verify"), U("--user"), U("--man=no"), U("--generators=no") } + units,
            environment);
    }

    QTemporaryDir m_dir;
};

TEST_F(ScheduleUnits, SystemdAcceptsTheUnitsOfEveryName)
{
    ZV_SKIP_WITHOUT("systemd-analyze");
    const CTrackSchedule schedule(Folder());
    // A program and a settings file in folders with blanks and a percent sign.
    const QString program = m_dir.filePath(U("my bin 100%/zentravox-cli"));
    QDir().mkpath(QFileInfo(program).path());
    // A copy of true gives verify a real program to check, reached through a folder whose name has
    // a blank and a percent sign.
    QFile::copy(Tool(U("true")), program);
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // The settings file is never created; its path only goes into the command line.
    const QString settings = m_dir.filePath(U("my settings/$x.ini"));
    TrackWhen when;
    TrackWhen::ParseTime(U("07:15"), &when);
    int index = 0;
    for (const QString &name : AwkwardNames()) {
        if (name.contains(QLatin1Char('/')))
            continue; // no project name holds one
        // Alternates daily and weekly and moves the day on, so both kinds and several days are
        // verified.
        when.kind = index % 2 ? TrackWhen::Kind::Weekly : TrackWhen::Kind::Daily;
        when.day = index % 7 + 1;
        ++index;
        QString error;
        ASSERT_TRUE(schedule.Write(name, when, program, settings, &error)) << error.toStdString();
        const ToolRun run = Verify({ schedule.TimerPath(name), schedule.ServicePath(name) });
        EXPECT_EQ(run.exitCode, 0) << name.toStdString() << ": " << run.output.toStdString();
        // Verify must print nothing, so a warning fails the name even with exit code 0.
        EXPECT_TRUE(run.output.trimmed().isEmpty())
            << name.toStdString() << ": " << run.output.toStdString();
    }
}

TEST_F(ScheduleUnits, UnitsSayWhatRunsWhen)
{
    const CTrackSchedule schedule(Folder());
    TrackWhen when;
    when.kind = TrackWhen::Kind::Weekly;
    when.day = TrackWhen::ParseDay(U("tue"));
    TrackWhen::ParseTime(U("05:45"), &when);
    const QString name = U("it's ~ 100% $HOME \"q\" ; \\");
    QString error;
    ASSERT_TRUE(
        schedule.Write(name, when, U("/opt/zv/zentravox-cli"), U("/tmp/a b/s.ini"), &error));
    // The unit name is zentravox-track- followed by the escaped project name.
    EXPECT_EQ(QFileInfo(schedule.TimerPath(name)).fileName(),
        U("zentravox-track-it\\x27s\\x20\\x7e\\x20100\\x25\\x20\\x24HOME\\x20\\x22q\\x22\\x20\\x3b"
          "\\x20\\x5c.timer"));
    const QString timer = QString::fromUtf8(zvtest::ReadFileBytes(schedule.TimerPath(name)));
    // Tuesday at 05:45 is written in systemd's normalized form.
    EXPECT_TRUE(timer.contains(U("\nOnCalendar=Tue *-*-* 05:45:00\n"))) << timer.toStdString();
    EXPECT_TRUE(timer.contains(U("\nPersistent=true\n")));
    EXPECT_TRUE(timer.contains(U("\nRandomizedDelaySec=")));
    EXPECT_TRUE(timer.contains(U("\nWantedBy=timers.target\n")));
    const QString service = QString::fromUtf8(zvtest::ReadFileBytes(schedule.ServicePath(name)));
    EXPECT_TRUE(service.contains(U("\nType=oneshot\n")));
    EXPECT_TRUE(service.contains(U("\nNice=")));
    // Each argument is in double quotes; inside them % becomes %%, $ becomes $$, and quotes and
    // backslashes get a backslash, so "100% $HOME" reads "100%% $$HOME".
    EXPECT_TRUE(service.contains(U("\nExecStart=\"/opt/zv/zentravox-cli\" --settings \"/tmp/a "
                                   "b/s.ini\" track run --project \"it's ~ 100%% $$HOME \\\"q\\\" "
                                   "; \\\\\"\n")))
        << service.toStdString();

    // Without a settings file the command has none.
    ASSERT_TRUE(schedule.Write(U("Shoes"), when, U("/opt/zv/zentravox-cli"), QString(), &error));
    EXPECT_TRUE(QString::fromUtf8(zvtest::ReadFileBytes(schedule.ServicePath(U("Shoes"))))
                    .contains(U("\nExecStart=\"/opt/zv/zentravox-cli\" track run --project "
                                "\"Shoes\"\n")));
}

TEST_F(ScheduleUnits, ListAndRemove)
{
    const CTrackSchedule schedule(Folder());
    TrackWhen daily;
    TrackWhen::ParseTime(U("06:00"), &daily);
    TrackWhen weekly = daily;
    weekly.kind = TrackWhen::Kind::Weekly;
    weekly.day = 5;
    QString error;
    // Two units written, one daily and one weekly on day 5, which lists as fri.
    ASSERT_TRUE(schedule.Write(U("red shoes"), daily, U("/bin/true"), QString(), &error));
    ASSERT_TRUE(schedule.Write(U("Blue"), weekly, U("/bin/true"), QString(), &error));
    // Units that are not ours, or whose name is not an escaped one, are left out.
    zvtest::WriteFileBytes(Folder() + U("/other.timer"), "[Timer]\nOnCalendar=daily\n");
    // Shares the prefix but \xzz is no escape, so List drops it.
    zvtest::WriteFileBytes(Folder() + U("/zentravox-track-bad\\xzz.timer"), "[Timer]\n");

    QList<TrackScheduleEntry> entries = schedule.List();
    // Only the two written units are listed, Blue first.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).project, U("Blue"));
    EXPECT_EQ(entries.at(0).when, U("weekly fri 06:00"));
    EXPECT_EQ(entries.at(1).project, U("red shoes"));
    EXPECT_EQ(entries.at(1).when, U("daily 06:00"));
    EXPECT_EQ(entries.at(1).timer, schedule.TimerPath(U("red shoes")));
    EXPECT_EQ(entries.at(1).service, schedule.ServicePath(U("red shoes")));

    // Setting it again replaces the time.
    ASSERT_TRUE(schedule.Write(U("red shoes"), weekly, U("/bin/true"), QString(), &error));
    TrackScheduleEntry entry;
    // Find looks up one project by name and gives its entry with the rewritten time.
    ASSERT_TRUE(schedule.Find(U("red shoes"), &entry));
    EXPECT_EQ(entry.when, U("weekly fri 06:00"));

    // The link that enabling makes goes with the units.
    QDir().mkpath(Folder() + U("/timers.target.wants"));
    const QString link = Folder() + U("/timers.target.wants/")
        + QFileInfo(schedule.TimerPath(U("red shoes"))).fileName();
    ASSERT_TRUE(QFile::link(schedule.TimerPath(U("red shoes")), link));
    ASSERT_TRUE(schedule.Remove(U("red shoes"), &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(schedule.TimerPath(U("red shoes"))));
    EXPECT_FALSE(QFileInfo::exists(schedule.ServicePath(U("red shoes"))));
    entries = schedule.List();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).project, U("Blue"));
    // Removing a project with no units still succeeds.
    EXPECT_TRUE(schedule.Remove(U("never scheduled"), &error));
}

TEST_F(ScheduleUnits, NameTooLongForAUnitIsRefused)
{
    const CTrackSchedule schedule(Folder());
    TrackWhen when;
    QString error;
    // 1200 escaped characters are beyond what systemd allows a unit name, so UnitBaseName gives an
    // empty name and Write refuses with an error about the length.
    const QString name(100, QChar(0x6771)); // three bytes each, twelve characters escaped
    EXPECT_TRUE(CTrackSchedule::UnitBaseName(name).isEmpty());
    EXPECT_FALSE(schedule.Write(name, when, U("/bin/true"), QString(), &error));
    EXPECT_TRUE(error.contains(U("too long"))) << error.toStdString();
    // A refused Write leaves the unit folder absent or empty.
    EXPECT_FALSE(QDir(Folder()).exists() && !QDir(Folder()).isEmpty());
}

} // namespace
