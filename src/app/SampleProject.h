#pragma once

#include <QString>

namespace zv {

class CSettingsStore;

// The sample project: made from result pages and a site page that ship with the program
// (synthetic, fictional sites), so that every view shows data without a network.
QString SampleProjectName();

// Writes the sample project `name` into the data store (replacing one of that name) and returns
// its project file; empty, with the reason in `error`, on failure.
QString BuildSampleProject(CSettingsStore &settings, const QString &name, QString *error = nullptr);

} // namespace zv
