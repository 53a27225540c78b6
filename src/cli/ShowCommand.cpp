/*
 * Prints one table of a stored keyword from an existing project as JSON, CSV, aligned text or an
 * Excel workbook. Run checks all options before the project is opened, then routes the request.
 * xlsx goes to WriteWorkbook for any table, statistics and status are printed from their own text
 * helpers, and the remaining tables go through BuildTable into a ShownTable. ShownTable is the
 * shared middle form: its column list fixes the key order, and RowTexts flattens its JSON rows
 * into cell texts for CSV, text and workbook output.
 */
#include "analysis/CompetitionTables.h"
#include "analysis/PageStatusText.h"
#include "analysis/SerpStatistics.h"
#include "app/KovitaDoc.h"
#include "cli/Commands.h"
#include "cli/LookupRunner.h"
#include "cli/TableJson.h"
#include "data/ColumnNames.h"
#include "data/EngineNames.h"
#include "lists/ListText.h"
#include "lists/ListWorkbook.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zv::cli {

namespace {

// The rows of a table as JSON objects with the column names in order.
struct ShownTable
{
    QStringList columns;
    QJsonArray rows;
};

// Fills shown for a table name. It returns false only when the name is neither a fixed table nor
// an engine FindEngine knows, and shown is then left as it was. The fixed tables come from the
// results' own tables through TableToJson, so cells that are empty there become missing keys in
// the rows.
bool BuildTable(const CSearchResultTableData &results, const QString &keyword, const QString &name,
    ShownTable &shown)
{
    if (name == QLatin1String("sites")) {
        shown.columns = TopListColumns(column::Site);
        shown.rows = TableToJson(results.SiteTable(), shown.columns);
    } else if (name == QLatin1String("urls")) {
        shown.columns = TopListColumns(column::Url);
        shown.rows = TableToJson(results.UrlTable(), shown.columns);
    } else if (name == QLatin1String("titles")) {
        shown.columns = TitleTableColumns();
        shown.rows = TableToJson(results.TitleTable(), shown.columns);
    } else if (name == QLatin1String("suggestions")) {
        shown.columns = SuggestionColumns();
        shown.rows = TableToJson(results.SuggestionTable(), shown.columns);
    } else if (name == QLatin1String("ads")) {
        shown.columns = AdColumns();
        shown.rows = TableToJson(results.AdTable(), shown.columns);
    } else {
        // Any other name is taken as an engine name, such as google, yahoo or bing from the table
        // list in Run.
        const int engine = FindEngine(name);
        if (engine < 0)
            return false;
        shown.columns = QStringList { column::Rank, column::Url, column::Title, column::Snippet };
        // The engine's own page, also before the other engines have answered.
        const SearchResults read = ReadStoredEngineResults(results, keyword, engine);
        const QStringList &urls = read.urls;
        const QStringList &titles = read.titles;
        const QStringList &snippets = read.snippets;
        // Rows follow the stored URLs and ranks count from 1. A title or snippet list shorter than
        // the URL list gives empty strings: 3 URLs and 2 titles give a third row with an empty
        // title.
        for (qsizetype i = 0; i < urls.size(); ++i) {
            shown.rows.append(QJsonObject {
                { shown.columns.at(0), int(i + 1) },
                { shown.columns.at(1), urls.at(i) },
                { shown.columns.at(2), i < titles.size() ? titles.at(i) : QString() },
                { shown.columns.at(3), i < snippets.size() ? snippets.at(i) : QString() },
            });
        }
    }
    return true;
}

// Turns a JSON cell back into text. Strings pass through as they are. Numbers get up to 15
// significant digits, so 3.0 prints as "3" and 0.25 as "0.25". Anything else, including keys
// TableToJson left out, becomes an empty string.
QString CellText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return QString();
}

// The rows of a shown table as cell texts in column order.
QList<QStringList> RowTexts(const ShownTable &shown)
{
    QList<QStringList> rows;
    rows.reserve(shown.rows.size());
    for (const QJsonValue &row : shown.rows) {
        QStringList cells;
        for (const QString &column : shown.columns)
            cells.append(CellText(row.toObject().value(column)));
        rows.append(cells);
    }
    return rows;
}

