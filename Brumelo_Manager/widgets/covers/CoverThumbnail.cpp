/*
 * Paints a cover with rounded corners, or a note on a tinted ground while the cache has no
 * picture. The widget holds only the path. Each paint asks the shared cache, which may start a
 * load, and the cache's `changed` signal brings the next paint.
 */
#include "widgets/covers/CoverThumbnail.h"

#include "base/Assign.h"
#include "widgets/covers/CoverImageCache.h"
#include "widgets/look/Icons.h"

#include <QPainter>

namespace brumelo {

void paintCover(QPainter &painter, const QRect &rect, const std::optional<Path> &url)
{
    constexpr int radius = 7;
    const QImage image = url ? CoverImageCache::shared().image(*url) : QImage();
    if (image.isNull()) {
        // A cover 56 wide gets an inset of 16 on each side, which leaves 24 for the note.
        const int inset = rect.width() * 2 / 7;
        paintRounded(painter, rect, radius, color(Tone::primary, 0.08));
        paintSymbol(painter, rect.adjusted(inset, inset, -inset, -inset), "music.note",
                    color(Tone::tertiary));
        return;
    }

    // A brush, unlike a clip, gives smooth corners.
    const double density = painter.device()->devicePixelRatioF();
    // Scaled to device pixels and shrunk again by the transform: 56 at density 2 becomes 112
    // pixels drawn at half size. The translation starts the picture at the rectangle's corner, not
    // at the painter's origin.
    QBrush picture(image.scaled(rect.size() * density, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture.setTransform(QTransform::fromTranslate(rect.x(), rect.y()).scale(1 / density, 1 / density));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(picture);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
    paintRounded(painter, rect, radius, Qt::transparent, color(Tone::primary, 0.1));
}

CoverThumbnail::CoverThumbnail(int size)
{
    setFixedSize(size, size);
    setAccessibleName("Cover");
    connect(&CoverImageCache::shared(), &CoverImageCache::changed, this, [this] { update(); });
}

void CoverThumbnail::setUrl(std::optional<Path> url)
{
    if (assign(m_url, std::move(url)))
        update();
}

void CoverThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCover(painter, rect(), m_url);
}

} // namespace brumelo
