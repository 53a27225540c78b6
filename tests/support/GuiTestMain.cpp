#include "support/GuiTestBrowser.h"

#include "page/BrowserLauncher.h"
#include "ui/resources/UiResources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace zv;

QStringList &zvtest::OpenedUrls()
{
    static QStringList opened;
    return opened;
}

void zvtest::InstallRecordingBrowser()
{
    BrowserHooks hooks;
    hooks.showMessage = [](const QString &) {};
    hooks.openWithDefaultHandler = [](const QString &url) {
        OpenedUrls().append(url);
        return true;
    };
    InstallBrowserHooks(hooks);
}

// main() of the widget tests: a QApplication (offscreen unless told otherwise, also when CTest
// lists the tests) and the program's resources.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // The per-user settings of a test run live in a folder of its own, never in the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Browser views (Qt WebEngine) share the application's OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ZvInitUiResources();
    zvtest::InstallRecordingBrowser();
    return RUN_ALL_TESTS();
}
