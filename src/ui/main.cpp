// zentravox: the desktop program.

#include "ui/app/AppStartup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Browser views (Qt WebEngine) share the application's OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return ZvRunDesktopProgram(app);
}
