/*
 * Implements "schedule": sets, lists or removes a timed run of a project through CTrackSchedule
 * and CSystemctl. set checks the time and the project, then hands this program's path and any
 * non-default settings file to SetTrackSchedule. When systemctl --user does not answer, the
 * commands to run by hand are printed. Each outcome's entry is printed as JSON with its project,
 * time, timer and service.
 */
#include "app/TrackSchedule.h"
#include "cli/Commands.h"
#include "settings/SettingsStore.h"
#include "store/ProjectNames.h"
#include "store/ProjectStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace zv::cli {

namespace {

const QString kProject = QStringLiteral("--project");
const QString kDaily = QStringLiteral("--daily");
const QString kWeekly = QStringLiteral("--weekly");

// The project named by --project, in the spelling of the data store; a UsageError when the
// name is unusable.
QString ProjectArgument(CliContext &ctx, const CliArgs &args, bool mustExist)
{
    // The cleaned name must be non-empty and pass IsSafeProjectName. With mustExist, the store's
    // spelling is returned, or an empty string when the project is not found, leaving the message
    // to the caller.
    const QString name = CleanProjectName(args.RequiredValue(kProject));
    if (name.isEmpty() || !IsSafeProjectName(name))
        throw UsageError { QStringLiteral("unusable project name %1").arg(args.Value(kProject)) };
    if (!mustExist)
        return name;
    QString stored;
    if (!CProjectStore(ctx.settings).ProjectExists(name, &stored))
        return QString();
    return stored;
}

// --daily HH:MM or --weekly DAY HH:MM; a UsageError naming the bad value.
TrackWhen WhenArgument(const CliArgs &args)
{
    const bool daily = args.Has(kDaily);
    const bool weekly = args.Has(kWeekly);
    // Equal flags cover both cases: both options given, or neither.
    if (daily == weekly)
        throw UsageError { QStringLiteral("give either --daily HH:MM or --weekly DAY HH:MM") };
    TrackWhen when;
    if (daily) {
        // For --daily, the only positional is the action itself.
        args.ExpectPositionalCount(1, 1);
        if (!TrackWhen::ParseTime(args.Value(kDaily), &when))
            throw UsageError { QStringLiteral("bad time %1 (HH:MM)").arg(args.Value(kDaily)) };
        return when;
    }
    // --weekly takes the day as its value and the time as the second positional, as in "set
    // --project P --weekly mon 08:30". ParseDay gives 0 for a day it does not know.
    args.ExpectPositionalCount(2, 2);
    when.kind = TrackWhen::Kind::Weekly;
    when.day = TrackWhen::ParseDay(args.Value(kWeekly));
    if (when.day == 0)
        throw UsageError { QStringLiteral("bad day %1 (mon..sun)").arg(args.Value(kWeekly)) };
    if (!TrackWhen::ParseTime(args.Positional(1), &when))
        throw UsageError { QStringLiteral("bad time %1 (HH:MM)").arg(args.Positional(1)) };
    return when;
}

QJsonObject EntryJson(const TrackScheduleEntry &entry)
{
    return QJsonObject {
        { QStringLiteral("project"), entry.project },
        { QStringLiteral("when"), entry.when },
        { QStringLiteral("timer"), entry.timer },
        { QStringLiteral("service"), entry.service },
    };
}

void PrintManual(CliContext &ctx, const QStringList &manual)
{
    if (manual.isEmpty())
        return;
    ctx.err << "zentravox-cli: systemctl --user does not answer; run these commands:\n";
    for (const QString &command : manual)
        ctx.err << "  " << command << '\n';
    ctx.err.flush();
}

// The --settings file of this run, when one was given.
QString SettingsFileArgument(CliContext &ctx)
{
    const QString path = ctx.settings.FilePath();
    // The paths are compared as absolute paths, so a --settings that names the default file counts
    // as none, and no settings path is passed on.
    if (QFileInfo(path).absoluteFilePath()
        == QFileInfo(CSettingsStore::DefaultPath()).absoluteFilePath())
        return QString();
    return QFileInfo(path).absoluteFilePath();
}

int Set(CliContext &ctx, const CliArgs &args)
{
    const TrackWhen when = WhenArgument(args);
    const QString project = ProjectArgument(ctx, args, true);
    if (project.isEmpty()) {
        return Fail(ctx,
            QStringLiteral("There is no project \"%1\" in %2.")
                .arg(CleanProjectName(args.Value(kProject)),
                    CProjectStore(ctx.settings).GetDataDirectory()));
    }
    const TrackScheduleOutcome outcome = SetTrackSchedule(CTrackSchedule(), CSystemctl(), project,
        when, QCoreApplication::applicationFilePath(), SettingsFileArgument(ctx));
    PrintManual(ctx, outcome.manual);
    // The entry is printed whenever it has a timer, even for a failed outcome; the failure is
    // reported after it.
    if (!outcome.entry.timer.isEmpty())
        PrintJson(ctx, QJsonDocument(EntryJson(outcome.entry)));
    return outcome.ok ? kExitOk : Fail(ctx, outcome.error);
}

int List(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(1, 1);
    QJsonArray entries;
    for (const TrackScheduleEntry &entry : CTrackSchedule().List())
        entries.append(EntryJson(entry));
    PrintJson(ctx, QJsonDocument(entries));
    return kExitOk;
}

int Remove(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(1, 1);
    // A schedule is removed even when its project is gone.
    QString project = ProjectArgument(ctx, args, true);
    if (project.isEmpty())
        project = ProjectArgument(ctx, args, false);
    const TrackScheduleOutcome outcome
        = RemoveTrackSchedule(CTrackSchedule(), CSystemctl(), project);
    PrintManual(ctx, outcome.manual);
    // A failure without a timer has no entry to show. Otherwise the entry is printed before the
    // outcome decides the exit code.
    if (!outcome.ok && outcome.entry.timer.isEmpty())
        return Fail(ctx, outcome.error);
    PrintJson(ctx, QJsonDocument(EntryJson(outcome.entry)));
    return outcome.ok ? kExitOk : Fail(ctx, outcome.error);
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString action = args.Required(0, QStringLiteral("set, list or remove"));
    if (action == QLatin1String("set"))
        return Set(ctx, args);
    if (action == QLatin1String("list"))
        return List(ctx, args);
    if (action == QLatin1String("remove"))
        return Remove(ctx, args);
    throw UsageError { QStringLiteral("unknown schedule command %1").arg(action) };
}

} // namespace

const Command &ScheduleCommand()
{
    // The usage lines give set's two forms, then list and remove.
    static const Command command { "schedule",
        { { "--project", "NAME", kRequired }, { "--daily", "HH:MM", kRequired },
            { "--weekly", "DAY", kRequired } },
        { "set --project --daily", "set --project --weekly HH:MM", "list", "remove --project" },
        &Run };
    return command;
}

} // namespace zv::cli
