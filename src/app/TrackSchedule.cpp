/*
 * Turns a tracking schedule into a pair of systemd user units and back, and drives systemctl to
 * activate or retire them. TrackWhen converts between the "daily 06:30" form and the OnCalendar=
 * value. CTrackSchedule writes, lists, finds and deletes the unit files in one folder, and every
 * file name comes from the escaped project name. CSystemctl runs systemctl --user.
 * SetTrackSchedule writes the units before it enables the timer and then reads the entry back.
 * RemoveTrackSchedule disables the timer before the files are deleted, and reloads the manager
 * when systemctl answered.
 */
#include "app/TrackSchedule.h"

#include "app/SystemdUnits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace zv {

namespace {

// systemd refuses unit names longer than this.
constexpr int kMaxUnitNameLength = 255;

// Index 0 is Monday; ParseDay and DayName shift by one so that day numbers run from 1 to 7.
const QStringList &DayNames()
{
    static const QStringList names = { QStringLiteral("mon"), QStringLiteral("tue"),
        QStringLiteral("wed"), QStringLiteral("thu"), QStringLiteral("fri"), QStringLiteral("sat"),
        QStringLiteral("sun") };
    return names;
}

// The OnCalendar= form of a day: 3 gives "Wed"; a day out of range gives an empty text.
QString CalendarDayName(int day)
{
    QString name = TrackWhen::DayName(day);
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

// error is set only on failure. QSaveFile replaces the file only on commit, so a failed write
// leaves the old unit in place.
bool WriteWhole(const QString &path, const QString &text, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// The value of the first "Key=" line of a unit file; empty when there is none.
QString UnitValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Unit files of ours are small; anything bigger is not ours.
    const QByteArray bytes = file.read(64 * 1024);
    // The prefix includes "=", so with key OnCalendar a line "OnCalendarX=" does not match; lines
    // are split on line feeds and trimmed first.
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(prefix))
            return trimmed.mid(prefix.size()).trimmed();
    }
    return QString();
}

} // namespace

// Only hour and minute are written, and only on success; the kind and day in when stay as they
// are. "7:05" gives 7 and 5; "24:00" and "7:5" fail.
bool TrackWhen::ParseTime(const QString &text, TrackWhen *when)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    const int hour = match.captured(1).toInt();
    const int minute = match.captured(2).toInt();
    if (hour > 23 || minute > 59)
        return false;
    when->hour = hour;
    when->minute = minute;
    return true;
}

int TrackWhen::ParseDay(const QString &text)
{
    const int index = DayNames().indexOf(text.trimmed().toLower());
    return index < 0 ? 0 : index + 1;
}

QString TrackWhen::DayName(int day)
{
    return day >= 1 && day <= 7 ? DayNames().at(day - 1) : QString();
}

QString TrackWhen::Text() const
{
    // Both fields are zero-padded: hour 6 and minute 5 give "06:05".
    const QString time = QStringLiteral("%1:%2")
                             .arg(hour, 2, 10, QLatin1Char('0'))
                             .arg(minute, 2, 10, QLatin1Char('0'));
    if (kind == Kind::Weekly)
        return QStringLiteral("weekly %1 %2").arg(DayName(day), time);
    return QStringLiteral("daily ") + time;
}

QString TrackWhen::OnCalendar() const
{
    // The seconds are fixed at 00, which FromOnCalendar requires when it reads the value back.
    const QString calendar = QStringLiteral("*-*-* %1:%2:00")
                                 .arg(hour, 2, 10, QLatin1Char('0'))
                                 .arg(minute, 2, 10, QLatin1Char('0'));
    if (kind == Kind::Weekly)
        return CalendarDayName(day) + QLatin1Char(' ') + calendar;
    return calendar;
}

