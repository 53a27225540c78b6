/*
 * Implements the "project" command with the actions new, list, show and sample. new and show work
 * through a CKovitaDoc given the run's settings and a CNoUserQuestions object. new, list and show
 * use the CProjectStore for the data directory, while sample goes through the sample-project
 * helpers. Every name argument passes through CleanProjectName first. new and sample refuse to
 * replace an existing project unless --overwrite is given. Success prints JSON, and failures go
 * through Fail.
 */
#include "app/KovitaDoc.h"
#include "app/SampleProject.h"
#include "cli/Commands.h"
#include "cli/TableJson.h"
#include "data/EngineNames.h"
#include "store/ProjectNames.h"
#include "store/ProjectStore.h"
#include "store/UserQuestions.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace zv::cli {

namespace {

// The name as the Save As dialog would take it, or a UsageError.
QString ProjectNameArgument(const CliArgs &args)
{
    const QString typed = args.Required(1, QStringLiteral("NAME"));
    // A name that cleans to empty is rejected with the document's invalid-name message.
    const QString name = CleanProjectName(typed);
    if (name.isEmpty())
        throw UsageError { CTesselDoc::InvalidNameMessage() };
    return name;
}

QStringList KeywordColumns()
{
    // The keyword column comes first, then one lookup-time column per engine, then one for the
    // legacy Bing name.
    QStringList columns { CSearchResultTableData::KeywordColumn() };
    for (const QString &engine : EngineNames())
        columns.append(LookupAtColumn(engine));
    columns.append(LookupAtColumn(LegacyBingName()));
    return columns;
}

QJsonArray SiteUrls(const CSitePopData &sites)
{
    QJsonArray urls;
    for (int row = 0; row < sites.GetRowCount(); ++row)
        urls.append(sites.GetText(row, CSitePopData::UrlColumn()));
    return urls;
}

void PrintMessages(CliContext &ctx, const CNoUserQuestions &questions)
{
    // Messages collected by CNoUserQuestions are printed with the program's prefix.
    for (const QString &message : questions.Messages())
        ctx.err << "zentravox-cli: " << message << '\n';
    ctx.err.flush();
}

int NewProject(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(2, 2);
    const QString name = ProjectNameArgument(args);
    CProjectStore store(ctx.settings);
    QString existing;
    // existing receives the store's spelling of the name for the message. Without --overwrite, an
    // existing project is left untouched.
    if (store.ProjectExists(name, &existing) && !args.Has(QStringLiteral("--overwrite"))) {
        return Fail(ctx,
            QStringLiteral("The project \"%1\" exists already in %2; "
                           "--overwrite replaces it with an empty project.")
                .arg(existing, store.GetDataDirectory()));
    }
    CNoUserQuestions questions;
    CKovitaDoc document;
    document.SetSettingsStore(&ctx.settings);
    document.SetUserQuestions(&questions);
    document.SetProjectLocking(true); // a project that another process writes is not replaced
    // On failure, the document's LastError becomes the message.
    if (!document.NewProject(name))
        return Fail(ctx, document.LastError());
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("name"), document.GetProjectName() },
            { QStringLiteral("path"), document.GetPathName() },
        }));
    return kExitOk;
}

int ListProjects(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(1, 1);
    CProjectStore store(ctx.settings);
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("dataDirectory"), store.GetDataDirectory() },
            { QStringLiteral("projects"), QJsonArray::fromStringList(store.ListProjects()) },
        }));
    return kExitOk;
}

int ShowProject(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(2, 2);
    const QString name = ProjectNameArgument(args);
    CProjectStore store(ctx.settings);
    // The name is mapped to its stored spelling before the path is built. The file check gives a
    // clear message instead of a failed open.
    const QString path = store.BuildProjectPath(store.ExistingSpelling(name), QString(), true);
    if (!QFileInfo(path).isFile()) {
        return Fail(ctx,
            QStringLiteral("There is no project \"%1\" in %2.")
                .arg(name, store.GetDataDirectory()));
    }
    CNoUserQuestions questions;
    CKovitaDoc document;
    document.SetSettingsStore(&ctx.settings);
    document.SetUserQuestions(&questions);
    const bool opened = document.OnOpenDocument(path);
    // Messages are printed before opened is checked, so the reasons for a failed open still
    // appear.
    PrintMessages(ctx, questions);
    if (!opened)
        return kExitError;

    const CSearchResultTableData &results = document.SearchResults();
    // The keyword table is limited to KeywordColumns; sites lists only the URL column of the site
    // table.
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("name"), document.GetProjectName() },
            { QStringLiteral("path"), document.GetPathName() },
            { QStringLiteral("formatTag"), document.GetFormatTag() },
            { QStringLiteral("region"), document.GetMarketRegion() },
            { QStringLiteral("language"), document.GetLanguage() },
            { QStringLiteral("currentKeyword"), results.GetCurrentKey() },
            { QStringLiteral("keywords"), TableToJson(results, KeywordColumns()) },
            { QStringLiteral("sites"), SiteUrls(document.SiteTable()) },
        }));
    return kExitOk;
}

// The sample project: result pages and a site page built into the program, no network.
int SampleProject(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(2, 2);
    const QString name = ProjectNameArgument(args);
    // A sample the user has worked in is kept unless replacing it is asked for.
    const QString existing = ExistingSampleProject(ctx.settings, name);
    if (!existing.isEmpty() && !args.Has(QStringLiteral("--overwrite"))) {
        return Fail(ctx,
            QStringLiteral("The project \"%1\" exists already (%2); "
                           "--overwrite replaces it with the sample.")
                .arg(name, existing));
    }
    QString error;
    // An empty path means failure, with the reason in error.
    const QString path = BuildSampleProject(ctx.settings, name, &error);
    if (path.isEmpty())
        return Fail(ctx, error);
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("name"), name },
            { QStringLiteral("path"), path },
        }));
    return kExitOk;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString action = args.Required(0, QStringLiteral("new, list, show or sample"));
    if (action == QLatin1String("new"))
        return NewProject(ctx, args);
    if (action == QLatin1String("list"))
        return ListProjects(ctx, args);
    if (action == QLatin1String("show"))
        return ShowProject(ctx, args);
    if (action == QLatin1String("sample"))
        return SampleProject(ctx, args);
    // Any action other than the four above is a usage error.
    throw UsageError { QStringLiteral("unknown project command %1").arg(action) };
}

} // namespace

const Command &ProjectCommand()
{
    static const Command command { "project", { { "--overwrite" } },
        { "new NAME --overwrite", "list", "show NAME", "sample NAME --overwrite" }, &Run,
        kLargeData };
    return command;
}

} // namespace zv::cli
