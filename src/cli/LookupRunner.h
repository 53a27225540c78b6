#pragma once

#include "cli/CliContext.h"
#include "cli/CliProject.h"

#include <QString>

#include <memory>

namespace zv {
class CKovitaDoc;
class CLookupControl;
} // namespace zv

namespace zv::cli {

// Runs the lookup control's ticks until nothing is queued or running: a progress bar with the
// current status text on standard error when it is a terminal, plain lines otherwise. Ctrl+C
// stops all lookups; the running ones are still waited for. Returns false when interrupted.
bool RunLookups(CliContext &ctx, CLookupControl &control);

} // namespace zv::cli