bool TrackWhen::FromOnCalendar(const QString &value, TrackWhen *when)
{
    // Only the exact shape that OnCalendar() writes: an optional three-letter day, then a
    // two-digit hour and minute, as in "Mon *-*-* 06:30:00".
    static const QRegularExpression pattern(
        QStringLiteral("^(?:([A-Za-z]{3}) )?\\*-\\*-\\* ([0-9]{2}):([0-9]{2}):00$"));
    const QRegularExpressionMatch match = pattern.match(value.trimmed());
    if (!match.hasMatch())
        return false;
    // Starts from a default TrackWhen, so a value without a day gives Daily with day 0; when is
    // written only on success.
    TrackWhen parsed;
    if (!ParseTime(match.captured(2) + QLatin1Char(':') + match.captured(3), &parsed))
        return false;
    if (match.hasCaptured(1) && !match.captured(1).isEmpty()) {
        parsed.kind = Kind::Weekly;
        // The day name is matched without letter case; an unknown three-letter name rejects the
        // value.
        parsed.day = ParseDay(match.captured(1));
        if (parsed.day == 0)
            return false;
    }
    *when = parsed;
    return true;
}

// An empty folder means the user's default unit folder.
CTrackSchedule::CTrackSchedule(const QString &unitFolder)
    : m_folder(unitFolder.isEmpty() ? DefaultUnitFolder() : unitFolder)
{ }

QString CTrackSchedule::DefaultUnitFolder()
{
    // A relative XDG_CONFIG_HOME is ignored, as if it were unset.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/systemd/user");
}

QString CTrackSchedule::UnitBaseName(const QString &project)
{
    const QString name = UnitPrefix() + SystemdEscape(project);
    // ".service" is the longer of the two suffixes, so a base that fits with it also fits with
    // ".timer". With the 16-character prefix, the escaped name may have at most 231 characters. An
    // empty project gives no base.
    if (project.isEmpty() || name.size() + int(sizeof(".service")) - 1 > kMaxUnitNameLength)
        return QString();
    return name;
}

QString CTrackSchedule::TimerPath(const QString &project) const
{
    const QString base = UnitBaseName(project);
    // An empty path means the project cannot have units; Write reports this as an error.
    return base.isEmpty() ? QString() : QDir(m_folder).filePath(base + QStringLiteral(".timer"));
}

QString CTrackSchedule::ServicePath(const QString &project) const
{
    const QString base = UnitBaseName(project);
    return base.isEmpty() ? QString() : QDir(m_folder).filePath(base + QStringLiteral(".service"));
}

QString CTrackSchedule::TimerText(const QString &project, const TrackWhen &when)
{
    // The project in Description= goes through SystemdValueText, so a "%" or a line end cannot
    // break the unit. OnCalendar= gets the exact form that FromOnCalendar parses back in List.
    return QStringLiteral("[Unit]\n"
                          "Description=ZENTRAVOX tracking of project %1 (%2)\n"
                          "\n"
                          "[Timer]\n"
                          "OnCalendar=%3\n"
                          "Persistent=true\n"
                          "RandomizedDelaySec=5min\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(SystemdValueText(project), when.Text(), when.OnCalendar());
}

QString CTrackSchedule::ServiceText(
    const QString &project, const QString &cliProgram, const QString &settingsFile)
{
    // The paths are made absolute now, so the service does not depend on the folder it starts in.
    QStringList words = { SystemdQuoteWord(QFileInfo(cliProgram).absoluteFilePath()) };
    if (!settingsFile.isEmpty()) {
        words << QStringLiteral("--settings")
              << SystemdQuoteWord(QFileInfo(settingsFile).absoluteFilePath());
    }
    // The fixed words need no quoting. The project name is quoted so that blanks, "%" or "$" stay
    // literal inside one argument.
    words << QStringLiteral("track") << QStringLiteral("run") << QStringLiteral("--project")
          << SystemdQuoteWord(project);
    return QStringLiteral("[Unit]\n"
                          "Description=ZENTRAVOX tracking run of project %1\n"
                          "\n"
                          "[Service]\n"
                          "Type=oneshot\n"
                          "Nice=10\n"
                          "ExecStart=%2\n")
        .arg(SystemdValueText(project), words.join(QLatin1Char(' ')));
}

bool CTrackSchedule::Write(const QString &project, const TrackWhen &when, const QString &cliProgram,
    const QString &settingsFile, QString *error) const
{
    const QString timer = TimerPath(project);
    if (timer.isEmpty()) {
        *error = QStringLiteral("The project name \"%1\" is too long for a systemd unit name.")
                     .arg(project);
        return false;
    }
    // mkpath also creates missing parent folders, and it succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder)) {
        *error = QStringLiteral("Cannot create the folder %1.").arg(m_folder);
        return false;
    }
    // The service first: a timer never points at a unit that is not there.
    return WriteWhole(ServicePath(project), ServiceText(project, cliProgram, settingsFile), error)
        && WriteWhole(timer, TimerText(project, when), error);
}

