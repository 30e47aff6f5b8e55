/*
 * Checks how an export plan becomes ffmpeg arguments and finished MP3 files. The first test
 * compares the arguments as text without starting anything; the others render real audio in the
 * scratch folder and examine names, tones, tags and format. A region refers to its source by id,
 * so a plan can name a source that it does not contain.
 */
#include "editor/export/ExportRendering.h"

#include "audiofiles/ID3Tag.h"
#include "audiofiles/MediaTool.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Expectations.h"
#include "support/editor/Tones.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

// The working folder must exist before rendering, so it is created on each call. Without a
// callback, progress is dropped by a lambda that takes any arguments.
Paths render(const ExportPlan &plan, const ExportProgress &progress = [](auto...) {})
{
    createDirectories(scratch("work"));
    return renderExport(plan, MediaTool::require("ffmpeg"), scratch("work"), progress);
}

TEST(ExportRendering, NamesEachSourceOnceAndLeavesOutRegionsWithoutOne)
{
    const EditorSource a{QUuid::createUuid(), "/a.wav"};
    const EditorSource b{QUuid::createUuid(), "/b.wav"};
    // Inputs are numbered by first use, not by the order of the sources: b is 0 and a is 1, and b
    // is not listed again for the last region. The second region has an unknown source and is left
    // out, but labels keep the index of the region, hence a0, a2, a3 and n=3.
    const EditorRegions regions{{{}, b.id, 0, 10},
                                {{}, QUuid::createUuid(), 0, 1},
                                {{}, a.id, 0.00001, 7.5},
                                {{}, b.id, 0.1 + 0.2, 100'000}};
    std::string line;
    for (const Argument &argument : ffmpegExportArguments(regions, "/out.mp3", {a, b}, {}))
        line += argument.bytes + ' ';
    // Each argument is followed by a blank, so the expected text ends with one as well.
    EXPECT_EQ(line, "-nostdin -hide_banner -loglevel error -y -i /b.wav -i /a.wav -filter_complex "
                    "[0:a:0]atrim=start=0.0:end=10.0,asetpts=PTS-STARTPTS[a0];"
                    "[1:a:0]atrim=start=0.00001:end=7.5,asetpts=PTS-STARTPTS[a2];"
                    "[0:a:0]atrim=start=0.30000000000000004:end=100000.0,asetpts=PTS-STARTPTS[a3];"
                    "[a0][a2][a3]concat=n=3:v=0:a=1[outa] -map [outa] -map_metadata 0 -vn -ar 44100 -ac 2 "
                    "-codec:a libmp3lame -b:a 192k -id3v2_version 3 /out.mp3 ");
}

TEST(ExportRendering, GivesFilesAndProgressInTheOrderOfTheRegions)
{
    const EditorSource source{QUuid::createUuid(), makeTones(scratch("a.wav"), {300, 500, 700, 900})};
    const QString bear = "🐻";
    std::vector<std::size_t> positions;
    std::vector<double> fractions;
    // The regions are out of order in time, so the files must follow the list and not the source.
    // The titles test the file names: a slash, a colon and a line break become dashes, a blank
    // title gives "Abschnitt", and 100 letters are cut to 80.
    const Paths files = render({.regions = {{{}, source.id, 1, 4, "Teil 1/2: Anfang\nneu"},
                                            {{}, source.id, 0, 1, "  "},
                                            {{}, source.id, 3, 4, QString(100, 'x')},
                                            {{}, source.id, 2, 3, bear.repeated(80)}},
                                .sources = {source}},
                               [&](std::size_t position, std::size_t, double fraction) {
                                   positions.push_back(position);
                                   fractions.push_back(fraction);
                               });

    ASSERT_EQ(files.size(), 4U);
    EXPECT_EQ(fileName(files[0]), "001 Teil 1-2- Anfang-neu.mp3");
    EXPECT_EQ(fileName(files[1]), "002 Abschnitt.mp3");
    EXPECT_EQ(fileName(files[2]), "003 " + QString(80, 'x') + ".mp3");
    // A bear takes four bytes in UTF-8. With "004 " and ".mp3", 61 of them make 4 + 244 + 4 = 252
    // bytes; one more would make 256, over the 255 that common file systems allow.
    EXPECT_EQ(fileName(files[3]), "004 " + bear.repeated(61) + ".mp3");
    EXPECT_EQ(tonesOf(files[0]), Tones({500, 700, 900}));
    EXPECT_EQ(tonesOf(files[3]), Tones({700}));
    // Positions count from 1 and may repeat while a file is rendered, but never go back.
    EXPECT_TRUE(std::ranges::is_sorted(positions));
    EXPECT_EQ(positions.front(), 1U);
    EXPECT_EQ(positions.back(), 4U);
    EXPECT_EQ(fractions.back(), 1);
}

TEST(ExportRendering, ARegionKeepsTheTagsOfItsSourceUnderItsOwnTitle)
{
    const EditorSource source{QUuid::createUuid(), makeTone(scratch("Hörspiel.mp3"),
                                                            {.options = {"-metadata", "title=Die ganze CD",
                                                                         "-metadata", "artist=Erzählerin"}})};
    const Paths files =
        render({.regions = {{{}, source.id, 0, 0.5, " Kapitel 1: Der Wald "}, {{}, source.id, 0.5, 1, "  "}},
                .sources = {source}});
    ASSERT_EQ(files.size(), 2U);
    const TrackMetadata first = ID3Tag::readMetadata(files[0]);
    // The tag keeps the colon that a file name may not have, and loses only the blanks at both
    // ends.
    EXPECT_EQ(first.title, "Kapitel 1: Der Wald");
    EXPECT_EQ(first.artist, "Erzählerin");
    // A blank title does not overwrite the one from the source.
    EXPECT_EQ(ID3Tag::readMetadata(files[1]).title, "Die ganze CD");
}

TEST(ExportRendering, AMixIsNotBroughtDownToTheFormatOfItsFirstPiece)
{
    const EditorSource memo{
        QUuid::createUuid(),
        makeTone(scratch("Ansage.wav"), {.frequency = 300, .options = {"-ar", "8000", "-ac", "1"}})};
    const EditorSource song{QUuid::createUuid(), makeTone(scratch("Lied.flac"), {.frequency = 500})};
    const Paths files = render({.regions = {{{}, memo.id, 0, 1}, {{}, song.id, 0, 1}},
                                .sources = {memo, song},
                                .isSeparate = false});
    EXPECT_THAT(describeAudio(files.at(0)), HasText("44100 Hz, stereo"));
    EXPECT_EQ(tonesOf(files.at(0)), Tones({300, 500}));
}

TEST(ExportRendering, FailsForAMissingSourceAndForAnOutputWithoutSound)
{
    const EditorSource source{QUuid::createUuid(), makeTones(scratch("a.wav"), {300})};
    EXPECT_THROW(render({.regions = {{{}, QUuid::createUuid(), 0, 1}}, .sources = {source}}), MediaToolError);
    // The source lasts one second, so the range from 5 to 6 contains no sound, although the source
    // itself exists.
    EXPECT_THROW(render({.regions = {{{}, source.id, 5, 6}}, .sources = {source}}), Error);
}

} // namespace
} // namespace brumelo::test
