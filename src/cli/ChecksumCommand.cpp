#include "cli/Commands.h"
#include "engines/PopularityUrls.h"

namespace zv::cli {

int RunChecksumCommand(CliContext &ctx, const QStringList &argList)
{
    const CliArgs args(argList, {}, {});
    args.ExpectPositionalCount(1, 1);
    ctx.out << PageRankChecksum(args.Positional(0)) << '\n';
    return kExitOk;
}

} // namespace zv::cli
