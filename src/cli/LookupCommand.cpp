/*
 * Queues lookups of one or more keywords on the chosen engines of a project, runs them to the end
 * with RunLookups, saves the project and prints a JSON summary. A given region is stored in the
 * document before anything is queued. Refusals and rank-history problems are gathered into one
 * list. After the run, each keyword's engine status lines go both to standard error and into that
 * keyword's JSON entry. The exit code reports an interrupted run, or a run where nothing was
 * queued and there were problems, as an error.
 */
#include "analysis/PageStatusText.h"
#include "app/KovitaDoc.h"
#include "app/LookupControl.h"
#include "cli/Commands.h"
#include "cli/LookupRunner.h"
#include "data/EngineNames.h"
#include "engines/MarketRegions.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zv::cli {

namespace {

// "--engines": "all" or engine names separated by commas; the engine filters to queue with.
QStringList EngineFilters(const QString &option)
{
    // An absent option or "all" becomes the single filter "All". Otherwise each part is resolved
    // with FindEngine, stored by its EngineName and kept only once: "google,,google" gives one
    // filter, since SkipEmptyParts drops the empty part. A value such as "," leaves no part at
    // all, hence the error below.
    if (option.isEmpty() || option.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return { QStringLiteral("All") };
    QStringList filters;
    for (const QString &part : option.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int engine = FindEngine(part.trimmed());
        if (engine < 0)
            throw UsageError { QStringLiteral("unknown engine %1").arg(part.trimmed()) };
        if (!filters.contains(EngineName(engine)))
            filters.append(EngineName(engine));
    }
    if (filters.isEmpty())
        throw UsageError { QStringLiteral("--engines names no engine") };
    return filters;
}

// "--region": a region code of the region table or a whole region text.
QString RegionArgument(const QString &option)
{
    // RegionCode is applied to the trimmed text, and FindMarketRegion gives null when nothing
    // matches. The region's full text is what goes into the document.
    const MarketRegion *region = FindMarketRegion(RegionCode(option.trimmed()));
    if (!region)
        throw UsageError { QStringLiteral("unknown region %1").arg(option) };
    return region->RegionText();
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString projectOption = QStringLiteral("--project");
    const QString regionOption = QStringLiteral("--region");
    const QString enginesOption = QStringLiteral("--engines");
    const QString forceFlag = QStringLiteral("--force");
    const QString projectName = args.Value(projectOption).trimmed();
    if (projectName.isEmpty())
        throw UsageError { QStringLiteral("--project is required") };
    QStringList keywords;
    // Blank positional keywords are skipped and the rest are trimmed; when none remains the
    // command is a usage error.
    for (const QString &keyword : args.Positional()) {
        if (!keyword.trimmed().isEmpty())
            keywords.append(keyword.trimmed());
    }
    if (keywords.isEmpty())
        throw UsageError { QStringLiteral("KEYWORD is required") };
    const QStringList filters = EngineFilters(args.Value(enginesOption));
    const QString region
        = args.Has(regionOption) ? RegionArgument(args.Value(regionOption)) : QString();
    const bool force = args.Has(forceFlag);

    CliProject project(ctx);
    if (!project.OpenOrCreate(projectName))
        return kExitError;
    CKovitaDoc &document = project.Document();
    // The region is written only when it differs case-insensitively from the stored one, so
    // repeating the current region leaves the document unmodified.
    if (!region.isEmpty() && region.compare(document.GetMarketRegion(), Qt::CaseInsensitive) != 0) {
        document.SetMarketRegion(region);
        document.SetModifiedFlag();
    }

    // CollectRefusals appends refused lookups here, and the rank history's problems join them
    // after the run.
    QStringList problems; // outlives the control
    CLookupControl control(ctx.settings);
    control.SetDocument(&document);
    CollectRefusals(ctx, control, problems);
    QJsonArray queued;
    int total = 0;
    for (const QString &keyword : keywords) {
        int count = 0;
        // Each filter's queued count for this keyword is added up; total sums these counts over
        // all keywords.
        for (const QString &filter : filters)
            count += control.LookupKeyword(keyword, filter, force, true);
        total += count;
        // The status array of each entry is filled in only after the run, further down.
        queued.append(QJsonObject {
            { QStringLiteral("keyword"), keyword }, { QStringLiteral("queued"), count } });
    }

    const bool completed = RunLookups(ctx, control);
    // The rank history's problems (a server away, a refused setting) go with the others.
    for (const QString &problem : document.History().TakeProblems()) {
        ctx.err << "zentravox-cli: " << problem << '\n';
        problems.append(problem);
    }
    // The last keyword of the command line becomes the selected one; if it cannot be selected, the
    // current keyword is rebuilt instead.
    if (!document.SelectKeyword(keywords.last()))
        document.RebuildCurrentKeyword();
    if (!project.Save())
        return kExitError;

    const CSearchResultTableData &results = document.SearchResults();
    // QJsonArray::at returns a copy, so each entry is changed and then put back with replace.
    for (qsizetype i = 0; i < queued.size(); ++i) {
        QJsonObject entry = queued.at(i).toObject();
        const QString keyword = entry.value(QStringLiteral("keyword")).toString();
        const QStringList lines = EngineStatusLines(results, keyword);
        for (const QString &line : lines)
            ctx.err << keyword << " - " << line << '\n';
        entry.insert(QStringLiteral("status"), QJsonArray::fromStringList(lines));
        queued.replace(i, entry);
    }
    ctx.err.flush();
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("project"), document.GetProjectName() },
            { QStringLiteral("path"), document.GetPathName() },
            { QStringLiteral("region"), document.GetMarketRegion() },
            { QStringLiteral("queued"), total },
            { QStringLiteral("keywords"), queued },
            { QStringLiteral("completed"), completed },
            { QStringLiteral("keywordCount"), results.GetRowCount() },
            { QStringLiteral("problems"), QJsonArray::fromStringList(problems) },
        }));
    // Example: a completed run with total 0 and one refusal exits with an error, a completed run
    // with total 0 and no problems exits OK, and an interrupted run always exits with an error.
    return completed && !(total == 0 && !problems.isEmpty()) ? kExitOk : kExitError;
}

} // namespace

const Command &LookupCommand()
{
    static const Command command { "lookup",
        { { "--project", "NAME", kRequired }, { "--region", "R" },
            { "--engines", "all|google,yahoo,bing" }, { "--force" } },
        { "--project --region --engines --force KEYWORD..." }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
