#pragma once

class QApplication;

namespace zv {

// Start-up of the desktop program on an existing QApplication: names, resources, settings,
// the main window; runs the event loop and returns the exit code.
int ZvRunDesktopProgram(QApplication &app);

} // namespace zv
