#include "app/SampleProject.h"

namespace zv {

QString SampleProjectName()
{
    return QStringLiteral("Sample Project");
}

QString BuildSampleProject(CSettingsStore &, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("The sample project is not available.");
    return {};
}

} // namespace zv
