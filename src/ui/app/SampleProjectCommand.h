#pragma once

#include <QString>

namespace zv {

class CSettingsStore;

// The project file of the sample project when it exists in the data store; empty otherwise.
QString ExistingSampleProjectForWindow(zv::CSettingsStore &settings);

// Builds (or rebuilds) the sample project in the data store and returns its project file;
// empty with a reason on failure.
QString BuildSampleProjectForWindow(zv::CSettingsStore &settings, QString *error);

// The question asked before the sample project is rebuilt.
QString RebuildSampleProjectQuestion();

} // namespace zv
