#include "app/KovitaDoc.h"
#include "cli/CliProject.h"
#include "cli/Commands.h"
#include "reports/KeywordReports.h"

#include <QFileInfo>
#include <QJsonObject>

namespace zv::cli {

int RunReportCommand(CliContext &ctx, const QStringList &argList)
{
    const QString projectOption = QStringLiteral("--project");
    const QString keywordOption = QStringLiteral("--keyword");
    const QString kindOption = QStringLiteral("--kind");
    const QString outputOption = QStringLiteral("--output");
    const CliArgs args(argList, { projectOption, keywordOption, kindOption, outputOption }, {});
    args.ExpectPositionalCount(0, 0);

    const QString name = args.RequiredValue(projectOption);
    const QString keyword = args.RequiredValue(keywordOption);
    const QString kindName = args.RequiredValue(kindOption);
    EReportKind kind = EReportKind::Html;
    if (!ParseReportKind(kindName, kind))
        throw UsageError { QStringLiteral("unknown report kind %1").arg(kindName) };
    const QString output = args.Value(outputOption);
    if (output.isEmpty())
        throw UsageError { QStringLiteral("--output is required") };

    CliProject project(ctx);
    if (!project.OpenExisting(name) || !project.SelectExistingKeyword(keyword))
        return kExitError;
    CKovitaDoc &document = project.Document();

    QString error;
    if (!WriteKeywordReport(&document, kind, output, ctx.settings, error))
        return Fail(ctx, error.trimmed());
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("kind"), kindName },
            { QStringLiteral("keyword"), document.SearchResults().GetCurrentKey() },
            { QStringLiteral("path"), QFileInfo(output).absoluteFilePath() },
        }));
    return kExitOk;
}

} // namespace zv::cli
