/*
 * Queues site lookups and snapshots for one or more URLs in a project, runs them, saves the
 * project and prints a JSON summary. Run opens or creates the project and sets up a CLookupControl
 * on its document. It then passes each URL to QueueSite. QueueSite either leaves the whole job to
 * AddSiteUrl or, for a single --only part, adds the site row itself and queues just that part.
 */
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "cli/Commands.h"
#include "cli/LookupRunner.h"
#include "data/SitePopData.h"
#include "page/UrlUtils.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zv::cli {

namespace {

enum class SiteParts { All, Visibility, Page, Snapshot };

// An absent --only means every part; any value other than the three names is a usage error.
SiteParts PartsArgument(const QString &option)
{
    if (option.isEmpty())
        return SiteParts::All;
    if (option == QLatin1String("visibility"))
        return SiteParts::Visibility;
    if (option == QLatin1String("page"))
        return SiteParts::Page;
    if (option == QLatin1String("snapshot"))
        return SiteParts::Snapshot;
    throw UsageError { QStringLiteral("--only takes visibility, page or snapshot") };
}

// Queues what `parts` asks for a URL; the number of lookups and snapshots queued.
int QueueSite(CLookupControl &control, CKovitaDoc &document, const QString &url, SiteParts parts)
{
    if (parts == SiteParts::All) {
        const int queued = control.AddSiteUrl(url);
        // The full job counts what AddSiteUrl queued plus one snapshot queued with false as its
        // second argument.
        return queued + control.QueueSnapshot(NormalizeSiteUrl(url.trimmed()), false);
    }
    const QString normalised = NormalizeSiteUrl(url.trimmed());
    // Normalised URLs shorter than 8 characters queue nothing and add no site row.
    if (normalised.size() < 8)
        return 0;
    CSitePopData &sites = document.SiteTable();
    // A site not yet in the table is appended as a new last row, and the document is marked
    // modified.
    if (sites.FindRowByText(CSitePopData::UrlColumn(), normalised) < 0) {
        sites.SetText(sites.GetRowCount(), CSitePopData::UrlColumn(), normalised);
        document.SetModifiedFlag();
    }
    if (parts == SiteParts::Snapshot)
        return control.QueueSnapshot(normalised, true);
    if (parts == SiteParts::Page)
        return control.QueueSiteLookup(normalised, QStringLiteral("html")) ? 1 : 0;
    // Visibility queues every named site lookup except html, which belongs to the page part; if
    // three of the non-html names are accepted, 3 is returned.
    int queued = 0;
    for (const QString &name : CLookupControl::SiteLookupNames()) {
        if (name != QLatin1String("html") && control.QueueSiteLookup(normalised, name))
            ++queued;
    }
    return queued;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString projectOption = QStringLiteral("--project");
    const QString onlyOption = QStringLiteral("--only");
    const QString projectName = args.Value(projectOption).trimmed();
    if (projectName.isEmpty())
        throw UsageError { QStringLiteral("--project is required") };
    // --only is checked before the URL list, so a bad part is reported even when no URL is given.
    const SiteParts parts = PartsArgument(args.Value(onlyOption));
    if (args.Positional().isEmpty())
        throw UsageError { QStringLiteral("URL is required") };

    CliProject project(ctx);
    if (!project.OpenOrCreate(projectName))
        return kExitError;
    CKovitaDoc &document = project.Document();

    QStringList problems; // outlives the control
    CLookupControl control(ctx.settings);
    control.SetDocument(&document);
    // Snapshots are only enabled for the parts that can queue one.
    if (parts == SiteParts::All || parts == SiteParts::Snapshot)
        control.EnableSnapshots(SnapshotOptions {});
    CollectRefusals(ctx, control, problems);
    QJsonArray queued;
    int total = 0;
    for (const QString &url : args.Positional()) {
        const int count = QueueSite(control, document, url, parts);
        total += count;
        queued.append(QJsonObject { { QStringLiteral("url"), NormalizeSiteUrl(url.trimmed()) },
            { QStringLiteral("queued"), count } });
    }

    // Taken before the run: an empty queue counts as failure only when refusals were already
    // collected; with no refusals, an empty queue can still exit with kExitOk.
    const bool nothingQueued = total == 0 && !problems.isEmpty();
    QStringList givenUp;
    const bool completed = RunLookups(ctx, control, &givenUp);
    problems += givenUp;
    // A failed save exits before any JSON is printed.
    if (!project.Save())
        return kExitError;
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("project"), document.GetProjectName() },
            { QStringLiteral("path"), document.GetPathName() },
            { QStringLiteral("queued"), total },
            { QStringLiteral("urls"), queued },
            { QStringLiteral("completed"), completed },
            { QStringLiteral("problems"), QJsonArray::fromStringList(problems) },
        }));
    // Success needs a completed run, no early-empty failure and no URL given up.
    return completed && !nothingQueued && givenUp.isEmpty() ? kExitOk : kExitError;
}

} // namespace

const Command &SiteCommand()
{
    static const Command command { "site",
        { { "--project", "NAME", kRequired }, { "--only", "visibility|page|snapshot" } },
        { "--project --only URL..." }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
