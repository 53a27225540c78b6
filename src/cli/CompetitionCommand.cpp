/*
 * Runs the competition analysis offline. It reads one stored results page per search engine from
 * files and stores them as the lookup of a keyword in a fresh document that has no project. It
 * then prints the document's URL, site, title, suggestion, ad and statistics tables as one JSON
 * object.
 */
#include "analysis/SerpStatistics.h"
#include "app/KovitaDoc.h"
#include "cli/Commands.h"
#include "cli/TableJson.h"
#include "data/ColumnNames.h"
#include "engines/StoredPage.h"

#include <QJsonObject>

namespace zv::cli {

namespace {

QJsonObject CompetitionJson(const CSearchResultTableData &results)
{
    return {
        { QStringLiteral("urls"), TableToJson(results.UrlTable(), TopListColumns(column::Url)) },
        { QStringLiteral("sites"), TableToJson(results.SiteTable(), TopListColumns(column::Site)) },
        { QStringLiteral("titles"), TableToJson(results.TitleTable(), TitleTableColumns()) },
        { QStringLiteral("suggestions"),
            TableToJson(results.SuggestionTable(), SuggestionColumns()) },
        { QStringLiteral("ads"), TableToJson(results.AdTable(), AdColumns()) },
        { QStringLiteral("statistics"), SerpStatisticsCommandText(results) },
    };
}

int Run(CliContext &ctx, const CliArgs &args)
{
    // The pages list follows this order and is later indexed by engine number, so this order must
    // match that numbering up to kEngineCount.
    const QStringList engineOptions { QStringLiteral("--google"), QStringLiteral("--yahoo"),
        QStringLiteral("--bing") };
    args.ExpectPositionalCount(0, 0);
    const QString keyword = args.RequiredValue(QStringLiteral("--keyword"));
    QStringList pages;
    for (const QString &option : engineOptions) {
        const QString path = args.Value(option);
        // kRequired only marks the usage text and CliArgs does not enforce it, so each engine file
        // is checked here.
        if (path.isEmpty())
            throw UsageError { QStringLiteral("%1 is required").arg(option) };
        QString page;
        QString error;
        // The first unreadable file stops the command before any page is stored.
        if (!ReadStoredPage(path, &page, &error))
            return Fail(ctx, error);
        pages.append(page);
    }

    CKovitaDoc document;
    document.SelectKeyword(keyword);
    for (int engine = 0; engine < kEngineCount; ++engine)
        document.StoreKeywordResult(keyword, EngineName(engine), pages.at(engine));
    PrintJson(ctx, QJsonDocument(CompetitionJson(document.SearchResults())));
    return kExitOk;
}

} // namespace

const Command &CompetitionCommand()
{
    static const Command command { "competition",
        { { "--keyword", "K", kRequired }, { "--google", "F", kRequired },
            { "--yahoo", "F", kRequired }, { "--bing", "F", kRequired } },
        { "--keyword --google --yahoo --bing" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
