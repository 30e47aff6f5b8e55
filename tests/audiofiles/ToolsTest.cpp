/*
 * These tests hold the messages, argument lists and verdicts that users and callers meet when
 * external audio tools are found, run and read. Shell scripts stand in for yt-dlp and deno where
 * exact output or an exit code matters, while the file checks run on tones that are really encoded
 * and decoded. Verdicts are tested twice: on whole files through checkFile, and on bare text
 * through classify, where the order of the rules can be pinned without an encoder. Messages are
 * compared in German as the user reads them, so rewording one means changing it here too.
 */
#include "audiofiles/AudioCheck.h"
#include "audiofiles/AudioQuality.h"
#include "audiofiles/MediaTool.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

using enum AudioHealth;

// Each call replaces the script of the call before, so a returned path must be run before the next
// one is made.
Path scripted(const QByteArray &script)
{
    scriptTool("yt-dlp", script);
    return MediaTool::require("yt-dlp");
}

TEST(Tools, AreFoundOnlyWhenExecutable)
{
    // A plain file without the executable bit counts as missing, both for the optional arguments
    // and for the error.
    makeFile(resourcesFolder() / "deno");
    EXPECT_TRUE(MediaTool::ytDlpJavaScriptRuntimeArguments().empty());
    EXPECT_THAT(errorOf([] { MediaTool::require("deno"); }), HasText("Deno fehlt. Lege Deno als"));

    scriptTool("deno", "");
    EXPECT_EQ(MediaTool::ytDlpJavaScriptRuntimeArguments(),
              (Arguments{"--js-runtimes", QString("deno:" + toText(resourcesFolder() / "deno"))}));
}

TEST(Tools, ThatAreMissingAreNamedWithWhereWeLookAndWhatToDoHere)
{
    const QString resources = toText(resourcesFolder());
    const std::pair<const char *, QString> cases[] = {
        {"ffmpeg", "FFmpeg fehlt unter „" + resources
                       + "/ffmpeg“. Lege dort eine Verknüpfung auf „/usr/bin/ffmpeg“ an."},
        {"fpcalc", "Chromaprint fpcalc fehlt unter „" + resources
                       + "/fpcalc“. Lege dort eine Verknüpfung auf „/usr/bin/fpcalc“ an."},
        {"yt-dlp", "yt-dlp fehlt. Lege yt-dlp 2025.11.12 oder neuer als ausführbare Datei „" + resources
                       + "/yt-dlp“ ab; das Debian-Paket ist dafür zu alt."},
        {"deno", "Deno fehlt. Lege Deno als ausführbare Datei „" + resources + "/deno“ ab."}};
    for (const auto &[tool, text] : cases) {
        // The sandbox may already hold a tool, so each is removed first. This also clears the way
        // for the ffmpeg link below, which create_symlink would refuse to put over an existing
        // entry.
        removeQuietly(resourcesFolder() / tool);
        EXPECT_EQ(errorOf([tool] { MediaTool::require(tool); }), text);
    }

    // A link that leads nowhere while the package is installed, as it is here, is mended by replacing it
    // with one to the package's tool, not by installing the package again.
    std::filesystem::create_symlink(scratch("bin/ffmpeg"), resourcesFolder() / "ffmpeg");
    EXPECT_EQ(errorOf([] { MediaTool::require("ffmpeg"); }),
              "FFmpeg fehlt unter „" + toText(scratch("bin/ffmpeg")) + "“. Ersetze „" + resources
                  + "/ffmpeg“ durch eine Verknüpfung auf „/usr/bin/ffmpeg“.");
}

