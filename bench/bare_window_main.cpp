// A bare QMainWindow program, for the start-up comparison of ui_startup_bench: shows its window,
// paints it and ends.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Untitled - ZENTRAVOX"));
    window.setCentralWidget(new QLabel(QStringLiteral("ZENTRAVOX")));
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    window.repaint();
    return 0;
}
