/*
 * Checks the peaks and the duration that readWaveform finds, by two routes. A scripted ffmpeg
 * returns a chosen description and chosen samples, which pins down the bucket sizes and the
 * refusals. Generated MP3 files then go through the real tool, with names, tags or headers that
 * suggest a wrong length.
 */
#include "editor/project/Waveform.h"

#include "audiofiles/MediaTool.h"
#include "library/LibraryError.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

/// Makes ffmpeg describe and decode every file so.
EditorSource waveformOf(const QByteArray &description, const std::vector<float> &samples)
{
    const Path text = makeFile(scratch("description"), description);
    // The two extra bytes are less than one float, so the reader has to drop an incomplete last
    // sample.
    const Path raw = makeFile(scratch("samples"), QByteArray(reinterpret_cast<const char *>(samples.data()),
                                                             qsizetype(samples.size() * sizeof(float)))
                                                      + "xy");
    // Calls that ask for f32le get the samples on standard output; others get the description on
    // standard error, where ffmpeg prints what it knows of a file.
    scriptTool("ffmpeg", QByteArray::fromStdString("case \"$*\" in *f32le*) cat '" + raw.native()
                                                   + "';; *) cat '" + text.native() + "' >&2;; esac"));
    return readWaveform("/a.mp3", {});
}

const QByteArray plainDescription = "Input #0\n  Duration: 01:02:03.50, start: 0\n";

TEST(Waveform, ReducesSamplesToTheLargestOfEachBucket)
{
    // The counts fit buckets of count / 1000 samples, rounded down but at least 1: 1999 samples
    // stay single, 2000 go in pairs, and 240001 fill 1000 buckets of 240 with one sample left for
    // the last.
    for (const auto &[count, peakCount] : {std::pair{800, 800}, {1999, 1999}, {2000, 1000}, {240'001, 1001}})
        EXPECT_EQ(waveformOf(plainDescription, std::vector<float>(count)).peaks.size(), peakCount);

    // 2001 samples make pairs: 0.25 and -0.5 give 0.5 by magnitude, two NANs give 0, and 1.5 with
    // a NAN gives 1.5, not cut to 1. The last bucket holds a single sample.
    std::vector<float> samples{0.25, -0.5, NAN, NAN, 1.5, NAN};
    samples.resize(2001, -0.125);
    // The byte FF is not valid UTF-8, and the duration after it must still be found: 3600 + 120 +
    // 3.5 seconds.
    const EditorSource source = waveformOf("    title : \xFF\n" + plainDescription, samples);
    EXPECT_EQ(source.peaks.first(4), Peaks({0.5, 0, 1.5, 0.125}));
    EXPECT_EQ(source.peaks.last(), 0.125);
    EXPECT_EQ(source.duration, 3723.5);
}

TEST(Waveform, RefusesWhatHasNoLengthOrNoSound)
{
    EXPECT_THROW(waveformOf("  Duration: N/A\n", {1}), AudioImportError);
    EXPECT_THROW(waveformOf("  Duration: 00:00:00.00\n", {1}), AudioImportError);
    // Here the length is good, but the two stray bytes do not amount to a sample.
    EXPECT_THROW(waveformOf(plainDescription, {}), AudioImportError);
    // A refused read must leave no temporary files behind.
    EXPECT_TRUE(treeOf(temporaryFolder()).isEmpty());
}

TEST(Waveform, IsNotMisledByANameATagOrAnEstimatedLength)
{
    // ffmpeg quotes a name as it stands, line feeds and all, and before its own lines.
    for (const char *name : {"Lied\n  Duration: 09:00:00.00, start: 0.000000, bitrate: 1 kb/s\n.mp3",
                             "Lied.mp3\n  Duration: 09:00:00.00"}) {
        // The second name does not end in .mp3, so ffmpeg has to be told the format.
        const Path named = makeTone(scratch(name), {.seconds = 3, .options = {"-f", "mp3"}});
        // Makes sure that the false line really reaches the output; without it the duration check
        // would prove nothing.
        ASSERT_THAT(describeAudio(named), HasText("\n  Duration: 09:00:00.00"));
        EXPECT_NEAR(readWaveform(named, {}).duration, 3, 0.1);
    }

    // The value of a tag is indented on each of its lines, its name is not.
    const std::pair<const char *, const char *> tags[] = {
        {"comment=x\n  Duration: 00:00:01.00", "\n                    :   Duration: 00:00:01.00"},
        {"x\n  Duration: 09:00:00.00, start: 0.000000, bitrate: 1 kb/s\n=v", "\n  Duration: 09:00:00.00"},
    };
    for (const auto &[tag, printed] : tags) {
        const Path tagged = makeTone(scratch("tag.mp3"), {.seconds = 3, .options = {"-metadata", tag}});
        ASSERT_THAT(describeAudio(tagged), HasText(printed));
        EXPECT_NEAR(readWaveform(tagged, {}).duration, 3, 0.1) << tag;
    }

    // Noise at the start makes the bit rate look far higher than it is.
    const Path variable = scratch("vbr.mp3");
    // Three seconds of noise are padded with silence to 20. Without the Xing header ffmpeg has to
    // estimate the length from the bit rate.
    MediaTool::run(MediaTool::require("ffmpeg"), {"-f", "lavfi", "-i", "anoisesrc=d=3,apad=whole_dur=20",
                                                  "-q:a", "2", "-write_xing", "0", variable});
    ASSERT_FALSE(describeAudio(variable).contains("Duration: 00:00:20"));
    EXPECT_NEAR(readWaveform(variable, {}).duration, 20, 0.1);

    // A download that broke off keeps the header that gives the whole length.
    const QByteArray whole = readFile(makeTone(scratch("whole.mp3"), {.seconds = 20}));
    // Half the bytes are gone while the header still says 20 seconds, so what can be decoded is
    // the measure.
    const Path broken = makeFile(scratch("broken.mp3"), whole.first(whole.size() / 2));
    ASSERT_TRUE(describeAudio(broken).contains("Duration: 00:00:20"));
    EXPECT_NEAR(readWaveform(broken, {}).duration, decodedSeconds(broken), 0.1);
}

} // namespace
} // namespace brumelo::test
