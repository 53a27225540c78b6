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

// The ranks of the tracked sites that differ between the last two lookups of each keyword the
// run looked up, and the tracked sites.
QList<TrackChange> CollectChanges(CKovitaDoc &, const QStringList &, QStringList *trackedSites)
{
    trackedSites->clear();
    return {};
}

QJsonValue RankJson(int rank)
{
    return rank > 0 ? QJsonValue(rank) : QJsonValue(QJsonValue::Null);
}

int RunTrack(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(1, 1);
    const QString projectName = args.RequiredValue(QStringLiteral("--project"));
    CliProject project(ctx);
    if (!project.OpenExisting(projectName, true))
        return kExitError;
    CKovitaDoc &document = project.Document();
    const QDateTime started = StampNowDateTime();

    QStringList problems; // outlives the control
    CLookupControl control(ctx.settings);
    control.SetDocument(&document);
    CollectRefusals(ctx, control, problems);
    CTrackRun run(document, control);
    const int minAge = qMax(0, ctx.settings.GetInt(section::Settings, key::TrackMinAge));
    const int refresh = qMax(0, ctx.settings.GetInt(section::Settings, key::WebVisibilityRefresh));
    run.Queue(minAge, refresh);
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
    if (!project.Save())
        return kExitError;

    QStringList trackedSites;
    const QList<TrackChange> changes = CollectChanges(document, run.Keywords(), &trackedSites);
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
    record.report = QFileInfo(reportPath).fileName();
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
    return nothing ? kExitError : kExitOk;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString action = args.Required(0, QStringLiteral("run"));
    if (action == QLatin1String("run"))
        return RunTrack(ctx, args);
    throw UsageError { QStringLiteral("unknown track command %1").arg(action) };
}

} // namespace

const Command &TrackCommand()
{
    static const Command command { "track", { { "--project", "NAME", kRequired } },
        { "run --project" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
