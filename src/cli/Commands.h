#pragma once

#include "cli/CliContext.h"

namespace zv::cli {

using CommandHandler = int (*)(CliContext &ctx, const QStringList &args);

struct Command
{
    const char *name;
    const char *usage; // the lines of the usage text, without the program name
    CommandHandler run;
};

// Every command of zentravox-cli, in the order the usage text lists them.
const QList<Command> &AllCommands();

// One handler per command family; each lives in its own file.
int RunSettingsCommand(CliContext &ctx, const QStringList &args);
int RunTableCommand(CliContext &ctx, const QStringList &args);
int RunPageCommand(CliContext &ctx, const QStringList &args);
int RunUrlCommand(CliContext &ctx, const QStringList &args);
int RunChecksumCommand(CliContext &ctx, const QStringList &args);
int RunParseCommand(CliContext &ctx, const QStringList &args);
int RunFetchCommand(CliContext &ctx, const QStringList &args);
int RunCompetitionCommand(CliContext &ctx, const QStringList &args);
int RunProjectCommand(CliContext &ctx, const QStringList &args);
int RunReportCommand(CliContext &ctx, const QStringList &args);
int RunLookupCommand(CliContext &ctx, const QStringList &args);
int RunSiteCommand(CliContext &ctx, const QStringList &args);
int RunShowCommand(CliContext &ctx, const QStringList &args);

} // namespace zv::cli
