// zentravox: the desktop program.

#include "settings/SettingsStore.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Zentravox"));
    QApplication::setApplicationName(QStringLiteral("ZENTRAVOX"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Untitled - ZENTRAVOX"));
    auto *label = new QLabel(QStringLiteral("ZENTRAVOX"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
