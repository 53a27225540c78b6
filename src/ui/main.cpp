// zentravox: the desktop program.

#include "ui/app/AppStartup.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return ZvRunDesktopProgram(app);
}
