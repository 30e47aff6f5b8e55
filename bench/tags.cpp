// Layer: audiofiles
// Changing the tag of a large file should cost little more than copying it, and hardly any memory.

#include "audiofiles/ID3Tag.h"
#include "audiofiles/Images.h"
#include "audiofiles/MP3MetadataSanitizer.h"
#include "bench/support/Bench.h"
#include "platform/host/Process.h"

namespace brumelo::bench {

namespace {

constexpr int runs = 3;

Path makeLargeTrack()
{
    const Path path = test::scratch("large.mp3");
    // One block is 1000 bytes repeated 1000 times, so 500 writes make 500 MB while only one
    // megabyte is held in memory.
    const QByteArray megabyte = QByteArray("\xFF\xFB\x90").leftJustified(1000, 'a').repeated(1000);
    File file = File::create(path);
    for (int count = 0; count < 500; ++count)
        file.write(megabyte);
    file.flush();
    return path;
}

} // namespace

void run()
{
    const Path track = makeLargeTrack();
    const Path copy = test::scratch("copy.mp3");
    QImage image(1200, 1200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QByteArray cover = encodeJPEG(image, 90);

    // Like a rewrite, each copy takes the place of an earlier one.
    const auto copyFlushed = [&] {
        // Without this option cp may share the blocks of the source on some file systems, and the
        // yardstick would shrink to almost nothing.
        runProcess("/bin/cp", {"--reflink=never", track, copy});
        // cp returns while data may still be only in memory, so the flush brings the disk's share
        // into the measured time.
        File::openForReading(copy).flush();
    };
    // Not timed: it creates the copy that the first timed run then replaces.
    copyFlushed();
    const double copySeconds = bestSecondsOf(runs, copyFlushed);
    report("flushed cp of 500 MB", copySeconds, "s");

    const auto measure = [&](const QString &name, const std::function<void()> &change,
                             const std::function<void()> &prepare = {}) {
        double seconds = 0;
        // The peak covers all runs and their preparation, whereas the seconds leave the
        // preparation out. If cp takes 2 s, a change may take 3 s.
        const double memory = extraMegabytesOf([&] { seconds = bestSecondsOf(runs, change, prepare); });
        expectAtMost(name, seconds / copySeconds, 1.5, "× cp");
        expectAtMost(name + ", extra memory", memory, 32, "MB");
    };
    const auto embed = [&] { ID3Tag::embedCover(cover, "image/jpeg", track); };
    measure("write a tag", [&] { ID3Tag::writeMetadata({.title = "Hörbuch"}, track); });
    measure("embed a cover", embed);
    // Embedding again before each run gives every strip a cover to remove; without it only the
    // first run would have that work.
    measure("strip the cover", [&] { MP3MetadataSanitizer::stripInPlace(track); }, embed);
}

} // namespace brumelo::bench