QList<TrackScheduleEntry> CTrackSchedule::List() const
{
    QList<TrackScheduleEntry> entries;
    const QDir folder(m_folder);
    const QStringList timers
        = folder.entryList({ UnitPrefix() + QStringLiteral("*.timer") }, QDir::Files, QDir::Name);
    for (const QString &file : timers) {
        // Strips the prefix and ".timer"; sizeof counts the terminating NUL, hence the + 1.
        // "zentravox-track-red\x20shoes.timer" gives "red\x20shoes", which unescapes to "red
        // shoes".
        const QString escaped = file.mid(
            UnitPrefix().size(), file.size() - UnitPrefix().size() - int(sizeof(".timer")) + 1);
        QString project;
        if (!SystemdUnescape(escaped, &project) || project.isEmpty())
            continue; // not one of ours
        TrackScheduleEntry entry;
        entry.project = project;
        entry.timer = folder.filePath(file);
        const QString service = folder.filePath(
            file.left(file.size() - int(sizeof(".timer")) + 1) + QStringLiteral(".service"));
        // A timer without its service is still listed, with an empty service path.
        entry.service = QFileInfo(service).isFile() ? service : QString();
        const QString calendar = UnitValue(entry.timer, QStringLiteral("OnCalendar"));
        TrackWhen when;
        // An OnCalendar= value that OnCalendar() would not write is shown as it stands. It is
        // empty when the timer has no OnCalendar= line.
        entry.when = TrackWhen::FromOnCalendar(calendar, &when) ? when.Text() : calendar;
        entries.append(entry);
    }
    // Sorted by project name, ignoring letter case.
    std::sort(entries.begin(), entries.end(),
        [](const TrackScheduleEntry &a, const TrackScheduleEntry &b) {
            return a.project.compare(b.project, Qt::CaseInsensitive) < 0;
        });
    return entries;
}

bool CTrackSchedule::Find(const QString &project, TrackScheduleEntry *entry) const
{
    // Lists the whole folder on every call, and the name must match with its letter case.
    for (const TrackScheduleEntry &candidate : List()) {
        if (candidate.project == project) {
            *entry = candidate;
            return true;
        }
    }
    return false;
}

bool CTrackSchedule::Remove(const QString &project, QString *error) const
{
    const QString base = UnitBaseName(project);
    // A name that cannot have units has none to delete.
    if (base.isEmpty())
        return true;
    const QDir folder(m_folder);
    // The link that `enable` made, in case systemctl could not remove it.
    const QString wanted
        = folder.filePath(QStringLiteral("timers.target.wants/") + base + QStringLiteral(".timer"));
    // Only a symbolic link is removed there, and a failure to remove it is not reported.
    if (QFileInfo(wanted).isSymLink())
        QFile::remove(wanted);
    for (const QString &path : { TimerPath(project), ServicePath(project) }) {
        // Files already gone are skipped, so removing twice succeeds.
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            *error = QStringLiteral("Cannot delete %1.").arg(path);
            return false;
        }
    }
    return true;
}

CSystemctl::CSystemctl()
    : m_program(qEnvironmentVariable("ZENTRAVOX_SYSTEMCTL"))
{
    if (m_program.isEmpty())
        m_program = QStringLiteral("systemctl");
}

