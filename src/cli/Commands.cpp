#include "cli/Commands.h"

namespace zv::cli {

const QList<Command> &AllCommands()
{
    static const QList<Command> commands = {
        {"settings",
         "settings get SECTION KEY\n"
         "settings set SECTION KEY VALUE [--int]",
         &RunSettingsCommand},
        {"table",
         "table dump FILE [--with-key]\n"
         "table copy IN OUT [--with-key]",
         &RunTableCommand},
    };
    return commands;
}

}  // namespace zv::cli
