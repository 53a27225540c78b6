// zentravox: the desktop program.

#include "data/LargePages.h"
#include "ui/app/AppStartup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Projects of hundreds of MB load far faster on huge pages.
    zv::UseLargePagesForLargeBlocks(argv);
    // Browser views (Qt WebEngine) share the application's OpenGL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    return zv::ZvRunDesktopProgram(app);
}
