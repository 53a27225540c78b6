/*
 * Thin window-side wrappers that pass the sample project's name to the core sample-project
 * functions, plus the confirmation text shown before a rebuild.
 */
#include "ui/app/SampleProjectCommand.h"

#include "app/SampleProject.h"

namespace zv {

QString ExistingSampleProjectForWindow(zv::CSettingsStore &settings)
{
    return zv::ExistingSampleProject(settings, zv::SampleProjectName());
}

QString BuildSampleProjectForWindow(zv::CSettingsStore &settings, QString *error)
{
    return zv::BuildSampleProject(settings, zv::SampleProjectName(), error);
}

QString RebuildSampleProjectQuestion()
{
    // %1 is filled with the sample project's name, so the question names the very project that
    // gets replaced.
    return QStringLiteral("Rebuild the sample project?\n\nThe keywords, URLs and results you "
                          "added to \"%1\" are replaced by the sample data shipped with the "
                          "program. You can't undo this.")
        .arg(zv::SampleProjectName());
}

} // namespace zv