bool CSystemctl::Run(const QStringList &args, QString *output) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // --user comes before the caller's arguments.
    process.start(m_program, QStringList { QStringLiteral("--user") } + args);
    // Ten seconds to start and a minute to finish. A hung systemctl is killed and counts as a
    // failure, and output stays untouched then.
    if (!process.waitForStarted(10000))
        return false;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // A crash counts as a failure even when the exit code reads 0.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString CSystemctl::CommandText(const QStringList &args)
{
    // Always names "systemctl", whatever program Run starts, because the text is for the user to
    // type.
    QStringList words = { QStringLiteral("systemctl"), QStringLiteral("--user") };
    for (const QString &arg : args)
        words.append(ShellQuoteForDisplay(arg));
    return words.join(QLatin1Char(' '));
}

bool CSystemctl::Enable(const QString &timerUnit, QStringList *manual, QString *error) const
{
    const QStringList reload = { QStringLiteral("daemon-reload") };
    const QStringList enable = { QStringLiteral("enable"), QStringLiteral("--now"), timerUnit };
    // A failed daemon-reload is taken to mean there is no user manager. Enable is not tried, error
    // stays empty, and manual gets both commands in the order to run them.
    if (!Run(reload)) {
        *manual = { CommandText(reload), CommandText(enable) };
        return true;
    }
    QString output;
    // The error carries systemctl's own output from both streams.
    if (!Run(enable, &output)) {
        *error = QStringLiteral("%1 failed: %2").arg(CommandText(enable), output);
        return false;
    }
    return true;
}

bool CSystemctl::Disable(const QString &timerUnit, QStringList *manual, QString *error) const
{
    const QStringList reload = { QStringLiteral("daemon-reload") };
    const QStringList disable = { QStringLiteral("disable"), QStringLiteral("--now"), timerUnit };
    // When systemctl does not answer, disable is not tried; manual gets a stop of the timer and
    // then a daemon-reload.
    if (!Run(reload)) {
        *manual = { CommandText({ QStringLiteral("stop"), timerUnit }), CommandText(reload) };
        return true;
    }
    QString output;
    if (!Run(disable, &output)) {
        *error = QStringLiteral("%1 failed: %2").arg(CommandText(disable), output);
        return false;
    }
    return true;
}

bool CSystemctl::Reload() const
{
    return Run({ QStringLiteral("daemon-reload") });
}

TrackScheduleOutcome SetTrackSchedule(const CTrackSchedule &schedule, const CSystemctl &systemctl,
    const QString &project, const TrackWhen &when, const QString &cliProgram,
    const QString &settingsFile)
{
    TrackScheduleOutcome outcome;
    // Nothing is enabled when the files could not be written, and error says why.
    if (!schedule.Write(project, when, cliProgram, settingsFile, &outcome.error))
        return outcome;
    // systemctl takes the unit's file name, not its path.
    const QString timerUnit = QFileInfo(schedule.TimerPath(project)).fileName();
    const bool enabled = systemctl.Enable(timerUnit, &outcome.manual, &outcome.error);
    // The entry is read back even when enabling failed, so the caller sees what is on disk. A
    // failed read replaces any error from enabling.
    if (!schedule.Find(project, &outcome.entry)) {
        outcome.error = QStringLiteral("The units of %1 cannot be read back.").arg(project);
        return outcome;
    }
    // ok follows the enable result; manual may be filled at the same time.
    outcome.ok = enabled;
    return outcome;
}

TrackScheduleOutcome RemoveTrackSchedule(
    const CTrackSchedule &schedule, const CSystemctl &systemctl, const QString &project)
{
    TrackScheduleOutcome outcome;
    // The entry is looked up first, so the timer file name comes from the folder rather than being
    // rebuilt.
    if (!schedule.Find(project, &outcome.entry)) {
        outcome.error = QStringLiteral("The project \"%1\" has no schedule in %2.")
                            .arg(project, schedule.UnitFolder());
        return outcome;
    }
    const bool disabled = systemctl.Disable(
        QFileInfo(outcome.entry.timer).fileName(), &outcome.manual, &outcome.error);
    // The files are deleted even when disabling failed, and a delete error replaces the disable
    // error.
    if (!schedule.Remove(project, &outcome.error))
        return outcome;
    // The reload runs only when systemctl answered before; otherwise a daemon-reload is already
    // among the manual commands.
    if (outcome.manual.isEmpty())
        systemctl.Reload();
    outcome.ok = disabled;
    return outcome;
}

} // namespace zv
