/*
 * Reads or writes one settings value from the command line. Run dispatches on the first positional
 * word: Get prints the stored value in the form its SettingDef declares, and Set stores text or,
 * with --int, a parsed number, then syncs the store to its file.
 */
#include "cli/Commands.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

namespace zv::cli {

namespace {

int Get(CliContext &ctx, const CliArgs &args)
{
    // Positional 0 is the verb, so get takes exactly SECTION and KEY after it.
    args.ExpectPositionalCount(3, 3);
    const QString sectionName = args.Positional(1);
    const QString keyName = args.Positional(2);
    // A key with no SettingDef is not an error here; it falls through to the text branch.
    const SettingDef *def = FindSetting(sectionName, keyName);
    if (def && def->type == SettingType::Bytes) {
        // Bytes values print as lowercase hex, two digits per byte.
        ctx.out << QString::fromLatin1(ctx.settings.GetBytes(sectionName, keyName).toHex()) << '\n';
    } else if (def && def->type == SettingType::Integer) {
        ctx.out << ctx.settings.GetInt(sectionName, keyName) << '\n';
    } else {
        ctx.out << ctx.settings.GetText(sectionName, keyName) << '\n';
    }
    return kExitOk;
}

int Set(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(4, 4);
    const QString sectionName = args.Positional(1);
    const QString keyName = args.Positional(2);
    const QString value = args.Positional(3);
    bool written = false;
    if (args.Has(QStringLiteral("--int"))) {
        bool ok = false;
        // The value is trimmed first, so " 42 " stores 42, while "4.5" or an empty value raises a
        // usage error before anything is written.
        const int number = value.trimmed().toInt(&ok);
        if (!ok)
            throw UsageError {
                QStringLiteral("--int needs a whole number, not \"%1\"").arg(value)
            };
        written = ctx.settings.SetInt(sectionName, keyName, number);
    } else {
        written = ctx.settings.SetText(sectionName, keyName, value);
    }
    // A refused write and a failed Sync both report the settings file path; Sync runs only when
    // the write succeeded.
    if (!written || !ctx.settings.Sync())
        return Fail(
            ctx, QStringLiteral("cannot write the settings file %1").arg(ctx.settings.FilePath()));
    return kExitOk;
}

int Run(CliContext &ctx, const CliArgs &args)
{
    const QString verb = args.Required(0, QStringLiteral("get or set"));
    if (verb == QStringLiteral("get"))
        return Get(ctx, args);
    if (verb == QStringLiteral("set"))
        return Set(ctx, args);
    throw UsageError { QStringLiteral("unknown settings command %1").arg(verb) };
}

} // namespace

const Command &SettingsCommand()
{
    static const Command command { "settings", { { "--int" } },
        { "get SECTION KEY", "set SECTION KEY VALUE --int" }, &Run };
    return command;
}

} // namespace zv::cli
