#include "ui/app/SampleProjectCommand.h"

#include "app/SampleProject.h"

QString BuildSampleProjectForWindow(zv::CSettingsStore &settings, QString *error)
{
    return zv::BuildSampleProject(settings, zv::SampleProjectName(), error);
}
