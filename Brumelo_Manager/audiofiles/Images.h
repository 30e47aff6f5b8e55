#pragma once

#include "platform/files/File.h"

#include <QImage>

#include <optional>

namespace brumelo {

/// The image turned upright and, if it is larger, scaled down to `maximumEdge` pixels on its longer
/// side. A null image when the content is none.
QImage decodeImage(const QByteArray &bytes, std::optional<int> maximumEdge = {});
QImage decodeImage(const File &file, std::optional<int> maximumEdge = {});

/// Transparent parts become white. `quality` runs from 0 to 100. Empty when encoding fails.
QByteArray encodeJPEG(const QImage &image, int quality);

} // namespace brumelo
