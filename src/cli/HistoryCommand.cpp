/*
 * Prints the stored lookup history of an existing project as JSON or CSV, filtered by keyword,
 * engine, start date and site. All options are checked before the project is opened, and it is
 * opened without a write lock. By default each row is a site's rank in one lookup. With --results
 * each row is one result URL of a lookup instead.
 */
#include "app/KovitaDoc.h"
#include "cli/CliProject.h"
#include "cli/Commands.h"
#include "data/ColumnNames.h"
#include "data/EngineNames.h"
#include "history/RankHistory.h"
#include "history/SiteDomain.h"
#include "lists/ListText.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zv::cli {

namespace {

QString TimeText(const QDateTime &time)
{
    return time.toUTC().toString(Qt::ISODate);
}

QJsonValue RankValue(const std::optional<int> &rank)
{
    // No rank becomes JSON null, which CellText later turns into an empty CSV cell.
    return rank ? QJsonValue(*rank) : QJsonValue(QJsonValue::Null);
}

QString CellText(const QJsonValue &value)
{
    // Numbers print as integers, so a rank of 3 prints "3"; null and string values go through
    // toString.
    if (value.isDouble())
        return QString::number(value.toInteger());
    return value.toString();
}

int Run(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(0, 0);
    const QString projectName = args.RequiredValue(QStringLiteral("--project"));
    // Trimmed and lower-cased, so " CSV " selects csv.
    const QString format
        = args.Value(QStringLiteral("--format"), QStringLiteral("json")).trimmed().toLower();
    if (format != QLatin1String("json") && format != QLatin1String("csv"))
        throw UsageError { QStringLiteral("unknown format %1").arg(format) };
    HistoryFilter filter;
    filter.keyword = args.Value(QStringLiteral("--keyword")).trimmed();
    if (args.Has(QStringLiteral("--engine"))) {
        filter.engine = FindEngine(args.Value(QStringLiteral("--engine")).trimmed());
        if (filter.engine < 0)
            throw UsageError {
                QStringLiteral("unknown engine %1").arg(args.Value(QStringLiteral("--engine")))
            };
    }
    if (args.Has(QStringLiteral("--since"))) {
        const QString text = args.Value(QStringLiteral("--since")).trimmed();
        const QDate date = QDate::fromString(text, Qt::ISODate);
        // The length check accepts only the ten-character YYYY-MM-DD form and refuses any text of
        // another length that fromString might still parse.
        if (!date.isValid() || text.size() != 10)
            throw UsageError {
                QStringLiteral("--since takes a date YYYY-MM-DD, not %1").arg(text)
            };
        // The filter starts at midnight UTC of that date.
        filter.since = QDateTime(date, QTime(0, 0), Qt::UTC);
    }
    QStringList sites;
    if (args.Has(QStringLiteral("--site"))) {
        // SiteDomainOf reduces the argument to a domain; an empty result is refused.
        const QString site = SiteDomainOf(args.Value(QStringLiteral("--site")));
        if (site.isEmpty())
            throw UsageError { QStringLiteral("--site names no site") };
        sites.append(site);
    }
    const bool results = args.Has(QStringLiteral("--results"));
    // Titles are read only when the result rows need them.
    filter.withTitles = results;

    CliProject project(ctx);
    if (!project.OpenExisting(projectName))
        return kExitError;
    CKovitaDoc &document = project.Document();
    if (sites.isEmpty())
        sites = document.TrackedSites().Domains();
    CProjectHistory &history = document.History();
    std::vector<LookupRecord> lookups;
    const bool read = history.Read(filter, lookups);
    // Problems are reported even when reading succeeded, and standard error is flushed before
    // anything is written to standard out.
    for (const QString &problem : history.TakeProblems())
        ctx.err << "zentravox-cli: " << problem << '\n';
    ctx.err.flush();
    if (!read)
        return kExitError;

    QStringList columns;
    QJsonArray rows;
    if (results) {
        columns = { column::Time, column::Engine, column::Keyword, column::Rank, column::Url,
            column::Title };
        for (const LookupRecord &lookup : lookups) {
            // Rank is the 1-based position in the lookup's URL list; a missing title gives an
            // empty string through value(i).
            for (qsizetype i = 0; i < lookup.urls.size(); ++i) {
                rows.append(QJsonObject { { column::Time, TimeText(lookup.time) },
                    { column::Engine, EngineName(lookup.engine) },
                    { column::Keyword, lookup.keyword }, { column::Rank, int(i + 1) },
                    { column::Url, lookup.urls.at(i) },
                    { column::Title, lookup.titles.value(i) } });
            }
        }
    } else {
        columns = { column::Time, column::Engine, column::Keyword, column::Site, column::Rank,
            column::Url, column::Status };
        for (const SiteRank &rank : SiteRanks(lookups, sites)) {
            // Url is null whenever rank is empty, so both cells are blank together.
            rows.append(QJsonObject { { column::Time, TimeText(rank.time) },
                { column::Engine, EngineName(rank.engine) }, { column::Keyword, rank.keyword },
                { column::Site, rank.site }, { column::Rank, RankValue(rank.rank) },
                { column::Url, rank.rank ? QJsonValue(rank.url) : QJsonValue(QJsonValue::Null) },
                { column::Status, rank.status } });
        }
    }
    if (format == QLatin1String("json")) {
        PrintJson(ctx, QJsonDocument(rows));
        return kExitOk;
    }
    QList<QStringList> cells;
    cells.reserve(rows.size());
    // Each CSV line takes the values in the order of columns, looked up by name in the row object.
    for (const QJsonValue &row : std::as_const(rows)) {
        QStringList line;
        for (const QString &name : std::as_const(columns))
            line.append(CellText(row.toObject().value(name)));
        cells.append(line);
    }
    ctx.out << TableToCsv(columns, cells);
    return kExitOk;
}

} // namespace

const Command &HistoryCommand()
{
    static const Command command { "history",
        { { "--project", "NAME", kRequired }, { "--keyword", "K" },
            { "--engine", "google|yahoo|bing" }, { "--site", "DOMAIN" },
            { "--since", "YYYY-MM-DD" }, { "--results" }, { "--format", "json|csv" } },
        { "--project --keyword --engine --site --since --results --format" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
