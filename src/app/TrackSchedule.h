// CTrackSchedule: when a project is tracked unattended, and the systemd user units that run it.

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

// When a project is tracked: every day, or one day of the week, at a time of day (local time).
struct TrackWhen
{
    enum class Kind { Daily, Weekly };
    Kind kind = Kind::Daily;
    int day = 0; // Weekly: 1 (Monday) to 7 (Sunday)
    int hour = 0;
    int minute = 0;

    // "HH:MM" (one or two digits for the hour, two for the minutes); false for anything else.
    static bool ParseTime(const QString &text, TrackWhen *when);
    // "mon" .. "sun" (letter case ignored); 0 for anything else.
    static int ParseDay(const QString &text);
    static QString DayName(int day); // "mon" .. "sun"

    // "daily 06:30" or "weekly mon 06:30".
    QString Text() const;
    // The OnCalendar= value: "*-*-* 06:30:00" or "Mon *-*-* 06:30:00".
    QString OnCalendar() const;
    // The reverse of OnCalendar() for the values it writes; false for any other.
    static bool FromOnCalendar(const QString &value, TrackWhen *when);
};

// One project's schedule as the unit files say it.
struct TrackScheduleEntry
{
    QString project;
    QString when; // TrackWhen::Text(), or the OnCalendar= value when it is another one
    QString timer; // the timer unit's file
    QString service; // the service unit's file
};

// The units of the tracking schedules in one folder of systemd user units:
// "zentravox-track-<project name escaped as systemd-escape does>.timer", with OnCalendar=,
// Persistent=true (a run missed while the machine was off is made up) and a RandomizedDelaySec=
// of a few minutes, and the ".service" beside it (Type=oneshot, Nice=) whose ExecStart= runs
// `zentravox-cli [--settings FILE] track run --project NAME`, each word quoted as systemd reads
// it, so that any name stays one argument and nothing goes through a shell.
class CTrackSchedule
{
public:
    // `unitFolder`: the folder of the units; DefaultUnitFolder() when empty.
    explicit CTrackSchedule(const QString &unitFolder = QString());

    // $XDG_CONFIG_HOME/systemd/user, or ~/.config/systemd/user.
    static QString DefaultUnitFolder();
    static QString UnitPrefix() { return QStringLiteral("zentravox-track-"); }
    // "zentravox-track-<escaped name>"; empty when the unit name would be longer than systemd
    // allows.
    static QString UnitBaseName(const QString &project);

    // The texts of the two units.
    static QString TimerText(const QString &project, const TrackWhen &when);
    static QString ServiceText(
        const QString &project, const QString &cliProgram, const QString &settingsFile);

    const QString &UnitFolder() const { return m_folder; }
    QString TimerPath(const QString &project) const;
    QString ServicePath(const QString &project) const;

    // Writes both units (each replaced whole, or not at all); false with `error`.
    bool Write(const QString &project, const TrackWhen &when, const QString &cliProgram,
        const QString &settingsFile, QString *error) const;
    // Every schedule in the folder, by project name.
    QList<TrackScheduleEntry> List() const;
    // The schedule of `project` (letter case as written); false when there is none.
    bool Find(const QString &project, TrackScheduleEntry *entry) const;
    // Deletes both units; false with `error` when one cannot be deleted. A project without a
    // schedule is not an error.
    bool Remove(const QString &project, QString *error) const;

private:
    QString m_folder;
};

// Runs systemctl --user for the schedules: the program is "systemctl", or the one that the
// environment variable ZENTRAVOX_SYSTEMCTL names (tests point it at a stand-in). Arguments are
// passed as a list, never through a shell.
class CSystemctl
{
public:
    CSystemctl();

    const QString &Program() const { return m_program; }
    // Runs `systemctl --user ARGS`; true when it ran and exited with 0. `output` gets what it
    // wrote on either stream.
    bool Run(const QStringList &args, QString *output = nullptr) const;

    // After units were written: daemon-reload and enable --now the timer. When systemctl does
    // not answer (no user manager), `manual` gets the two commands for the user to run and the
    // result is false.
    bool Enable(const QString &timerUnit, QStringList *manual, QString *error) const;
    // Before units are deleted: disable --now the timer; then daemon-reload. `manual` as above.
    bool Disable(const QString &timerUnit, QStringList *manual, QString *error) const;
    // After the units are gone.
    bool Reload() const;

    // "systemctl --user ARGS" as a user would type it.
    static QString CommandText(const QStringList &args);

private:
    QString m_program;
};

// What setting or removing a schedule did. `manual`: the systemctl commands the user has to run
// (systemctl --user did not answer); `error`: why it failed, when `ok` is false.
struct TrackScheduleOutcome
{
    bool ok = false;
    QString error;
    QStringList manual;
    TrackScheduleEntry entry;
};

// Writes the project's units and enables the timer (the desktop program and the command line
// both set schedules through this).
TrackScheduleOutcome SetTrackSchedule(const CTrackSchedule &schedule, const CSystemctl &systemctl,
    const QString &project, const TrackWhen &when, const QString &cliProgram,
    const QString &settingsFile);
// Stops the project's timer and deletes its units; an error when it has no schedule.
TrackScheduleOutcome RemoveTrackSchedule(
    const CTrackSchedule &schedule, const CSystemctl &systemctl, const QString &project);

} // namespace zv
