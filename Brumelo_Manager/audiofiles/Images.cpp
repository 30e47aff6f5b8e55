/*
 * Decodes images from memory or from an open file, upright and scaled down on request, and encodes
 * them as JPEG. Both `decodeImage` overloads end in `decode`.
 */
#include "audiofiles/Images.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

namespace brumelo {

namespace {

QImage decode(QIODevice &device, std::optional<int> maximumEdge)
{
    QImageReader reader(&device);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // A size that the reader cannot tell is negative and so skips the scaling. The floor of one
    // pixel saves extreme shapes: 5000x1 at 1200 would round to 1200x0.
    if (maximumEdge && std::max(size.width(), size.height()) > *maximumEdge)
        reader.setScaledSize(size.scaled(*maximumEdge, *maximumEdge, Qt::KeepAspectRatio).expandedTo({1, 1}));
    return reader.read();
}

QImage onWhite(const QImage &image)
{
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(opaque.rect(), image);
    return opaque;
}

} // namespace

QImage decodeImage(const QByteArray &bytes, std::optional<int> maximumEdge)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return decode(buffer, maximumEdge);
}

QImage decodeImage(const File &file, std::optional<int> maximumEdge)
{
    QFile device;
    // A `QFile` opened on a descriptor does not close it, so `file` keeps its ownership.
    return device.open(file.descriptor(), QIODevice::ReadOnly) ? decode(device, maximumEdge) : QImage();
}

QByteArray encodeJPEG(const QImage &image, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QImage opaque = image.hasAlphaChannel() ? onWhite(image) : image;
    return opaque.save(&buffer, "JPEG", quality) ? buffer.data() : QByteArray();
}

} // namespace brumelo
