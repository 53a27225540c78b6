#pragma once

// A picture shown in a control: fitted (shrunk to the control keeping its proportions, never
// enlarged, centred) or at natural size with an alignment.

#include <QPixmap>
#include <QRect>
#include <QWidget>

namespace zv {

class CPictureCtrl : public QWidget
{
    Q_OBJECT
public:
    // Alignments when not fitting: 0 centre, 2 right or bottom, other values left or top.
    explicit CPictureCtrl(QWidget *parent = nullptr);

    bool LoadPictureFile(const QString &path);
    bool LoadPictureResource(const QString &resourcePath);
    void clearPicture();
    bool hasPicture() const { return !m_picture.isNull(); }
    QSize pictureSize() const { return m_picture.size(); }
    const QPixmap &pixmap() const { return m_picture; }
    // Where the picture is drawn now.
    QRect drawnRect() const;

    bool m_bFit = true;
    int m_nHorzAlign = 0;
    int m_nVertAlign = 0;

    // Where the picture is drawn in a client area.
    static QRect FitRect(const QSize &picture, const QRect &client);
    static QRect AlignedRect(
        const QSize &picture, const QRect &client, int horzAlign, int vertAlign);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool setPicture(const QPixmap &pixmap);

private:
    QPixmap m_picture;
};

} // namespace zv
