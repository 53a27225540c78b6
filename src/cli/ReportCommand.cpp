/*
 * Implements "report": writes one keyword's report of the chosen kind from an existing project to
 * a file. It then prints JSON with the kind, the keyword and the absolute output path. All
 * arguments are checked before the project is opened. The project must already exist and hold the
 * keyword.
 */
#include "app/KovitaDoc.h"
#include "cli/CliProject.h"
#include "cli/Commands.h"
#include "reports/KeywordReports.h"

#include <QFileInfo>
#include <QJsonObject>

namespace zv::cli {

namespace {

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString projectOption = QStringLiteral("--project");
    const QString keywordOption = QStringLiteral("--keyword");
    const QString kindOption = QStringLiteral("--kind");
    const QString outputOption = QStringLiteral("--output");
    args.ExpectPositionalCount(0, 0);

    const QString name = args.RequiredValue(projectOption);
    const QString keyword = args.RequiredValue(keywordOption);
    const QString kindName = args.RequiredValue(kindOption);
    EReportKind kind = EReportKind::Html;
    // ParseReportKind fills kind from the name; an unknown name throws before any project is
    // opened.
    if (!ParseReportKind(kindName, kind))
        throw UsageError { QStringLiteral("unknown report kind %1").arg(kindName) };
    const QString output = args.Value(outputOption);
    if (output.isEmpty())
        throw UsageError { QStringLiteral("--output is required") };

    CliProject project(ctx);
    // The short-circuit skips keyword selection when opening fails; either failure returns an
    // error code without a message of its own here.
    if (!project.OpenExisting(name) || !project.SelectExistingKeyword(keyword))
        return kExitError;
    CKovitaDoc &document = project.Document();

    QString error;
    // The report is built from the search results with the selected keyword current; the error
    // text is trimmed before printing.
    if (!WriteKeywordReport(&document.SearchResults(), kind, output, ctx.settings, &error))
        return Fail(ctx, error.trimmed());
    // The output path is printed absolute, so a relative --output shows where the file went.
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("kind"), kindName },
            { QStringLiteral("keyword"), document.SearchResults().GetCurrentKey() },
            { QStringLiteral("path"), QFileInfo(output).absoluteFilePath() },
        }));
    return kExitOk;
}

} // namespace

const Command &ReportCommand()
{
    static const Command command { "report",
        { { "--project", "NAME", kRequired }, { "--keyword", "K", kRequired },
            { "--kind", "html|pdf-summary|pdf-sites|pdf-urls", kRequired },
            { "--output", "FILE", kRequired } },
        { "--project --keyword --kind --output" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
