#pragma once

namespace zv {

class CCommandRegistry;

// Adds the main window's own commands (project, panes, base keywords, reports, web links) to
// the registry. Their handlers live in the main window.
void RegisterFrameCommands(CCommandRegistry &registry);

} // namespace zv
