/*
 * Runs a tracking pass over a project and manages its tracked sites. The run verb opens the
 * project, lets CTrackRun queue the due lookups, runs them and saves. It then turns rank changes
 * into a change report and a TrackRunRecord in the project folder. Every failure is collected into
 * one problem list that goes to stderr and the JSON summary. add, remove and list edit or print
 * the project's CTrackedSites.
 */
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "app/TrackRun.h"
#include "cli/CliProject.h"
#include "cli/Commands.h"
#include "cli/LookupRunner.h"
#include "data/Stamps.h"
#include "reports/ChangeReport.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"
#include "store/ProjectStore.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace zv::cli {

namespace {

// Ranks of 0 or below print as null: 0 gives null and 4 gives 4.
QJsonValue RankJson(int rank)
{
    return rank > 0 ? QJsonValue(rank) : QJsonValue(QJsonValue::Null);
}

int RunTrack(CliContext &ctx, const CliArgs &args)
{
    // Only the verb is positional; the project comes from --project.
    args.ExpectPositionalCount(1, 1);
    const QString projectName = args.RequiredValue(QStringLiteral("--project"));
    CliProject project(ctx);
    if (!project.OpenExisting(projectName, true))
        return kExitError;
    CKovitaDoc &document = project.Document();
    // Stamped before any lookup, this time names the run in the report and the record.
    const QDateTime started = StampNowDateTime();

    QStringList problems; // outlives the control
    CLookupControl control(ctx.settings);
    control.SetDocument(&document);
    CollectRefusals(ctx, control, problems);
    CTrackRun run(document, control);
    // Negative settings are clamped, so a TrackMinAge of -5 is passed as 0.
    const int minAge = qMax(0, ctx.settings.GetInt(section::Settings, key::TrackMinAge));
    const int refresh = qMax(0, ctx.settings.GetInt(section::Settings, key::WebVisibilityRefresh));
    run.Queue(minAge, refresh);
    // The plan goes to stderr and is flushed before RunLookups, so it is visible while the lookups
    // run.
    ctx.err << "zentravox-cli: tracking " << document.GetProjectName() << ": "
            << run.Keywords().size() << " keywords, " << run.Urls().size() << " URLs, "
            << run.Lookups() << " lookups\n";
    ctx.err.flush();

    QStringList givenUp;
    const bool completed = RunLookups(ctx, control, &givenUp);
    problems += givenUp;
    if (!completed)
        problems.append(QStringLiteral("The run was interrupted."));
    int answered = 0;
    problems += run.Problems(&answered);
    // The document is saved before changes are read; a failed save ends the command with no
    // report, no record and no JSON.
    if (!project.Save())
        return kExitError;

    QStringList trackedSites;
    // Changes also appends to problems, and the report receives the list only after that call.
    const QList<TrackChange> changes = run.Changes(&trackedSites, &problems);
    CChangeReport report(document.GetProjectName(), document.GetMarketRegion(), started);
    report.SetTrackedSites(trackedSites);
    report.SetChanges(changes);
    report.SetProblems(problems);
    const QString folder = ProjectFolderOf(document.GetPathName());
    const QString reportPath = report.WriteInto(folder);
    if (reportPath.isEmpty())
        problems.append(QStringLiteral("The change report cannot be written into %1.").arg(folder));

    TrackRunRecord record;
    record.time = started;
    record.keywords = int(run.Keywords().size());
    record.lookups = run.Lookups();
    record.changes = int(changes.size());
    // An unwritten report leaves an empty path, so the record's report name is empty too.
    record.report = QFileInfo(reportPath).fileName();
    // The record copies problems as they stand now, so a failure to save the record shows on
    // stderr and in the JSON but not in the record itself.
    record.problems = problems;
    if (!record.Save(folder))
        problems.append(
            QStringLiteral("The record of the run cannot be written into %1.").arg(folder));

    QJsonArray changeArray;
    for (const TrackChange &change : changes) {
        changeArray.append(QJsonObject {
            { QStringLiteral("keyword"), change.keyword },
            { QStringLiteral("engine"), change.engine },
            { QStringLiteral("site"), change.site },
            { QStringLiteral("from"), RankJson(change.from) },
            { QStringLiteral("to"), RankJson(change.to) },
        });
    }
    for (const QString &problem : problems)
        ctx.err << "zentravox-cli: " << problem << '\n';
    ctx.err.flush();
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("project"), document.GetProjectName() },
            { QStringLiteral("keywords"), int(run.Keywords().size()) },
            { QStringLiteral("lookups"), run.Lookups() },
            { QStringLiteral("problems"), QJsonArray::fromStringList(problems) },
            { QStringLiteral("changes"), changeArray },
            { QStringLiteral("report"), reportPath.isEmpty() ? QJsonValue() : reportPath },
        }));
    // Nothing could be looked up: keywords were due and none of their lookups got an answer.
    const bool nothing = !run.Keywords().isEmpty() && answered == 0 && run.Urls().isEmpty();
    // A run that had due URLs, or had nothing due at all, exits with kExitOk even when problems
    // were listed.
    return nothing ? kExitError : kExitOk;
}

// add, remove and list of the tracked sites.
int Sites(CliContext &ctx, const CliArgs &args, const QString &action)
{
    const QString projectName = args.RequiredValue(QStringLiteral("--project"));
    // Everything after the verb is a domain; list takes none and rejects extras.
    const QStringList domains = args.Positional().mid(1);
    const bool add = action == QLatin1String("add");
    const bool remove = action == QLatin1String("remove");
    if (!add && !remove)
        args.ExpectPositionalCount(1, 1);
    else if (domains.isEmpty())
        throw UsageError { QStringLiteral("DOMAIN is required") };

    CliProject project(ctx);
    // add may create the project; remove and list need it to exist, with remove passed as
    // OpenExisting's second argument.
    if (!(add ? project.OpenOrCreate(projectName) : project.OpenExisting(projectName, remove)))
        return kExitError;
    CKovitaDoc &document = project.Document();
    CTrackedSites &sites = document.TrackedSites();
    QStringList refused;
    if (add && sites.Add(domains, &refused) > 0)
        document.SetModifiedFlag();
    if (remove && sites.Remove(domains) > 0)
        document.SetModifiedFlag();
    // Rank columns are rebuilt and the project saved only when the document is modified, so an
    // unchanged list writes nothing.
    if (document.IsModified())
        document.UpdateRankColumns();
    if (document.IsModified() && !project.Save())
        return kExitError;
    for (const QString &text : refused)
        ctx.err << "zentravox-cli: \"" << text << "\" names no site\n";
    ctx.err.flush();
    PrintJson(ctx, QJsonDocument(QJsonArray::fromStringList(sites.Domains())));
    // Refused names fail the command even though the accepted ones were saved and the domain list
    // is printed.
    return refused.isEmpty() ? kExitOk : kExitError;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString action = args.Required(0, QStringLiteral("add, remove, list or run"));
    if (action == QLatin1String("run"))
        return RunTrack(ctx, args);
    if (action == QLatin1String("add") || action == QLatin1String("remove")
        || action == QLatin1String("list"))
        return Sites(ctx, args, action);
    throw UsageError { QStringLiteral("unknown action %1").arg(action) };
}

} // namespace

const Command &TrackCommand()
{
    static const Command command { "track", { { "--project", "NAME", kRequired } },
        { "add|remove --project DOMAIN...", "list --project", "run --project" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
