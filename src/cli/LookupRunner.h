#pragma once

#include "cli/CliContext.h"
#include "cli/CliProject.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace zv {
class CKovitaDoc;
class CLookupControl;
} // namespace zv

namespace zv::cli {

// Ticks in a row that a snapshot may fail to start before the command line gives up on it.
constexpr int kSnapshotStartTries = 3;

// Runs the lookup control's ticks until nothing is queued or running: a progress bar with the
// current status text on standard error when it is a terminal, plain lines otherwise. Ctrl+C
// stops all lookups; the running ones are still waited for. A snapshot that cannot start for
// kSnapshotStartTries ticks is given up: its reason is printed and added to `givenUp`. Returns
// false when interrupted.
bool RunLookups(CliContext &ctx, CLookupControl &control, QStringList *givenUp = nullptr);

// From now on, lookups that `control` refuses to queue are printed on standard error and added
// to `refused`, which must outlive the control.
void CollectRefusals(CliContext &ctx, CLookupControl &control, QStringList &refused);

} // namespace zv::cli
