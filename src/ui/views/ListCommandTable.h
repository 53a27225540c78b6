#pragma once

namespace zv {

class CCommandRegistry;

// Registers the commands of the lists and the competition views (copy, export, selection,
// setup, print, search, site analyzer, lookups of suggestions).
void RegisterListCommands(CCommandRegistry &registry);

} // namespace zv
