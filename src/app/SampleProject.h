#pragma once

#include <QString>

namespace zv {

class CSettingsStore;

// The sample project: made from result pages and a site page that ship with the program
// (synthetic, fictional sites), so that every view shows data without a network.
QString SampleProjectName();

// The project file of the project `name` when one exists in the data store (the sample as the
// user left it, which opening keeps); empty when there is none.
QString ExistingSampleProject(CSettingsStore &settings, const QString &name);

// Writes the sample project `name` into the data store (replacing one of that name) and returns
// its project file; empty, with the reason in `error`, on failure. Callers ask before replacing
// a project that exists (ExistingSampleProject).
QString BuildSampleProject(CSettingsStore &settings, const QString &name, QString *error = nullptr);

} // namespace zv
