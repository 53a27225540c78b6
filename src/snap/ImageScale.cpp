/*
 * Resizes one image file into another, refusing sizes beyond the side and pixel limits before
 * anything is decoded. ScaleImage checks the requested size, then the source's header size, then
 * reads the image, stretches it without keeping its aspect ratio, and writes it. Each failure
 * returns a result carrying only a status and a message.
 */
#include "ImageScale.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace zv::snap {

namespace {

SnapResult Failed(const QString &status, const QString &message)
{
    SnapResult result;
    result.status = status;
    result.message = message;
    return result;
}

// The product is taken in qint64 so it cannot overflow; 8192 x 8192 is 67108864 pixels, exactly
// the limit, and passes.
bool SizeAllowed(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide
        && width * height <= kMaxImagePixels;
}

} // namespace

SnapResult ScaleImage(const QString &source, const QString &target, int width, int height)
{
    if (!SizeAllowed(width, height)) {
        return Failed(QStringLiteral("bad-size"),
            QStringLiteral("size %1 x %2 is out of range").arg(width).arg(height));
    }
    QImageReader reader(source);
    const QSize sourceSize = reader.size();
    // The header size is checked before decoding; a reader that cannot tell the size gives an
    // invalid one, and the read goes ahead.
    if (sourceSize.isValid() && !SizeAllowed(sourceSize.width(), sourceSize.height())) {
        return Failed(
            QStringLiteral("read-failed"), QStringLiteral("%1 is too large to read").arg(source));
    }
    QImage image;
    if (!reader.read(&image)) {
        return Failed(QStringLiteral("read-failed"),
            QStringLiteral("cannot read %1: %2").arg(source, reader.errorString()));
    }
    if (image.size() != QSize(width, height))
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QImageWriter writer(target);
    if (QFileInfo(target).suffix().isEmpty())
        writer.setFormat(QByteArrayLiteral("png"));
    if (!writer.write(image)) {
        return Failed(QStringLiteral("write-failed"),
            QStringLiteral("cannot write %1: %2").arg(target, writer.errorString()));
    }
    SnapResult result;
    result.width = image.width();
    result.height = image.height();
    return result;
}

} // namespace zv::snap
