/*
 * Answers a paint with the thumbnail in memory, while a coroutine checks the file in the
 * background, one at a time. The revision ties the steps together: an entry stamped with the
 * present one is not loaded again, and a load that ends under an older one is dropped. A different
 * picture emits `changed`, so that views paint and ask again.
 */
#include "widgets/covers/CoverImageCache.h"

#include "audiofiles/ID3Tag.h"

#include <QCoreApplication>

namespace brumelo {

namespace {

/// Enough for the largest thumbnail on a screen of double density.
constexpr int thumbnailEdge = 112;

QImage thumbnailOf(const Path &url)
{
    const QImage image = ID3Tag::readCoverImage(url, 2 * thumbnailEdge);
    if (image.isNull())
        return {};
    const int edge = std::min(image.width(), image.height());
    // Cuts out the middle: a picture of 224 by 150 loses 37 pixels on the left and on the right.
    return image.copy((image.width() - edge) / 2, (image.height() - edge) / 2, edge, edge)
        .scaled(thumbnailEdge, thumbnailEdge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

CoverImageCache &CoverImageCache::shared()
{
    static auto *cache = new CoverImageCache(QCoreApplication::instance());
    return *cache;
}

QImage CoverImageCache::image(const Path &url)
{
    if (!m_images.contains(url.native()))
        m_images.insert(url.native(), new CachedCoverImage);
    CachedCoverImage &entry = *m_images[url.native()];
    // Stamped before the load starts, so further paints do not queue the same file again.
    if (std::exchange(entry.revision, m_revision) != m_revision)
        refresh(url, entry).detach();
    return entry.image;
}

void CoverImageCache::revalidate()
{
    ++m_revision;
    emit changed();
}

CoverImageCache::CachedCoverImage CoverImageCache::loadImage(const Path &url, CachedCoverImage known)
try {
    const auto file = targetInfo(url);
    if (file == known.file && !known.image.isNull())
        return known;
    return {thumbnailOf(url), file, known.revision};
} catch (const FileError &) {
    return {.revision = known.revision};
}

Task<> CoverImageCache::refresh(Path url, CachedCoverImage known)
{
    const SerialQueue::Turn turn = co_await m_loads.enter();
    if (known.revision != m_revision)
        co_return;
    const CachedCoverImage loaded = co_await inBackground([url, known] { return loadImage(url, known); });
    if (loaded.revision != m_revision)
        co_return;
    m_images.insert(url.native(), new CachedCoverImage(loaded));
    // Copies of a QImage share their key, so a picture that was kept causes no repaint.
    if (loaded.image.cacheKey() != known.image.cacheKey())
        emit changed();
}

} // namespace brumelo
