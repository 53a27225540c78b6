/*
 * Holds one pixmap and paints it into the widget's rectangle, either shrunk by FitRect or placed
 * at natural size by AlignedRect, as the public fields m_bFit and the alignment values choose.
 * Both helpers are static, so the geometry can be computed without a widget.
 */
#include "ui/widgets/PictureCtrl.h"

#include <QPainter>

namespace zv {

CPictureCtrl::CPictureCtrl(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumSize(32, 32);
}

bool CPictureCtrl::setPicture(const QPixmap &pixmap)
{
    m_picture = pixmap;
    update();
    // A file or resource that fails to load leaves a null pixmap, so the control is blank and the
    // result is false.
    return !m_picture.isNull();
}

bool CPictureCtrl::LoadPictureFile(const QString &path)
{
    m_picture = QPixmap();
    return setPicture(QPixmap(path));
}

bool CPictureCtrl::LoadPictureResource(const QString &resourcePath)
{
    m_picture = QPixmap();
    return setPicture(QPixmap(resourcePath));
}

void CPictureCtrl::clearPicture()
{
    setPicture(QPixmap());
}

QRect CPictureCtrl::FitRect(const QSize &picture, const QRect &client)
{
    if (picture.isEmpty() || client.isEmpty())
        return {};
    // The rectangle common to the picture's size and the client area: never enlarged.
    const QRect common(client.topLeft(),
        QSize(std::min(picture.width(), client.width()),
            std::min(picture.height(), client.height())));
    // 64-bit products keep the cross-multiplied sizes from overflowing int.
    const qint64 pw = picture.width();
    const qint64 ph = picture.height();
    int width = 0;
    int height = 0;
    // Compare width/height ratios without division: common.w / common.h <= pw / ph.
    if (qint64(common.width()) * ph <= pw * qint64(common.height())) {
        width = common.width();
        height = int(qint64(width) * ph / pw);
    } else {
        height = common.height();
        width = int(qint64(height) * pw / ph);
    }
    const int x = common.left() + (common.width() - width) / 2;
    const int y = common.top() + (common.height() - height) / 2;
    return QRect(x, y, width, height);
}

QRect CPictureCtrl::AlignedRect(
    const QSize &picture, const QRect &client, int horzAlign, int vertAlign)
{
    int x = client.left();
    int y = client.top();
    // A picture wider than the client keeps the left edge and is clipped; in a 300-wide client a
    // 100-wide picture starts at 100 when centred and at 200 when right-aligned.
    if (picture.width() < client.width()) {
        if (horzAlign == 0)
            x += (client.width() - picture.width()) / 2;
        else if (horzAlign == 2)
            x += client.width() - picture.width();
    }
    if (picture.height() < client.height()) {
        if (vertAlign == 0)
            y += (client.height() - picture.height()) / 2;
        else if (vertAlign == 2)
            y += client.height() - picture.height();
    }
    return QRect(QPoint(x, y), picture);
}

QRect CPictureCtrl::drawnRect() const
{
    if (m_picture.isNull())
        return {};
    return m_bFit ? FitRect(m_picture.size(), rect())
                  : AlignedRect(m_picture.size(), rect(), m_nHorzAlign, m_nVertAlign);
}

void CPictureCtrl::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect target = drawnRect();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}

} // namespace zv
