/*
 * Implements the "visibility" command of the command-line tool. It imports a ranking list file
 * into the visibility store folder, reports the state of each list, or looks up hosts and URLs.
 * Run takes the verb from the first positional argument and hands the same context and arguments
 * to Import, Status or Get. Each of these prints one JSON document on the output stream and writes
 * progress or open errors to the error stream. Only Import shares state with a signal handler: the
 * atomic interruption flag, which it gives the importer as its cancel flag.
 */
#include "cli/Commands.h"
#include "settings/SettingsStore.h"
#include "visibility/ListImporter.h"
#include "visibility/VisibilityStore.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace zv::cli {

namespace {

constexpr int kBarWidth = 30;

// Written from the SIGINT handler, so it is an atomic that a handler may store into.
std::atomic<bool> g_interrupted { false };

void OnInterrupt(int)
{
    g_interrupted.store(true);
}

QJsonValue DateValue(const QDateTime &time)
{
    // An invalid time becomes JSON null rather than an empty string.
    return time.isValid() ? QJsonValue(time.toUTC().toString(Qt::ISODate)) : QJsonValue();
}

QString ListNames()
{
    QStringList names;
    // Follows the order of kVisibilityLists, so the error message lists the names in that order.
    for (VisibilityList list : kVisibilityLists)
        names.append(ListName(list));
    return names.join(QStringLiteral(", "));
}

int Import(CliContext &ctx, const CliArgs &args)
{
    // Exactly three positionals: the verb itself, the list name and the source file.
    args.ExpectPositionalCount(3, 3);
    const std::optional<VisibilityList> list = ListFromName(args.Positional(1));
    if (!list)
        throw UsageError { QStringLiteral("unknown list \"%1\" (the lists are %2)")
                               .arg(args.Positional(1), ListNames()) };
    const QString source = args.Positional(2);

    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    CListImporter importer(CVisibilityStore::FolderFor(ctx.settings), *list);
    QString shownPhase;
    int shownPercent = -1;
    // The callback remembers the last phase and percent it showed and returns early when neither
    // changed, so repeated reports with equal values write nothing.
    importer.SetProgress([&](const QString &phase, qint64 done, qint64 total) {
        // A zero or unknown total counts as finished, and the result is clamped: done 3 of total 2
        // gives 150, clamped to 100.
        const int percent = total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : 100;
        if (phase == shownPhase && percent == shownPercent)
            return;
        if (terminal) {
            // With the bar width of 30, 47 percent fills 47 * 30 / 100 = 14 cells with '#' and
            // leaves 16 as '.'; the leading carriage return redraws the same line.
            const int filled = percent * kBarWidth / 100;
            ctx.err << "\r[" << QString(filled, QLatin1Char('#'))
                    << QString(kBarWidth - filled, QLatin1Char('.')) << "] "
                    << QString::number(percent).rightJustified(3) << "% " << phase.leftJustified(8);
            ctx.err.flush();
        } else if (phase != shownPhase) {
            ctx.err << phase << "...\n";
            ctx.err.flush();
        }
        shownPhase = phase;
        shownPercent = percent;
    });
    // Cleared before the handler is installed, so an interrupt from an earlier import cannot
    // cancel this one.
    g_interrupted.store(false);
    importer.SetCancelFlag(&g_interrupted);
    struct sigaction action
    {
    };
    struct sigaction previous
    {
    };
    // The handler is in place only while Import runs, and the previous disposition is restored
    // right after it.
    action.sa_handler = &OnInterrupt;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous);
    const ListImportResult result = importer.Import(source);
    ::sigaction(SIGINT, &previous, nullptr);
    // Ends the redrawn bar line so later error output starts on a fresh line; if no progress was
    // reported, no bar was drawn and no newline is needed.
    if (terminal && !shownPhase.isEmpty())
        ctx.err << '\n';
    ctx.err.flush();
    if (!result.ok)
        return Fail(ctx, result.error);

    QJsonObject object;
    object.insert(QStringLiteral("list"), ListName(result.list));
    object.insert(QStringLiteral("rows"), double(result.rows));
    object.insert(QStringLiteral("skipped"), double(result.skipped));
    object.insert(QStringLiteral("file"), result.file);
    object.insert(QStringLiteral("imported"), DateValue(result.imported));
    PrintJson(ctx, QJsonDocument(object));
    return kExitOk;
}

int Status(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(1, 1);
    // Every list appears in the output even without a file: rows is then 0 and file and imported
    // are null. An open error goes to the error stream without changing the exit status.
    CVisibilityStore store(CVisibilityStore::FolderFor(ctx.settings));
    store.Refresh();
    QJsonObject object;
    for (VisibilityList list : kVisibilityLists) {
        QJsonObject status;
        const CListFile *file = store.List(list);
        if (!store.OpenError(list).isEmpty())
            ctx.err << store.OpenError(list) << '\n';
        status.insert(QStringLiteral("rows"), file ? double(file->Info().rows) : 0.0);
        status.insert(
            QStringLiteral("file"), file ? QJsonValue(file->Info().source) : QJsonValue());
        status.insert(
            QStringLiteral("imported"), file ? DateValue(file->Info().imported) : QJsonValue());
        object.insert(ListName(list), status);
    }
    PrintJson(ctx, QJsonDocument(object));
    return kExitOk;
}

int Get(CliContext &ctx, const CliArgs &args)
{
    // Positional 0 is the verb, so at least one more argument is needed.
    if (args.Positional().size() < 2)
        throw UsageError { QStringLiteral("name at least one host or URL") };
    CVisibilityStore store(CVisibilityStore::FolderFor(ctx.settings));
    store.Refresh();
    for (VisibilityList list : kVisibilityLists) {
        if (!store.OpenError(list).isEmpty())
            ctx.err << store.OpenError(list) << '\n';
    }
    QJsonArray rows;
    for (int i = 1; i < args.Positional().size(); ++i) {
        const VisibilityFigures figures = store.Lookup(args.Positional(i));
        QJsonObject row;
        row.insert(QStringLiteral("host"),
            figures.names.host.isEmpty() ? QJsonValue(args.Positional(i))
                                         : QJsonValue(figures.names.host));
        row.insert(QStringLiteral("domain"),
            figures.names.domain.isEmpty() ? QJsonValue() : QJsonValue(figures.names.domain));
        for (const auto &[column, value] : figures.Columns())
            row.insert(column, value ? QJsonValue(double(*value)) : QJsonValue());
        rows.append(row);
    }
    PrintJson(ctx, QJsonDocument(rows));
    return kExitOk;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString verb = args.Required(0, QStringLiteral("import, status or get"));
    if (verb == QStringLiteral("import"))
        return Import(ctx, args);
    if (verb == QStringLiteral("status"))
        return Status(ctx, args);
    if (verb == QStringLiteral("get"))
        return Get(ctx, args);
    throw UsageError { QStringLiteral("unknown visibility command %1").arg(verb) };
}

} // namespace

const Command &VisibilityCommand()
{
    // Built once on the first call, so callers can keep the returned reference. It holds the name,
    // an empty option set, the usage lines and Run.
    static const Command command { "visibility", {},
        { "import tranco|majestic|webgraph FILE", "status", "get HOST|URL..." }, &Run };
    return command;
}

} // namespace zv::cli