TEST(Tools, ReportOutputAndFailuresAndLeaveNoFiles)
{
    const auto failureOf = [](const QByteArray &script) {
        return errorOf([&] { MediaTool::run(scripted(script), {}); });
    };

    // The argument arrives as one word with its dollar sign unexpanded, so no shell comes between,
    // and the note on standard error stays out of the result.
    EXPECT_EQ(MediaTool::run(scripted("printf %s \"$1\"; echo note >&2"), {"a $b"}), "a $b");
    // With both options set, a failed run returns text instead of throwing: output, trimmed error
    // output and a status line, each on its own line although "out" ended without a line feed.
    EXPECT_EQ(MediaTool::run(scripted("printf out; echo ' err ' >&2; exit 69"), {},
                             {.allowFailure = true, .includeErrorOutput = true}),
              "out\nerr\nFFMPEG_EXIT_STATUS=69");
    EXPECT_EQ(failureOf("exit 1"), "yt-dlp ist fehlgeschlagen: Prozesscode 1");
    // Octal 344 is the single byte E4, which is not valid UTF-8 here, so it becomes a replacement
    // character and the rest of the message survives.
    EXPECT_EQ(failureOf("printf 'B\\344r' >&2; exit 1"), "yt-dlp ist fehlgeschlagen: B\uFFFDr");
    // The script prints a 1 and then 5000 zeros. The message keeps just the last 1800 characters,
    // so the leading 1 is gone.
    EXPECT_EQ(failureOf("printf 1%05000d 0 >&2; exit 1"), "yt-dlp ist fehlgeschlagen: " + QString(1800, '0'));
    EXPECT_THROW(MediaTool::run(scratch("missing"), {}), MediaToolError);
    EXPECT_EQ(treeOf(temporaryFolder()), QStringList());
}

TEST(Tools, TurnProgressLinesIntoFractions)
{
    std::vector<double> fractions;
    // The script exits with 1 unless the progress options were put right before the last argument,
    // the output file.
    const Path tool = scripted(R"(test "$*" = '-i in -progress pipe:1 -nostats out' || exit 1
        printf 'out_time_us=%s\n' -5000 N/A 500000 9000000; printf 'progress=continue\nprogress=end')");
    MediaTool::runWithProgress(tool, {"-i", "in", "out"}, 2,
                               [&](double value) { fractions.push_back(value); });
    // Against a duration of 2 seconds, -5000 µs is raised to 0, N/A reports nothing, 500000 µs
    // gives 0.5 / 2 = 0.25 and 9000000 µs is held at 1. The second 1 marks the end of the run.
    EXPECT_EQ(fractions, (std::vector<double>{0, 0.25, 1, 1}));
}

TEST(AudioQuality, AppliesDefaultsAndBounds)
{
    const auto lastArgument = [] { return encoderArguments(currentEncoderSettings()).back().bytes; };
    EXPECT_EQ(encoderArguments(currentEncoderSettings()),
              (Arguments{"-codec:a", "libmp3lame", "-b:a", "192k"}));

    // A preset counts only when spelled exactly: without its dot it falls back to 192k, and with
    // it the mode and number are ignored. Lower-case "vbr" is handled as a constant rate, so -10
    // is raised to 96k. A constant rate of 0 means the default 192k, whereas 0 is a real VBR
    // quality.
    const std::tuple<QString, QString, int, std::string> cases[] = {
        {"Hoch · 256 kb/s", "VBR", 100, "256k"},   {"Hoch 256 kb/s", "CBR", 100, "192k"},
        {"Benutzerdefiniert", "vbr", -10, "96k"},  {"Benutzerdefiniert", "CBR", 0, "192k"},
        {"Benutzerdefiniert", "CBR", 500, "320k"}, {"Benutzerdefiniert", "VBR", 12, "9"},
        {"Benutzerdefiniert", "VBR", 0, "0"},
    };
    for (const auto &[preset, mode, number, expected] : cases) {
        audioSettings::qualityPreset.set(preset);
        audioSettings::bitrateMode.set(mode);
        // Both numbers get the same value, so the mode alone decides which one is used and how it
        // is bounded.
        audioSettings::customBitrateKbps.set(number);
        audioSettings::vbrQuality.set(number);
        EXPECT_EQ(lastArgument(), expected);
    }
}

TEST(AudioCheck, JudgesRealFiles)
{
    // The first file is healthy although its name and title hold words that would condemn it if
    // they were taken for ffmpeg's own findings. The last name holds a byte that is not valid
    // UTF-8, which a Linux file name may.
    const std::tuple<Path, AudioHealth, QString> cases[] = {
        {makeTone(scratch("Dolby 5.1 corrupt.mp3"),
                  {.options = {"-metadata", "title=Audio: aac, 6 channels"}}),
         healthy, "ohne technischen Dekodierfehler"},
        {makeTone(scratch("wave.mp3"), {.options = {"-f", "wav"}}), suspicious, "anderen Audiocodec"},
        {makeSuspiciousMP3(scratch("odd.mp3")), suspicious, "ungewöhnliche Stream-Parameter"},
        {makeDamagedMP3(scratch("broken.mp3")), damaged, "FFMPEG_EXIT_STATUS="},
        {makeFile(scratch("B\xE4r.mp3"), "text"), damaged, "FFMPEG_EXIT_STATUS="},
    };
    for (const auto &[file, health, detail] : cases) {
        const auto result = AudioCheckResult::checkFile(file);
        EXPECT_EQ(result.health, health) << file;
        EXPECT_THAT(result.detail, HasText(detail));
    }
}

