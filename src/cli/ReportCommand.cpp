#include "app/KovitaDoc.h"
#include "cli/Commands.h"
#include "reports/KeywordReports.h"
#include "store/ProjectNames.h"
#include "store/ProjectStore.h"
#include "store/UserQuestions.h"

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

    const QString name = CleanProjectName(args.RequiredValue(projectOption));
    if (name.isEmpty())
        throw UsageError { CTesselDoc::InvalidNameMessage() };
    const QString keyword = args.RequiredValue(keywordOption);
    const QString kindName = args.RequiredValue(kindOption);
    EReportKind kind = EReportKind::Html;
    if (!ParseReportKind(kindName, kind))
        throw UsageError { QStringLiteral("unknown report kind %1").arg(kindName) };
    const QString output = args.Value(outputOption);
    if (output.isEmpty())
        throw UsageError { QStringLiteral("--output is required") };

    CProjectStore store(ctx.settings);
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
    for (const QString &message : questions.Messages())
        ctx.err << "zentravox-cli: " << message << '\n';
    ctx.err.flush();
    if (!opened)
        return kExitError;

    CSearchResultTableData &results = document.SearchResults();
    const int row = results.FindKeywordRow(keyword);
    if (row < 0) {
        return Fail(ctx,
            QStringLiteral("The project \"%1\" has no keyword \"%2\".")
                .arg(document.GetProjectName(), keyword));
    }
    const QString storedKeyword = results.GetText(row, CSearchResultTableData::KeywordColumn());
    if (!document.SelectKeyword(storedKeyword))
        document.RebuildCurrentKeyword();

    QString error;
    if (!WriteKeywordReport(&document, kind, output, ctx.settings, error))
        return Fail(ctx, error.trimmed());
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("kind"), kindName },
            { QStringLiteral("keyword"), results.GetCurrentKey() },
            { QStringLiteral("path"), QFileInfo(output).absoluteFilePath() },
        }));
    return kExitOk;
}

} // namespace zv::cli
