#pragma once

// The splash picture shown while the program starts: "Splash.bmp" beside the program or in the
// installed data folder, else the built-in picture. Magenta (#FF00FF) is transparent.

#include <QSplashScreen>

#include <memory>

namespace zv {

class CSplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    // Null when no picture could be made.
    static std::unique_ptr<CSplashScreen> create();
    // The picture file used when present; empty when none is.
    static QString pictureFile();
    static QPixmap picture();

protected:
    explicit CSplashScreen(const QPixmap &pixmap);
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPoint m_dragOffset;
};

} // namespace zv
