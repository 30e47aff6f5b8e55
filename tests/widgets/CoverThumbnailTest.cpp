/*
 * Checks that a thumbnail shows the cover of the file now behind its path, by painting it and
 * reading the colour of one pixel. Files are replaced, removed or swapped for another path while
 * loads may still be running, and revalidating the shared cache makes it notice changes on disk.
 */
#include "widgets/covers/CoverThumbnail.h"

#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/platform/Sandbox.h"
#include "support/widgets/Driving.h"
#include "widgets/covers/CoverImageCache.h"

namespace brumelo::test {
namespace {

QColor shownColor(CoverThumbnail &thumbnail)
{
    // Painting starts the load, so the first grab may still show the old state. Only the second,
    // after settling, is read.
    thumbnail.grab();
    settle();
    return thumbnail.grab().toImage().pixelColor(6, 26);
}

TEST(CoverThumbnail, FollowsTheFileBehindItsPath)
{
    const Path first = makeTaggedMP3(scratch("001.mp3"), {}, coverImage(Qt::red, {900, 600}, "PNG"));
    const Path second = makeTaggedMP3(scratch("002.mp3"), {}, coverImage(Qt::blue, {64, 64}, "PNG"));
    CoverImageCache &cache = CoverImageCache::shared();
    CoverThumbnail thumbnail(52);
    const QColor placeholder = shownColor(thumbnail);

    thumbnail.setUrl(first);
    EXPECT_EQ(shownColor(thumbnail), Qt::red);
    // The key identifies the image data, so an equal key later proves that the same decoded image
    // was kept.
    const qint64 decoded = cache.image(first).cacheKey();
    cache.revalidate();
    EXPECT_EQ(shownColor(thumbnail), Qt::red);
    EXPECT_EQ(cache.image(first).cacheKey(), decoded) << "an unchanged file is not decoded again";

    // A load is under way when the file is replaced.
    cache.revalidate();
    thumbnail.grab();
    replaceItem(second, first);
    cache.revalidate();
    EXPECT_EQ(shownColor(thumbnail), Qt::blue);

    removeItem(first);
    cache.revalidate();
    EXPECT_EQ(shownColor(thumbnail), placeholder);
}

TEST(CoverThumbnail, NeverShowsTheCoverOfAFormerPath)
{
    CoverThumbnail thumbnail(52);
    // This large picture takes longer to decode than the 8 by 8 one, so its result can arrive last
    // and must then be ignored.
    thumbnail.setUrl(makeFile(scratch("slow.png"), coverImage(Qt::red, {2000, 2000}, "PNG")));
    thumbnail.grab();
    thumbnail.setUrl(makeFile(scratch("fast.png"), coverImage(Qt::green, {8, 8}, "PNG")));
    EXPECT_EQ(shownColor(thumbnail), Qt::green);
}

} // namespace
} // namespace brumelo::test
