/*
 * Loads a table file and either dumps it as JSON or saves it to another file. With --with-key the
 * file is read as a CPivotedTableData, otherwise as a CGenericTableData. Dump then adds the
 * current key and writes each cell as its tag plus a JSON value. Copy saves the loaded table
 * through the same class it was read with.
 */
#include "cli/Commands.h"
#include "data/PivotedTableData.h"

#include <QJsonArray>
#include <QJsonObject>

#include <memory>

namespace zv::cli {

namespace {

// Unlike TableToJson, every cell is kept; cells that are neither text nor number give null.
QJsonValue CellValue(const CGenericData &cell)
{
    if (cell.IsText())
        return cell.GetString();
    if (!cell.IsNumber())
        return QJsonValue::Null;
    // A VT_UI8 cell whose ToInt64 is negative is written from its raw bits as a double instead.
    if (cell.GetTag() == CGenericData::VT_UI8 && cell.ToInt64() < 0)
        return static_cast<double>(cell.GetBits());
    if (cell.IsInteger())
        return cell.ToInt64();
    return cell.ToDouble();
}

std::unique_ptr<CGenericTableData> LoadTable(
    CliContext &ctx, const QString &path, bool withKey, bool &ok)
{
    std::unique_ptr<CGenericTableData> table;
    if (withKey)
        table = std::make_unique<CPivotedTableData>();
    else
        table = std::make_unique<CGenericTableData>();
    // On failure the error is printed here and ok is cleared; the table is still returned, and
    // callers then return kExitError.
    ok = table->LoadFromFile(path);
    if (!ok)
        Fail(ctx, table->LastError());
    return table;
}

int Dump(CliContext &ctx, const CliArgs &args)
{
    // Positional 0 is the verb, so dump takes exactly one file and copy takes two.
    args.ExpectPositionalCount(2, 2);
    const bool withKey = args.Has(QStringLiteral("--with-key"));
    bool ok = false;
    const auto table = LoadTable(ctx, args.Positional(1), withKey, ok);
    if (!ok)
        return kExitError;

    QJsonObject document;
    if (withKey)
        document.insert(
            QStringLiteral("currentKey"), static_cast<CPivotedTableData &>(*table).GetCurrentKey());
    document.insert(
        QStringLiteral("columns"), QJsonArray::fromStringList(table->GetHeadings().Names()));
    QJsonArray rows;
    for (int i = 0; i < table->GetRowCount(); ++i) {
        QJsonArray cells;
        for (const CGenericData &cell : table->GetRow(i)->Cells()) {
            cells.append(QJsonObject { { QStringLiteral("tag"), cell.GetTag() },
                { QStringLiteral("value"), CellValue(cell) } });
        }
        rows.append(cells);
    }
    document.insert(QStringLiteral("rows"), rows);
    PrintJson(ctx, QJsonDocument(document));
    return kExitOk;
}

int Copy(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(3, 3);
    const bool withKey = args.Has(QStringLiteral("--with-key"));
    bool ok = false;
    const auto table = LoadTable(ctx, args.Positional(1), withKey, ok);
    if (!ok)
        return kExitError;
    if (!table->SaveToFile(args.Positional(2)))
        return Fail(ctx, table->LastError());
    return kExitOk;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString verb = args.Required(0, QStringLiteral("dump or copy"));
    if (verb == QStringLiteral("dump"))
        return Dump(ctx, args);
    if (verb == QStringLiteral("copy"))
        return Copy(ctx, args);
    throw UsageError { QStringLiteral("unknown table command %1").arg(verb) };
}

} // namespace

const Command &TableCommand()
{
    static const Command command { "table", { { "--with-key" } },
        { "dump FILE --with-key", "copy IN OUT --with-key" }, &Run, kLargeData };
    return command;
}

} // namespace zv::cli
