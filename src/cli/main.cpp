// zentravox-cli: the core of ZENTRAVOX without a window.

#include "cli/Commands.h"
#include "data/LargePages.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace zv::cli;

namespace {

void PrintUsage(QTextStream &stream, const Command *only = nullptr)
{
    stream << UsageText(only);
    stream.flush();
}

// "COMMAND --help" (before any "--") asks for the usage of that command.
bool AsksForHelp(const QStringList &args)
{
    for (const QString &arg : args) {
        if (arg == QStringLiteral("--"))
            return false;
        if (arg == QStringLiteral("--help"))
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Large pages are chosen from the raw argv before QCoreApplication is constructed, and only
    // for a command that declares largeData.
    if (const Command *command = FindCommandInArguments(argc, argv); command && command->largeData)
        zv::UseLargePagesForLargeBlocks(argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zentravox"));
    QCoreApplication::setApplicationName(QStringLiteral("ZENTRAVOX"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    // Drops the program name. Options before the command are handled here, and the first argument
    // not starting with "--" is taken as the command name.
    QStringList args = QCoreApplication::arguments().mid(1);
    QString settingsPath = zv::CSettingsStore::DefaultPath();
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--"))) {
        const QString option = args.takeFirst();
        // A "--settings" with nothing after it matches none of these cases and is reported as an
        // unknown option.
        if (option == QStringLiteral("--settings") && !args.isEmpty()) {
            settingsPath = args.takeFirst();
        } else if (option.startsWith(QStringLiteral("--settings="))) {
            // 11 is the length of "--settings=", so "--settings=a.ini" gives "a.ini".
            settingsPath = option.mid(11);
        } else if (option == QStringLiteral("--help")) {
            PrintUsage(out);
            return kExitOk;
        } else if (option == QStringLiteral("--version")) {
            out << "zentravox-cli " << ZV_VERSION << Qt::endl;
            return kExitOk;
        } else {
            err << "zentravox-cli: unknown option " << option << '\n';
            PrintUsage(err);
            return kExitUsage;
        }
    }
    if (args.isEmpty()) {
        PrintUsage(err);
        return kExitUsage;
    }

    const QString name = args.takeFirst();
    const Command *command = FindCommand(name);
    if (!command) {
        err << "zentravox-cli: unknown command " << name << '\n';
        PrintUsage(err);
        return kExitUsage;
    }

    // Help is answered before the settings store is installed, so a help request opens no
    // settings.
    if (AsksForHelp(args)) {
        PrintUsage(out, command);
        return kExitOk;
    }

    // The store is installed globally first, and the context then takes the installed settings.
    zv::InstallAppSettings(std::make_unique<zv::CSettingsStore>(settingsPath));
    CliContext ctx { zv::AppSettings(), out, err };
    try {
        const CliArgs parsed(args, command->options);
        const int status = command->run(ctx, parsed);
        // Output is flushed and settings are synced only when the command returns normally; its
        // return value is the exit status.
        out.flush();
        zv::AppSettings().Sync();
        return status;
    } catch (const UsageError &error) {
        err << "zentravox-cli: " << error.message << '\n';
        PrintUsage(err, command);
        return kExitUsage;
    }
}
