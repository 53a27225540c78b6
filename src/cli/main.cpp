// zentravox-cli: the core of ZENTRAVOX without a window.

#include "cli/Commands.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

using namespace zv::cli;

namespace {

void PrintUsage(QTextStream &stream, const Command *only = nullptr)
{
    stream << "usage: zentravox-cli [--settings FILE] COMMAND ...\n";
    for (const Command &command : AllCommands()) {
        if (only && only != &command)
            continue;
        const QStringList lines = QString::fromUtf8(command.usage).split(QLatin1Char('\n'));
        for (const QString &line : lines)
            stream << "  zentravox-cli " << line << '\n';
    }
    stream.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zentravox"));
    QCoreApplication::setApplicationName(QStringLiteral("ZENTRAVOX"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    QStringList args = QCoreApplication::arguments().mid(1);
    QString settingsPath = zv::CSettingsStore::DefaultPath();
    while (!args.isEmpty() && args.first().startsWith(QStringLiteral("--"))) {
        const QString option = args.takeFirst();
        if (option == QStringLiteral("--settings") && !args.isEmpty()) {
            settingsPath = args.takeFirst();
        } else if (option.startsWith(QStringLiteral("--settings="))) {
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
    const Command *command = nullptr;
    for (const Command &candidate : AllCommands()) {
        if (name == QString::fromUtf8(candidate.name))
            command = &candidate;
    }
    if (!command) {
        err << "zentravox-cli: unknown command " << name << '\n';
        PrintUsage(err);
        return kExitUsage;
    }

    zv::InstallAppSettings(std::make_unique<zv::CSettingsStore>(settingsPath));
    CliContext ctx { zv::AppSettings(), out, err };
    try {
        const int status = command->run(ctx, args);
        out.flush();
        zv::AppSettings().Sync();
        return status;
    } catch (const UsageError &error) {
        err << "zentravox-cli: " << error.message << '\n';
        PrintUsage(err, command);
        return kExitUsage;
    }
}