TEST(AudioCheck, IsNotMisledByANameOrATag)
{
    // ffmpeg quotes a name and a tag's name as they stand, line feeds and all, before the streams.
    const QString fake = "\n  Stream #0:0: Audio: mp3, 44100 Hz, stereo, fltp";
    const QString fakeOfNewIndex = "\n  Stream #0:1: Audio: mp3, 44100 Hz, stereo, fltp";
    const Tone aac = {.options = {"-c:a", "aac", "-f", "mp4"}};
    // The real stream is FLAC at 96000 Hz, so a forged line that was believed would hide both a
    // wrong codec and an odd rate.
    const auto highRate = [](const QString &tag = "title=Lied") {
        return Tone{.options = {"-metadata", tag, "-ar", "96000", "-f", "flac"}};
    };
    const std::tuple<QString, Tone, QString, QString> cases[] = {
        {"Lied" + fake + "\n.mp3", aac, fake, "anderen Audiocodec"},
        {"Lied" + fake + "\n.mp3", highRate(), fake, "anderen Audiocodec"},
        {"Lied.mp3" + fake, aac, fake, "anderen Audiocodec"},
        // A second line for one stream leaves its codec and rate unknown.
        {"tag.mp3", highRate("x" + fake + "\n=v"), fake, "ungewöhnliche Stream-Parameter"},
        {"tag.mp3", highRate("x" + fakeOfNewIndex + "\n=v"), fakeOfNewIndex, "anderen Audiocodec"},
    };
    for (const auto &[name, tone, printed, detail] : cases) {
        const Path file = makeTone(scratch(toPath(name)), tone);
        // If ffmpeg did not print the forged line as it stands, the case would prove nothing, so
        // the test stops here.
        ASSERT_THAT(describeAudio(file), HasText(printed));
        const auto result = AudioCheckResult::checkFile(file);
        EXPECT_EQ(result.health, suspicious) << file;
        EXPECT_THAT(result.detail, HasText(detail)) << file;
    }

    // An error still names the file itself.
    const Path text = makeFile(scratch(toPath("Lied" + fake + "\n.mp3")), "text");
    const auto result = AudioCheckResult::checkFile(text);
    EXPECT_EQ(result.health, damaged);
    EXPECT_THAT(result.detail, HasText(toText(text)));
    EXPECT_TRUE(treeOf(temporaryFolder()).isEmpty());
}

TEST(AudioCheck, AppliesItsRulesInOrder)
{
    // The cases fix which finding wins: a foreign codec over a failed exit, a decoding error over
    // an odd rate, and the rate over the channels. An empty stream means that no audio was
    // described, nullopt that there is no description at all. A lone "Corrupt" with a capital
    // letter is no error.
    const std::tuple<QString, std::optional<QString>, AudioHealth, QString> cases[] = {
        {"Error while decoding; Does not contain any stream", "", damaged, "Keine Audiospur"},
        {"FFMPEG_EXIT_STATUS=1", std::nullopt, damaged, "FFMPEG_EXIT_STATUS=1"},
        {"FFMPEG_EXIT_STATUS=1", "Audio: aac, 44100 Hz", suspicious, "Audiocodec"},
        {"corrupt", "Audio: mp3, 96000 Hz", damaged, "corrupt"},
        {"", "Audio: mp3, 96000 Hz, 5.1", suspicious, "Abtastrate 96000 Hz"},
        {"", "Audio: mp3, 48000 Hz, 5.1(side)", suspicious, "Mehrkanalton"},
        {"", "Audio: mp3, 8000 Hz, stereo, 400 kb/s", suspicious, "Bitrate 400 kb/s"},
        {"Corrupt", "Audio: MP3 (mp3float), 44100 Hz, 320 kb/s", healthy, "gesamte Datei"},
    };
    for (const auto &[output, stream, health, detail] : cases) {
        const auto result = AudioCheckResult::classify({}, output, stream);
        EXPECT_EQ(result.health, health) << stream.value_or("nothing").toStdString();
        EXPECT_THAT(result.detail, HasText(detail));
    }
}

} // namespace
} // namespace brumelo::test
