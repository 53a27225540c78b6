/*
 * Declares the "checksum" command, which takes exactly one TEXT argument and prints its
 * PageRankChecksum on one line.
 */
#include "cli/Commands.h"
#include "engines/PopularityUrls.h"

namespace zv::cli {

namespace {

int Run(CliContext &ctx, const CliArgs &args)
{
    args.ExpectPositionalCount(1, 1);
    ctx.out << PageRankChecksum(args.Positional(0)) << '\n';
    return kExitOk;
}

} // namespace

const Command &ChecksumCommand()
{
    static const Command command { "checksum", {}, { "TEXT" }, &Run };
    return command;
}

} // namespace zv::cli
