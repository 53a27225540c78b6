/*
 * Starts the desktop program. It names the application, shows a splash screen, starts the network
 * library, installs the settings store and the desktop hooks, then builds the main window and
 * opens a project. The exit code is 1 when the splash screen or the network library cannot be
 * started; otherwise it is whatever the event loop returns. Settings are synced only after the
 * event loop ends.
 */
#include "ui/app/AppStartup.h"

#include "app/CommandLineInfo.h"
#include "app/LookupControl.h"
#include "app/StartupRules.h"
#include "data/ClipboardText.h"
#include "http/CurlGlobal.h"
#include "page/BrowserLauncher.h"
#include "settings/SettingsStore.h"
#include "ui/app/MainFrame.h"
#include "ui/app/SplashScreen.h"
#include "ui/platform/Prompts.h"
#include "ui/resources/UiResources.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

namespace zv {

namespace {

void InstallDesktopHooks()
{
    // Lets code without widgets copy text through the application clipboard.
    zv::InstallClipboardWriter(
        [](const QString &text) { QApplication::clipboard()->setText(text); });
    zv::BrowserHooks hooks;
    // Messages from the browser launcher become warning prompts; URLs open with the desktop's
    // default handler.
    hooks.showMessage
        = [](const QString &text) { CPrompts::Show(nullptr, text, QMessageBox::Warning); };
    hooks.openWithDefaultHandler
        = [](const QString &url) { return QDesktopServices::openUrl(QUrl(url)); };
    zv::InstallBrowserHooks(hooks);
}

} // namespace

int ZvRunDesktopProgram(QApplication &app)
{
    ZvInitUiResources();
    QApplication::setOrganizationName(QStringLiteral("Zentravox"));
    QApplication::setApplicationName(QStringLiteral("ZENTRAVOX"));
    QApplication::setApplicationVersion(QStringLiteral(ZV_VERSION));
    QApplication::setApplicationDisplayName(QStringLiteral("ZENTRAVOX"));
    QApplication::setDesktopFileName(QStringLiteral("zentravox"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zentravox/icons/zentravox.svg")));

    zv::CTsCommandLineInfo commandLine;
    // The first argument is the program itself and is skipped.
    commandLine.Parse(QApplication::arguments().mid(1));

    // The splash shows while the window is built.
    std::unique_ptr<CSplashScreen> splash = CSplashScreen::create();
    if (!splash) {
        CPrompts::Show(
            nullptr, QStringLiteral("Failed to create splash screen"), QMessageBox::Critical);
        return 1;
    }
    splash->show();
    // Lets the splash paint before the slower start-up work.
    app.processEvents();

    if (!zv::InitCurlGlobal()) {
        CPrompts::Show(nullptr,
            QStringLiteral("The network library (libcurl) could not be started."),
            QMessageBox::Critical);
        return 1;
    }
    // A settings file named on the command line replaces the default path.
    const QString settingsPath = commandLine.m_strSettingsFile.isEmpty()
        ? zv::CSettingsStore::DefaultPath()
        : commandLine.m_strSettingsFile;
    // Installed before AppSettings() is read, so that call returns this store.
    zv::InstallAppSettings(std::make_unique<zv::CSettingsStore>(settingsPath));
    zv::CSettingsStore &settings = zv::AppSettings();
    InstallDesktopHooks();

    CMainFrame frame(settings);
    frame.restoreLayout(commandLine.m_bSkipCommandBarState, commandLine.m_bSkipPaneLayout);
    frame.show();
    app.processEvents();

    // A file on the command line, else the most recent project.
    if (!commandLine.m_strFileName.isEmpty()) {
        frame.openProjectFile(commandLine.m_strFileName);
    } else {
        // May be empty, and then no project is opened.
        const QString last = zv::AutoLoadPath(settings, commandLine);
        if (!last.isEmpty())
            frame.openProjectFile(last);
    }
    // On the first start the help pane shows the first steps, the sample project one click away.
    if (zv::CountRun(settings) == 0)
        frame.showFirstSteps();
    splash->finish(&frame);
    splash.reset();

    // The capture helper's first availability probe runs once the window shows.
    QTimer::singleShot(0, &frame, [&frame, &settings] {
        // Only the value 1 turns snapshots on; a missing or other value leaves them off.
        if (settings.GetInt(QStringLiteral("Settings"), QStringLiteral("Show Web Screen Snaps"))
            == 1) {
            frame.lookups().EnableSnapshots(zv::SnapshotOptions {});
            if (zv::CSnapshotFacility *facility = frame.lookups().SnapshotFacility())
                facility->IsSnapshotAvailable();
        }
    });
    const int code = app.exec();
    settings.Sync();
    return code;
}

} // namespace zv
