/*
 * Turns the command declarations into usage text and finds the command that the program's
 * arguments name. AllCommands is the single registry that both lookup and usage walk. Each usage
 * line is built from a command's forms and its declared options.
 */
#include "cli/Commands.h"

namespace zv::cli {

QStringList Command::UsageLines() const
{
    QStringList lines;
    for (const char *form : forms) {
        QStringList words { Name() };
        for (const QString &word : QString::fromUtf8(form).split(QLatin1Char(' '))) {
            // Words without "--" are copied as written, such as "URL" in the fetch form.
            if (!word.startsWith(QStringLiteral("--"))) {
                words.append(word);
                continue;
            }
            const auto option = std::find_if(options.begin(), options.end(),
                [&word](const CliOption &candidate) { return candidate.Name() == word; });
            if (option == options.end())
                qFatal("zentravox-cli: the usage of %s names the undeclared option %s", name,
                    qPrintable(word));
            // Example: the fetch form "URL --no-redirect --content-type --timeout" becomes "fetch
            // URL [--no-redirect] [--content-type T] [--timeout S]".
            words.append(option->Usage());
        }
        lines.append(words.join(QLatin1Char(' ')));
    }
    return lines;
}

const QList<const Command *> &AllCommands()
{
    // Built once on the first call; this order is the order of the usage text.
    static const QList<const Command *> commands = {
        &SettingsCommand(),
        &TableCommand(),
        &PageCommand(),
        &UrlCommand(),
        &ChecksumCommand(),
        &ParseCommand(),
        &FetchCommand(),
        &CompetitionCommand(),
        &ProjectCommand(),
        &ReportCommand(),
        &ImportCommand(),
        &LookupCommand(),
        &SiteCommand(),
        &ShowCommand(),
        &TrackCommand(),
        &HistoryCommand(),
        &ScheduleCommand(),
        &VisibilityCommand(),
    };
    return commands;
}

const Command *FindCommand(const QString &name)
{
    for (const Command *command : AllCommands()) {
        if (command->Name() == name)
            return command;
    }
    return nullptr;
}

const Command *FindCommandInArguments(int argc, char **argv)
{
    // Starts at 1 to skip the program name. Only "--settings" is treated as taking a value; any
    // other "--" word is skipped on its own.
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (qstrcmp(arg, "--settings") == 0) {
            ++i; // its value
            continue;
        }
        if (qstrncmp(arg, "--", 2) == 0)
            continue;
        for (const Command *command : AllCommands()) {
            if (qstrcmp(command->name, arg) == 0)
                return command;
        }
        // The first word that is not an option decides: if it is not a command name, the search
        // stops with nullptr.
        return nullptr;
    }
    return nullptr;
}

QString UsageText(const Command *only)
{
    QString text = QStringLiteral("usage: zentravox-cli [--settings FILE] COMMAND ...\n");
    for (const Command *command : AllCommands()) {
        if (only && only != command)
            continue;
        for (const QString &line : command->UsageLines())
            text += QStringLiteral("  zentravox-cli ") + line + QLatin1Char('\n');
    }
    return text;
}

} // namespace zv::cli
