/*
 * Fills an image in memory and encodes it through a buffer into the returned bytes.
 */
#include "support/Images.h"

#include <QBuffer>
#include <QImage>

QByteArray pngBytes(QSize size, QColor colour)
{
    // This format keeps a translucent colour's alpha.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pngBytes(int side, QColor colour)
{
    return pngBytes(QSize(side, side), colour);
}
