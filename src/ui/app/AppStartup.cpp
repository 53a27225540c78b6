#include "ui/app/AppStartup.h"

#include "ui/app/MainFrame.h"
#include "ui/resources/UiResources.h"

#include <QApplication>
#include <QIcon>

int ZvRunDesktopProgram(QApplication &app)
{
    ZvInitUiResources();
    QApplication::setOrganizationName(QStringLiteral("Zentravox"));
    QApplication::setApplicationName(QStringLiteral("ZENTRAVOX"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/zentravox/icons/zentravox.svg")));

    CMainFrame frame;
    frame.show();
    return app.exec();
}
