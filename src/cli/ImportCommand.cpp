/*
 * Imports one stored result page file into a project's keyword and prints a JSON summary of the
 * import. The arguments are checked first. Then the project is opened or created, ImportResultPage
 * reads the page for the keyword and engine, the keyword is selected and the project is saved.
 */
#include "app/KovitaDoc.h"
#include "app/ResultPageImport.h"
#include "cli/CliProject.h"
#include "cli/Commands.h"
#include "data/EngineNames.h"

#include <QJsonObject>

namespace zv::cli {

namespace {

int Run(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(1, 1);
    const QString projectName = args.RequiredValue(QStringLiteral("--project")).trimmed();
    const QString keyword = args.RequiredValue(QStringLiteral("--keyword")).trimmed();
    const QString engineText = args.RequiredValue(QStringLiteral("--engine")).trimmed();
    // FindEngine gives a negative index for a name it does not know. This check and the emptiness
    // check below throw before OpenOrCreate, so a bad command line never creates a project.
    const int engine = FindEngine(engineText);
    if (engine < 0)
        throw UsageError { QStringLiteral("unknown engine %1").arg(engineText) };
    if (projectName.isEmpty() || keyword.isEmpty())
        throw UsageError { QStringLiteral("--project and --keyword must not be empty") };

    CliProject project(ctx);
    if (!project.OpenOrCreate(projectName))
        return kExitError;
    CKovitaDoc &document = project.Document();
    ImportedResultPage imported;
    QString error;
    if (!ImportResultPage(document, keyword, engine, args.Positional(0), &imported, &error))
        return Fail(ctx, error);
    // When the keyword cannot be selected, the current keyword is rebuilt instead; either way this
    // happens before Save.
    if (!document.SelectKeyword(keyword))
        document.RebuildCurrentKeyword();
    if (!project.Save())
        return kExitError;

    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("project"), document.GetProjectName() },
            { QStringLiteral("keyword"), keyword },
            { QStringLiteral("engine"), EngineName(engine).toLower() },
            { QStringLiteral("status"), imported.status },
            { QStringLiteral("count"), imported.results },
        }));
    return kExitOk;
}

} // namespace

const Command &ImportCommand()
{
    // Built once on first call and returned by reference. The single positional FILE is the page
    // handed to ImportResultPage.
    static const Command command { "import",
        { { "--project", "NAME", kRequired }, { "--keyword", "K", kRequired },
            { "--engine", "google|yahoo|bing", kRequired } },
        { "--project --keyword --engine FILE" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
