#include "app/KovitaDoc.h"
#include "cli/CliProject.h"
#include "cli/Commands.h"

#include <QJsonArray>

namespace zv::cli {

namespace {

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString action = args.Required(0, QStringLiteral("add, remove or list"));
    const QString projectName = args.RequiredValue(QStringLiteral("--project"));
    const QStringList domains = args.Positional().mid(1);
    const bool add = action == QLatin1String("add");
    const bool remove = action == QLatin1String("remove");
    if (action == QLatin1String("list"))
        args.ExpectPositionalCount(1, 1);
    else if (!add && !remove)
        throw UsageError { QStringLiteral("unknown action %1").arg(action) };
    else if (domains.isEmpty())
        throw UsageError { QStringLiteral("DOMAIN is required") };

    CliProject project(ctx);
    if (!(add ? project.OpenOrCreate(projectName) : project.OpenExisting(projectName)))
        return kExitError;
    CKovitaDoc &document = project.Document();
    CTrackedSites &sites = document.TrackedSites();
    QStringList refused;
    if (add && sites.Add(domains, &refused) > 0)
        document.SetModifiedFlag();
    if (remove && sites.Remove(domains) > 0)
        document.SetModifiedFlag();
    if (document.IsModified())
        document.UpdateRankColumns();
    if (document.IsModified() && !project.Save())
        return kExitError;
    for (const QString &text : refused)
        ctx.err << "zentravox-cli: \"" << text << "\" names no site\n";
    ctx.err.flush();
    PrintJson(ctx, QJsonDocument(QJsonArray::fromStringList(sites.Domains())));
    return refused.isEmpty() ? kExitOk : kExitError;
}

} // namespace

const Command &TrackCommand()
{
    static const Command command { "track", { { "--project", "NAME", kRequired } },
        { "add|remove --project DOMAIN...", "list --project" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
