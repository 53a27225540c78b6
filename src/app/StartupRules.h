#pragma once

#include <QString>

namespace zv {

class CSettingsStore;
class CTsCommandLineInfo;

// The project to reopen at start, or an empty text: nothing when the command line skips the
// auto-load or names a file, when "Enable Auto DocLoad" is 0, or when the most recent project of
// the recent-file list no longer exists.
QString AutoLoadPath(const CSettingsStore &settings, const CTsCommandLineInfo &commandLine);

// Reads "Run Count", writes it back increased by 1 and returns the count read.
int CountRun(CSettingsStore &settings);

} // namespace zv
