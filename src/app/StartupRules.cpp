/*
 * Decides at start-up whether the most recent project is reopened, and keeps the count of program
 * runs in the settings.
 */
#include "app/StartupRules.h"

#include "app/CommandLineInfo.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTable.h"

#include <QFileInfo>

namespace zv {

QString AutoLoadPath(const CSettingsStore &settings, const CTsCommandLineInfo &commandLine)
{
    if (commandLine.m_bSkipAutoLoad || !commandLine.m_strFileName.isEmpty())
        return {};
    if (settings.GetInt(section::Settings, key::EnableAutoDocLoad) == 0)
        return {};
    // Only the first entry of the recent-file list is tried; a missing file or a folder there
    // gives no reload.
    const QString path = settings.GetText(section::RecentFileList, QStringLiteral("File1"), {});
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return {};
    return path;
}

int CountRun(CSettingsStore &settings)
{
    // The value returned is the count before this run.
    const int count = settings.GetInt(section::Settings, key::RunCount);
    settings.SetInt(section::Settings, key::RunCount, count + 1);
    return count;
}

} // namespace zv
