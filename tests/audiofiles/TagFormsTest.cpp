// The forms of tag that other taggers write: unsynchronised, with an extended header, or ID3v2.2 with the
// frames that music libraries add. Each is read, edited, given a cover and stripped, and real ffmpeg reads
// the results.

#include "audiofiles/ID3Tag.h"
#include "audiofiles/LocalMetadataCatalog.h"
#include "audiofiles/LocalMetadataStore.h"
#include "audiofiles/MP3MetadataSanitizer.h"
#include "platform/files/Files.h"
#include "support/audiofiles/AudioFixtures.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

#include <functional>

namespace brumelo::test {
namespace {

using namespace Qt::StringLiterals;

QByteArray synchsafeSize(qsizetype size)
{
    QByteArray bytes;
    for (const int shift : {21, 14, 7, 0})
        bytes += char(size >> shift & 0x7F);
    return bytes;
}

/// A frame of the tag's version, and the whole tag around the frames.
using FrameOf = std::function<QByteArray(const QByteArray &id, const QByteArray &payload)>;
using TagOf = std::function<QByteArray(const QByteArray &frames)>;

struct Form
{
    const char *name;
    int version;
    FrameOf frame;
    TagOf tag;
    /// ffmpeg takes the frame sizes of a tag that is unsynchronised as a whole for sizes of the stored
    /// bytes, where the standard counts them without the inserted zeros, and so loses its way in it.
    bool isReadByFFmpeg = true;
};

FrameOf plainFrames(int version)
{
    return [=](const QByteArray &id, const QByteArray &payload) { return id3Frame(id, payload, version); };
}

const Form forms[] = {
    {"unsynchronised ID3v2.3", 3, plainFrames(3),
     [](const QByteArray &frames) { return id3Tag(unsynchronised(frames), 3, 0x80); }, false},
    {"unsynchronised ID3v2.3 with an extended header", 3, plainFrames(3),
     [](const QByteArray &frames) {
         return id3Tag(unsynchronised("\0\0\0\6"_ba + QByteArray(6, '\0') + frames), 3, 0xC0);
     },
     false},
    {"ID3v2.4 unsynchronised frame by frame", 4,
     [](const QByteArray &id, const QByteArray &payload) {
         // With the data length indicator, as the standard asks of an unsynchronised frame.
         return id3Frame(id, synchsafeSize(payload.size()) + unsynchronised(payload), 4, 0x0003);
     },
     [](const QByteArray &frames) { return id3Tag(frames, 4); }},
    {"ID3v2.4 unsynchronised in its header only", 4,
     [](const QByteArray &id, const QByteArray &payload) { return id3Frame(id, unsynchronised(payload), 4); },
     [](const QByteArray &frames) { return id3Tag(frames, 4, 0x80); }},
    {"ID3v2.3 with an extended header", 3, plainFrames(3),
     [](const QByteArray &frames) { return id3Tag("\0\0\0\6"_ba + QByteArray(6, '\0') + frames, 3, 0x40); }},
    {"ID3v2.4 with an extended header", 4, plainFrames(4),
     [](const QByteArray &frames) { return id3Tag("\0\0\0\6\1\0"_ba + frames, 4, 0x40); }},
    {"ID3v2.2", 2, plainFrames(2), [](const QByteArray &frames) { return id3Tag(frames, 2); }},
    {"unsynchronised ID3v2.2", 2, plainFrames(2),
     [](const QByteArray &frames) { return id3Tag(unsynchronised(frames), 2, 0x80); }, false},
};

/// A frame that every change keeps: its ids in the form's version and in ID3v2.3, and what ffmpeg shows.
struct ForeignFrame
{
    QByteArray v22ID;
    QByteArray id;
    QByteArray payload;
    const char *shown;
};

const ForeignFrame foreignFrames[] = {
    {"COM", "COMM", "\0deu\0Ein Kommentar \xFF\xFF"_ba, "Ein Kommentar ÿÿ"},
    {"TCM", "TCOM", "\0Bach"_ba, "Bach"},
    {"TCP", "TCMP",
     "\0"
     "1"_ba,
     "compilation : 1"},
    {"TST", "TSOT", "\0Titel zum Sortieren"_ba, "Titel zum Sortieren"},
    {"TSA", "TSOA", "\0Album zum Sortieren"_ba, "Album zum Sortieren"},
    {"TSP", "TSOP", "\0Interpret zum Sortieren"_ba, "Interpret zum Sortieren"},
    {"TS2", "TSO2", "\0Albuminterpret zum Sortieren"_ba, "Albuminterpret zum Sortieren"},
    {"TSC", "TSOC", "\0Komponist zum Sortieren"_ba, "Komponist zum Sortieren"},
};

/// Latin-1 whose ÿ is 0xFF, followed by a byte that unsynchronisation must guard.
const QByteArray titlePayload = "\0Lied \xFF\xE4"_ba;
const QString title = u"Lied ÿä"_s;

struct Fixture
{
    QByteArray image = coverImage();
    QByteArray file;
    /// What stripping must leave.
    QByteArray stripped;
    /// The frames of any rewritten tag but the title, as ID3v2.3 has them, in their order.
    QByteArrayList kept;
};

Fixture fixtureOf(const Form &form)
{
    Fixture fixture;
    const bool isV22 = form.version == 2;
    QByteArray picture = isV22 ? "\0JPG\3\0"_ba + fixture.image : picturePayload(fixture.image);
    QByteArray before = form.frame(isV22 ? "TT2" : "TIT2", titlePayload);
    QByteArray after;
    for (const ForeignFrame &frame : foreignFrames) {
        (&frame == foreignFrames ? before : after) +=
            form.frame(isV22 ? frame.v22ID : frame.id, frame.payload);
        fixture.kept << id3Frame(frame.id, frame.payload);
    }
    const QByteArray padding(20, '\0');
    fixture.file =
        form.tag(before + form.frame(isV22 ? "PIC" : "APIC", picture) + after + padding) + silentAudio();
    fixture.stripped = form.tag(before + after + padding) + silentAudio();
    return fixture;
}

/// Each frame, whole and in its order, in the tag at the start of the file.
void expectFramesIn(const QByteArray &file, const QByteArrayList &frames)
{
    qsizetype from = 0;
    for (const QByteArray &frame : frames) {
        const qsizetype at = file.indexOf(frame, from);
        EXPECT_GE(at, 0) << frame.first(4).toStdString();
        from = std::max(from, at);
    }
}

void expectShownByFFmpeg(const Path &file, const QString &title)
{
    const QString description = describeAudio(file).simplified();
    EXPECT_THAT(description, HasText("title : " + title));
    for (const ForeignFrame &frame : foreignFrames)
        EXPECT_THAT(description, HasText(frame.shown));
}

TEST(TagForms, AreReadEditedEmbeddedAndStrippedWithEveryFrame)
{
    const Path file = scratch("track.mp3");
    const QByteArray cover = coverImage(Qt::blue);
    for (const Form &form : forms) {
        SCOPED_TRACE(form.name);
        const Fixture fixture = fixtureOf(form);
        makeFile(file, fixture.file);
        EXPECT_EQ(ID3Tag::readMetadata(file).title, title);
        EXPECT_EQ(ID3Tag::readEmbeddedPicture(file).value_or(ID3Tag::Picture()).bytes, fixture.image);
        // The thumbnails look for APIC frames only.
        if (form.version > 2)
            EXPECT_EQ(ID3Tag::readCoverImage(file).size(), QSize(64, 64));
        if (form.isReadByFFmpeg)
            expectShownByFFmpeg(file, title);

        TrackMetadata metadata = ID3Tag::readMetadata(file);
        metadata.title = "Neu";
        ID3Tag::writeMetadata(metadata, file);
        ID3Tag::verifyMetadata(metadata, file);
        expectFramesIn(readFile(file), fixture.kept.first(1)
                                           + QByteArrayList{id3Frame("APIC", picturePayload(fixture.image))}
                                           + fixture.kept.sliced(1));
        expectShownByFFmpeg(file, "Neu");
        EXPECT_EQ(attachedPicture(file), fixture.image);

        makeFile(file, fixture.file);
        ID3Tag::embedCover(cover, "", file);
        expectFramesIn(readFile(file), QByteArrayList{id3Frame("TIT2", titlePayload)} + fixture.kept);
        expectShownByFFmpeg(file, title);
        EXPECT_EQ(attachedPicture(file), cover);

        makeFile(file, fixture.file);
        MP3MetadataSanitizer::stripInPlace(file);
        EXPECT_EQ(readFile(file), fixture.stripped);
        EXPECT_EQ(ID3Tag::readMetadata(file).title, title);
        EXPECT_FALSE(ID3Tag::readEmbeddedPicture(file));
        if (form.isReadByFFmpeg)
            expectShownByFFmpeg(file, title);
    }
}

TEST(TagForms, AProfileScanMovesTheirPicturesIntoTheCatalogAndWritesHeldTitles)
{
    const CatalogFolders profile{scratch("Card Contents"), scratch("Archiv")};
    const Fixture any = fixtureOf(forms[0]);
    const QString hash = storeCover(any.image, {scratch("Elsewhere"), scratch("Elsewhere/Archiv")});
    std::vector<CatalogTrack> tracks;
    std::vector<Fixture> fixtures;
    for (const Form &form : forms) {
        fixtures.push_back(fixtureOf(form));
        const Path file = profile.contents / "01" / (std::to_string(tracks.size() + 1) + ".mp3");
        tracks.push_back({.url = makeFile(file, fixtures.back().file)});
    }
    const qsizetype v22 = std::ranges::find(forms, 2, &Form::version) - std::begin(forms);
    const TrackMetadata held{.title = "Gehalten"};
    saveCatalog({2, {{"contents/01/" + QString::number(v22 + 1) + ".mp3", {.metadata = held}}}}, profile);

    tracks = LocalMetadataStore::reconcileTracks(tracks, profile);

    EXPECT_EQ(treeOf(LocalMetadataStore::catalogFolderURL(profile) / "Covers"), QStringList{hash + ".jpg"});
    for (qsizetype index = 0; index < std::ssize(tracks); ++index) {
        SCOPED_TRACE(forms[index].name);
        const QByteArray file = readFile(tracks[index].url);
        EXPECT_EQ(tracks[index].coverURL, LocalMetadataStore::coverFileURL(hash, profile));
        EXPECT_FALSE(ID3Tag::readEmbeddedPicture(tracks[index].url));
        if (index == v22) {
            EXPECT_EQ(ID3Tag::readMetadata(tracks[index].url), held);
            expectFramesIn(file, fixtures[index].kept);
        } else {
            EXPECT_EQ(file, fixtures[index].stripped);
        }
    }
}

} // namespace
} // namespace brumelo::test
