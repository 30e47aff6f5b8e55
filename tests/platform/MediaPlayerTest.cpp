/*
 * Plays real files through the player and watches its signals and position. Loading and playing go
 * on in the background, so the tests wait with waitUntil for a signal count or a position before
 * they check the state. The signal spies are created before the load they observe, so that no
 * early signal is missed.
 */
#include "platform/playback/MediaPlayer.h"

#include "platform/host/Locations.h"
#include "platform/host/Process.h"
#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"

#include <QSignalSpy>

namespace brumelo::test {
namespace {

// Has ffmpeg write silence of the given length. The option -y lets it overwrite the empty file
// that makeFile has just put there.
Path makeSilence(const Path &name, const QString &seconds)
{
    const Path file = makeFile(scratch(name));
    runProcess(resourcesFolder() / "ffmpeg", {"-y", "-f", "lavfi", "-i", "anullsrc", "-t", seconds, file});
    return file;
}

TEST(MediaPlayer, PlaysFromASeekMadeWhileLoadingAndAgainAfterTheEnd)
{
    const auto player = makeMediaPlayer();
    const QSignalSpy ended(player.get(), &MediaPlayer::ended);
    // In a URL, the percent sign, "#" and "?" have a meaning of their own; the name must still
    // reach the player as a path.
    player->load(makeSilence("Bär 100% #1?.mp3", "200"));
    // Leaves half a second of the 200, and has to be remembered until the file is loaded.
    player->seek(199.5);
    player->play();

    ASSERT_TRUE(waitUntil([&] { return ended.count() == 1; }));
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NEAR(player->position(), 200, 0.2);

    player->seek(100);
    EXPECT_NEAR(player->position(), 100, 0.1);
    player->play();
    ASSERT_TRUE(waitUntil([&] { return player->position() > 100.2; }));
    player->seek(10);
    // The tolerance is wide because playback goes on while the position is read.
    EXPECT_NEAR(player->position(), 10, 5);
    EXPECT_EQ(ended.count(), 1);
}

TEST(MediaPlayer, ReportsFailuresOnlyForTheFileLoadedLast)
{
    const auto player = makeMediaPlayer();
    const QSignalSpy failed(player.get(), &MediaPlayer::failed);
    for (const Path &file : {scratch("fehlt.mp3"), makeFile(scratch("text.mp3"), "kein Ton")}) {
        const auto before = failed.count();
        player->load(file);
        player->play();
        ASSERT_TRUE(waitUntil([&] { return failed.count() > before; }));
        EXPECT_TRUE(player->hasFailed());
        EXPECT_FALSE(player->isPlaying());
    }
    EXPECT_THAT(failed[0][0].toString(), HasText("existiert nicht"));
    EXPECT_EQ(
        failed[1][0].toString(),
        "Die Datei konnte nicht abgespielt werden. Sie ist vielleicht beschädigt oder keine Audiodatei.");

    const QSignalSpy ready(player.get(), &MediaPlayer::ready);
    const Path good = makeSilence("gut.mp3", "1");
    player->load(scratch("fehlt.mp3"));
    // The second load follows at once. A failure of the first file must no longer be reported, so
    // the count stays at the 2 from the loop.
    player->load(good);
    ASSERT_TRUE(waitUntil([&] { return ready.count() == 1; }));
    EXPECT_EQ(failed.count(), 2);
}

TEST(MediaPlayer, PlaysAFileWithoutALengthHeader)
{
    const auto player = makeMediaPlayer();
    const QSignalSpy ended(player.get(), &MediaPlayer::ended);
    // The same 417-byte block 8000 times, 3,336,000 bytes in all, with nothing that states the
    // total length.
    player->load(
        makeFile(scratch("alt.mp3"), QByteArray("\xFF\xFB\x90").leftJustified(417, '\0').repeated(8000)));
    player->play();

    ASSERT_TRUE(waitUntil([&] { return player->position() > 0.5; }));
    EXPECT_EQ(ended.count(), 0);
}

} // namespace
} // namespace brumelo::test
