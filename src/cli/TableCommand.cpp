#include "cli/Commands.h"

namespace zv::cli {

int RunTableCommand(CliContext &ctx, const QStringList &)
{
    return Fail(ctx, QStringLiteral("table commands are not built yet"));
}

}  // namespace zv::cli
