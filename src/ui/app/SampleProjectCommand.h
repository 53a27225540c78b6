#pragma once

#include <QString>

namespace zv {
class CSettingsStore;
}

// Builds (or rebuilds) the sample project in the data store and returns its project file;
// empty with a reason on failure.
QString BuildSampleProjectForWindow(zv::CSettingsStore &settings, QString *error);
