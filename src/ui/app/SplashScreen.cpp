/*
 * Builds the start-up splash window from the first picture that loads. The order is a Splash.bmp
 * beside the program or in the installed share folder, then the built-in SVG resource, then a
 * drawn rectangle with the program's name. create() returns null only if the picture is still null
 * after that. The window stays on top without a frame. The mouse handlers let it be dragged by
 * storing the press offset and moving by it.
 */
#include "ui/app/SplashScreen.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

CSplashScreen::CSplashScreen(const QPixmap &pixmap)
    : QSplashScreen(pixmap, Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setAccessibleName(QStringLiteral("ZENTRAVOX"));
}

QString CSplashScreen::pictureFile()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QStringList candidates { appDir + QStringLiteral("/Splash.bmp"),
        appDir + QStringLiteral("/../share/zentravox/Splash.bmp") };
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        // A directory named Splash.bmp is skipped, so the next candidate is tried.
        if (info.exists() && !info.isDir())
            return info.absoluteFilePath();
    }
    return {};
}

QPixmap CSplashScreen::picture()
{
    QPixmap pixmap;
    const QString file = pictureFile();
    if (!file.isEmpty())
        pixmap.load(file);
    // A file that exists but cannot be decoded also falls through to the resource.
    if (pixmap.isNull())
        pixmap.load(QStringLiteral(":/zentravox/images/splash.svg"));
    if (pixmap.isNull()) {
        // Without the image plug-ins: a plain picture of the program's name.
        pixmap = QPixmap(480, 280);
        pixmap.fill(QColor(0x1d, 0x4f, 0x91));
        QPainter painter(&pixmap);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPointSize(28);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("ZENTRAVOX"));
    }
    // Applied to every picture, the drawn one included, which has no magenta and so stays fully
    // opaque.
    pixmap.setMask(pixmap.createMaskFromColor(QColor(0xFF, 0x00, 0xFF), Qt::MaskInColor));
    return pixmap;
}

std::unique_ptr<CSplashScreen> CSplashScreen::create()
{
    const QPixmap pixmap = picture();
    if (pixmap.isNull())
        return {};
    return std::unique_ptr<CSplashScreen>(new CSplashScreen(pixmap));
}

void CSplashScreen::mousePressEvent(QMouseEvent *event)
{
    // Dragging anywhere moves the splash; a click does not close it.
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CSplashScreen::mouseMoveEvent(QMouseEvent *event)
{
    // Only a left-button drag moves the window; subtracting the stored offset keeps the grabbed
    // point under the cursor, e.g. a press 30,20 inside the frame stays 30,20 inside it.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragOffset);
}

} // namespace zv
