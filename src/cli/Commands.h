#pragma once

#include "cli/CliContext.h"

namespace zv::cli {

using CommandHandler = int (*)(CliContext &ctx, const CliArgs &args);

// Marks a command that reads large data (Command::largeData).
inline constexpr bool kLargeData = true;

// One command of zentravox-cli. It declares its options once; the argument parser, the usage
// text and --help all come from this declaration.
struct Command
{
    const char *name;
    QList<CliOption> options;
    // One usage line per form, without the command name. A word that starts with "--" names one
    // of `options` and stands for its usage ("[--region R]", "--keyword K").
    QList<const char *> forms;
    CommandHandler run;
    // Reads projects, tables or downloads, which may be hundreds of MB: worth starting once
    // more with the allocator's huge pages (a few ms of start-up that small commands skip).
    bool largeData = false;

    QString Name() const { return QString::fromUtf8(name); }
    // The usage lines: the command name, then the form with its options spelled out.
    QStringList UsageLines() const;
};

// Every command of zentravox-cli, in the order the usage text lists them.
const QList<const Command *> &AllCommands();
const Command *FindCommand(const QString &name);
// The command that the program's arguments name, after the program's own options
// ("--settings FILE"); nullptr when there is none.
const Command *FindCommandInArguments(int argc, char **argv);

// "usage: zentravox-cli [--settings FILE] COMMAND ..." and the usage lines of every command, or
// of `only`.
QString UsageText(const Command *only = nullptr);

// The declaration of each command; each lives in its own file with its handler.
const Command &SettingsCommand();
const Command &TableCommand();
const Command &PageCommand();
const Command &UrlCommand();
const Command &ChecksumCommand();
const Command &ParseCommand();
const Command &FetchCommand();
const Command &CompetitionCommand();
const Command &ProjectCommand();
const Command &ReportCommand();
const Command &LookupCommand();
const Command &SiteCommand();
const Command &ShowCommand();
const Command &ImportCommand();
const Command &TrackCommand();
const Command &HistoryCommand();
const Command &ScheduleCommand();
const Command &VisibilityCommand();

} // namespace zv::cli
