#pragma once

// The commands of the analysis views that the main window's registry keeps: the advertisers
// grid's copy and open commands (menu 430). The grid carries them out when it has the focus.

namespace zv {

class CCommandRegistry;

void RegisterAnalysisCommands(CCommandRegistry &registry);

} // namespace zv
