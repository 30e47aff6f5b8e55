/*
 * Measures tones that ffmpeg encodes and hand-made files, and expects no duration where there is
 * no audio to measure.
 */
#include "audiofiles/MP3Duration.h"

#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

TEST(MP3Duration, IsReadFromEveryKindOfEncoding)
{
    // Constant and variable bit rates at several sample rates; with write_xing 0 no header states
    // the number of frames.
    const Arguments encodings[] = {
        {"-b:a", "192k"},
        {"-q:a", "4"},
        {"-q:a", "4", "-ar", "22050", "-ac", "1"},
        {"-b:a", "128k", "-write_xing", "0"},
        {"-b:a", "16k", "-ar", "8000", "-write_xing", "0"},
    };
    for (int index = 0; const Arguments &options : encodings) {
        const Path file =
            makeTone(scratch(std::to_string(++index) + ".mp3"), {.seconds = 7, .options = options});
        EXPECT_NEAR(readMP3Duration(file).value_or(-1), 7, 0.25) << file;
    }
}

TEST(MP3Duration, CountsOnlyAudio)
{
    const auto plain = readMP3Duration(makeFile(scratch("plain.mp3"), silentAudio()));
    ASSERT_TRUE(plain);
    // The picture consists of 0xFF bytes, which look like the start of audio frames unless the
    // whole tag is skipped.
    EXPECT_EQ(readMP3Duration(makeTaggedMP3(scratch("cover.mp3"), {}, QByteArray(200'000, '\xff'))), plain);
    EXPECT_FALSE(readMP3Duration(makeFile(scratch("text.mp3"), "\xff\xfb\x90 kein Audio")));
    // Fourteen bytes are the ten-byte tag header and four more, so the announced tag runs past the
    // end.
    EXPECT_FALSE(readMP3Duration(makeFile(scratch("cut.mp3"), taggedMP3({.title = "Lied"}).left(14))));
    EXPECT_FALSE(readMP3Duration(scratch("missing.mp3")));
}

} // namespace
} // namespace brumelo::test
