#pragma once

#include "base/Path.h"

#include <QWidget>

#include <optional>

namespace brumelo {

/// Paints the cover of an image or audio file, or a note while there is none. The caller paints again
/// on `CoverImageCache::changed`.
void paintCover(QPainter &painter, const QRect &rect, const std::optional<Path> &url);

class CoverThumbnail : public QWidget
{
    Q_OBJECT

public:
    explicit CoverThumbnail(int size);

    void setUrl(std::optional<Path> url);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<Path> m_url;
};

} // namespace brumelo