// One table of the keyword as an Excel workbook; the statistics as their lines, the status as
// one row per engine.
int WriteWorkbook(CliContext &ctx, const CSearchResultTableData &results, const QString &table,
    const QString &keyword, const QString &output)
{
    ShownTable shown;
    QList<QStringList> rows;
    if (table == QLatin1String("statistics")) {
        shown.columns = QStringList { QStringLiteral("Statistics") };
        // Each line of the statistics text becomes a one-cell row with carriage returns stripped;
        // a text ending in a newline also yields a final empty row.
        for (const QString &line : SerpStatisticsCommandText(results).split(QLatin1Char('\n')))
            rows.append(QStringList { QString(line).remove(QLatin1Char('\r')) });
    } else if (table == QLatin1String("status")) {
        shown.columns = QStringList { QStringLiteral("Engine"), QStringLiteral("Status") };
        for (const auto &[engine, name] : EngineStatusNames(results, keyword))
            rows.append(QStringList { engine, name });
    } else {
        // The return value is not used; an engine name FindEngine does not know leaves the columns
        // and rows empty.
        BuildTable(results, keyword, table, shown);
        rows = RowTexts(shown);
    }
    QString error;
    if (!WriteListWorkbook(output, table, shown.columns, rows, &error))
        return Fail(ctx, error);
    // On success the summary names the workbook path and the number of rows written into it.
    PrintJson(ctx,
        QJsonDocument(QJsonObject {
            { QStringLiteral("output"), output },
            { QStringLiteral("rows"), int(rows.size()) },
        }));
    return kExitOk;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString projectOption = QStringLiteral("--project");
    const QString keywordOption = QStringLiteral("--keyword");
    const QString tableOption = QStringLiteral("--table");
    const QString formatOption = QStringLiteral("--format");
    const QString outputOption = QStringLiteral("--output");
    args.ExpectPositionalCount(0, 0);
    const QString projectName = args.Value(projectOption).trimmed();
    const QString keyword = args.Value(keywordOption).trimmed();
    const QString table = args.Value(tableOption).trimmed().toLower();
    const QString format = args.Value(formatOption, QStringLiteral("json")).trimmed().toLower();
    // Options are checked in order (required ones, table, format, output pairing) before any
    // project is opened, so a usage error never reaches project files.
    if (projectName.isEmpty() || keyword.isEmpty() || table.isEmpty())
        throw UsageError { QStringLiteral("--project, --keyword and --table are required") };
    static const QStringList tables { QStringLiteral("sites"), QStringLiteral("urls"),
        QStringLiteral("titles"), QStringLiteral("suggestions"), QStringLiteral("ads"),
        QStringLiteral("statistics"), QStringLiteral("google"), QStringLiteral("yahoo"),
        QStringLiteral("bing"), QStringLiteral("status") };
    if (!tables.contains(table))
        throw UsageError { QStringLiteral("unknown table %1").arg(table) };
    if (format != QLatin1String("json") && format != QLatin1String("csv")
        && format != QLatin1String("text") && format != QLatin1String("xlsx"))
        throw UsageError { QStringLiteral("unknown format %1").arg(format) };
    const QString output = args.Value(outputOption).trimmed();
    // --output is tied to xlsx both ways: it is required with xlsx and refused without it.
    if (format == QLatin1String("xlsx") && output.isEmpty())
        throw UsageError { QStringLiteral("--format xlsx writes a workbook: --output FILE") };
    if (format != QLatin1String("xlsx") && !output.isEmpty())
        throw UsageError { QStringLiteral("--output FILE is for --format xlsx") };

    CliProject project(ctx);
    // A project or keyword that cannot be opened ends the command with kExitError and no output
    // from Run itself.
    if (!project.OpenExisting(projectName))
        return kExitError;
    if (!project.SelectExistingKeyword(keyword))
        return kExitError;
    CKovitaDoc &document = project.Document();
    CSearchResultTableData &results = document.SearchResults();

    // The workbook path handles every table, statistics and status included, before the per-format
    // branches below.
    if (format == QLatin1String("xlsx"))
        return WriteWorkbook(ctx, results, table, keyword, output);
    if (table == QLatin1String("statistics")) {
        const QString text = SerpStatisticsCommandText(results);
        if (format == QLatin1String("json"))
            PrintJson(ctx, QJsonDocument(QJsonObject { { QStringLiteral("statistics"), text } }));
        else
            ctx.out << text << (text.endsWith(QLatin1Char('\n')) ? "" : "\n");
        return kExitOk;
    }
    if (table == QLatin1String("status")) {
        // What each engine's stored page is: {"google": "captcha", ...} or one line per engine.
        if (format == QLatin1String("json")) {
            QJsonObject status;
            for (const auto &[engine, name] : EngineStatusNames(results, keyword))
                status.insert(engine, name);
            PrintJson(ctx, QJsonDocument(status));
        } else {
            for (const QString &line : EngineStatusLines(results, keyword))
                ctx.out << line << '\n';
        }
        return kExitOk;
    }
    ShownTable shown;
    // BuildTable gets the results' current key as its keyword, which only the engine tables use.
    // JSON prints the row objects, while CSV and text flatten them through RowTexts.
    BuildTable(results, results.GetCurrentKey(), table, shown);
    if (format == QLatin1String("json"))
        PrintJson(ctx, QJsonDocument(shown.rows));
    else if (format == QLatin1String("csv"))
        ctx.out << TableToCsv(shown.columns, RowTexts(shown));
    else
        ctx.out << TableToAlignedText(shown.columns, RowTexts(shown));
    return kExitOk;
}

} // namespace

const Command &ShowCommand()
{
    static const Command command { "show",
        { { "--project", "NAME", kRequired }, { "--keyword", "K", kRequired },
            { "--table", "sites|urls|titles|suggestions|ads|statistics|google|yahoo|bing|status",
                kRequired },
            { "--format", "json|csv|text|xlsx" }, { "--output", "FILE" } },
        { "--project --keyword --table --format --output" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
