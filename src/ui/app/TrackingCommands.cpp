/*
 * Registers the two tracking commands and carries them out for the main window's open document.
 * Both commands and the status text start from projectFolder(). That folder is empty unless the
 * document has a project name and a path. With no folder, schedule() does nothing and
 * openChangeReport() opens nothing. projectChanged() compares the document's path with the one
 * remembered at its last call, so the status text is rebuilt once per opened project.
 */
#include "ui/app/TrackingCommands.h"

#include "app/KovitaDoc.h"
#include "app/TrackRun.h"
#include "page/BrowserLauncher.h"
#include "store/ProjectStore.h"
#include "ui/dialogs/ScheduleDlg.h"
#include "ui/framework/CommandRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace zv {

namespace {

const CCommandSpec kTrackingCommands[] = {
    { trackcmd::Schedule, "Look the project up again on a schedule\nSchedule...", "",
        "schedule.svg" },
    { trackcmd::OpenChangeReport,
        "Open the report of what moved in the last tracking run\nOpen Change Report", "",
        "change-report.svg" },
};

} // namespace

void RegisterTrackingCommands(CCommandRegistry &registry)
{
    registry.add(kTrackingCommands);
}

CTrackingCommands::CTrackingCommands(
    QWidget *window, zv::CKovitaDoc &document, zv::CSettingsStore &settings)
    : QObject(window)
    , m_window(window)
    , m_document(document)
    , m_settings(settings)
{ }

QString CTrackingCommands::CliProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zentravox-cli"));
}

QString CTrackingCommands::projectFolder() const
{
    // A document without a project name or without a path has no folder, which disables scheduling
    // and the change report.
    if (!m_document.HasProjectName() || m_document.GetPathName().isEmpty())
        return QString();
    return zv::ProjectFolderOf(m_document.GetPathName());
}

bool CTrackingCommands::hasProject() const
{
    return !projectFolder().isEmpty();
}

bool CTrackingCommands::hasChangeReport() const
{
    const QString folder = projectFolder();
    // The report is only looked up when there is a folder to look in.
    return !folder.isEmpty() && !zv::LatestChangeReport(folder).isEmpty();
}

void CTrackingCommands::schedule()
{
    if (!hasProject())
        return;
    CScheduleDlg dialog(m_document.GetProjectName(), CliProgram(), m_settings, m_window);
    dialog.exec();
}

void CTrackingCommands::openChangeReport()
{
    const QString folder = projectFolder();
    const QString report = folder.isEmpty() ? QString() : zv::LatestChangeReport(folder);
    if (!report.isEmpty())
        zv::OpenUrlInBrowser(QUrl::fromLocalFile(report).toString());
}

bool CTrackingCommands::projectChanged(QString *statusText)
{
    const QString path = m_document.GetPathName();
    // m_lastPath starts empty, so the first call reports a change unless the document's path is
    // empty too.
    if (path == m_lastPath)
        return false;
    m_lastPath = path;
    *statusText = projectStatusText();
    return true;
}

QString CTrackingCommands::projectStatusText() const
{
    QString text;
    const QString folder = projectFolder();
    zv::TrackRunRecord record;
    if (!folder.isEmpty() && zv::TrackRunRecord::Load(folder, &record))
        text = record.StatusText();
    if (m_document.IsReadOnly()) {
        const QString readOnly = QStringLiteral("Opened read-only: another process is writing "
                                                "the project.");
        // The read-only note comes first, joined by a space, e.g. "Opened read-only: ... project.
        // " followed by the last run's text.
        text = text.isEmpty() ? readOnly : readOnly + QLatin1Char(' ') + text;
    }
    return text;
}

} // namespace zv
