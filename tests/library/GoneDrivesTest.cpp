#include "LibraryTest.h"

#include <QSignalSpy>

// A pulled card or an unplugged drive can leave its empty mount point on the system disk, where
// nothing may be written: the next mount would hide it.
namespace brumelo::test {
namespace {

class GoneCard : public LibraryTest
{
protected:
    explicit GoneCard(const std::optional<QString> &uuid = "1AB0-9D35") : card({{1, {"A", "B", "C"}}}, uuid)
    {
        library.openRoot(card.mountPoint());
        waitUntilIdle(library);
        library.showFolder(1);
    }

    CardOnItsOwnDisk card;
    const QSignalSpy removals{&library, &LibraryModel::cardRemoved};
};

TEST_F(GoneCard, IsClosedAtTheNextScan)
{
    ASSERT_EQ(library.folders().size(), 1u);
    card.pull();
    waitUntilIdle(library);

    EXPECT_FALSE(library.rootURL());
    EXPECT_THAT(library.folders(), IsEmpty());
    EXPECT_EQ(removals.size(), 1);
    EXPECT_THAT(treeOf(card.mountPoint()), IsEmpty());
}

struct CardCommand
{
    const char *name;
    std::function<Task<>(LibraryModel &)> start;
};

void PrintTo(const CardCommand &command, std::ostream *stream)
{
    *stream << command.name;
}

const CardCommand cardCommands[] = {
    {"createFolder", [](LibraryModel &library) { return library.createFolder(); }},
    {"import",
     [](LibraryModel &library) {
         return library.importFiles({makeTaggedMP3(scratch("new.mp3"), {.title = "Neu"})},
                                    LibraryImportDestination::folder(1));
     }},
    {"renameFolder", [](LibraryModel &library) { return library.renameFolder(1, "Lieder"); }},
    {"reorder", [](LibraryModel &library) { return library.moveTrack(0, 2); }},
    {"clean", [](LibraryModel &library) -> Task<> { co_await library.cleanCard(); }},
    {"eject", [](LibraryModel &library) { return library.ejectCard(); }},
    // As the editor gives up the sources of an export.
    {"trash",
     [](LibraryModel &library) -> Task<> {
         const MusicTrack track = library.folders().front().tracks.front();
         co_await library.trashFiles({{track.url, track.file.value()}});
     }},
};

/// How the card that was opened left its mount point, before the notice of it came.
struct Departure
{
    const char *name;
    /// Of the card that was opened.
    std::optional<QString> uuid;
    std::function<void(CardOnItsOwnDisk &)> depart;
};

const Departure departures[] = {
    {"Pulled", "1AB0-9D35", [](CardOnItsOwnDisk &card) { card.pull(false); }},
    {"Swapped", "1AB0-9D35", [](CardOnItsOwnDisk &card) { card.swap("0000-0002"); }},
    // As a tmpfs mounted again, which has neither a UUID nor another device or mount ID.
    {"MountedAnew", std::nullopt, [](CardOnItsOwnDisk &card) { card.swap(std::nullopt); }},
};

void PrintTo(const Departure &departure, std::ostream *stream)
{
    *stream << departure.name;
}

class GoneCardCommand : public GoneCard,
                        public testing::WithParamInterface<std::tuple<CardCommand, Departure>>
{
protected:
    GoneCardCommand() : GoneCard(std::get<Departure>(GetParam()).uuid) {}
};

TEST_P(GoneCardCommand, WritesNothingAtTheMountPoint)
{
    const auto &[command, departure] = GetParam();
    const QStringList left = treeOf(card.files());
    departure.depart(card);
    const QStringList found = treeOf(card.mountPoint());
    EXPECT_EQ(failureOf(command.start(library)), textOf(LibraryError::cardRemoved));

    EXPECT_EQ(treeOf(card.mountPoint()), found);
    EXPECT_EQ(treeOf(card.files()), left);
    EXPECT_THAT(titlesIn(card.files() / "01"), ElementsAre("A", "B", "C"));
    EXPECT_FALSE(library.rootURL());
    EXPECT_EQ(removals.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Commands, GoneCardCommand,
                         testing::Combine(testing::ValuesIn(cardCommands), testing::ValuesIn(departures)),
                         [](const auto &info) {
                             return std::string(std::get<CardCommand>(info.param).name)
                                    + std::get<Departure>(info.param).name;
                         });

// A copy of the card for a second box has its volume serial, and the same device and mount ID in the
// same reader: only what it holds tells it from the card that was opened.
TEST_F(GoneCard, ACopyWithOtherTracksInItsPlaceTakesNoCommand)
{
    for (const char *name : {"createFolder", "import", "renameFolder"}) {
        const auto command = std::ranges::find_if(
            cardCommands, [&](const CardCommand &known) { return std::string_view(known.name) == name; });
        ASSERT_EQ(library.folders().size(), 1u) << name;
        // Faster than the program hears of it: to the program, the card that was opened now holds
        // other files.
        makeTracks(card.files() / "02", {"Zweite Box"});
        makeTaggedMP3(card.files() / "01/001.mp3", {.title = "Eine andere Aufnahme"});
        const auto before = contentsOf(card.files());

        EXPECT_EQ(failureOf(command->start(library)), textOf(LibraryError::cardChanged)) << name;
        EXPECT_EQ(contentsOf(card.files()), before) << name;
        // Read afresh.
        EXPECT_EQ(library.folders().size(), 2u) << name;

        removeItem(card.files() / "02");
        makeTracks(card.files() / "01", {"A", "B", "C"});
        rescan(library);
    }
    EXPECT_EQ(removals.size(), 0);
}

TEST_F(GoneCard, ACopyInItsPlaceKeepsWhatTheCleaningsQuestionDidNotName)
{
    makeFile(card.files() / "Fotos/Urlaub.jpg");
    ASSERT_THAT(run(library.computeCleanPreview()).rootItems, ElementsAre("Fotos"));
    // The copy for the second box holds a story where the first card held photos.
    removeItem(card.files() / "Fotos");
    makeTaggedMP3(card.files() / "Hörspiele/001.mp3", {.title = "Hörspiel"});
    const auto before = contentsOf(card.files());

    EXPECT_EQ(failureOf(library.cleanCard()), textOf(LibraryError::cardChanged));
    EXPECT_EQ(contentsOf(card.files()), before);
    EXPECT_EQ(removals.size(), 0);
}

TEST_F(GoneCard, ACopyInItsPlaceKeepsWhatTheListingOfADeletedFolderDidNotSee)
{
    // Beside the tracks, the card that was opened holds a picture and a folder of notes.
    makeFile(card.files() / "01/cover.jpg", "Bild");
    makeFile(card.files() / "01/extras/notiz.txt", "Notiz");
    rescan(library);
    const Path kept = scratch("01");
    std::filesystem::copy(card.files() / "01", kept, std::filesystem::copy_options::recursive);
    // Where the copy for the second box differs, with the same tracks 001 to 003.
    const std::pair<const char *, std::function<void()>> copies[] = {
        {"a further track", [&] { makeTaggedMP3(card.files() / "01/004.mp3", {.title = "Zweite Box"}); }},
        {"an MP3 by another name",
         [&] { makeTaggedMP3(card.files() / "01/Hörspiel.mp3", {.title = "Hörspiel"}); }},
        {"a song in a subfolder",
         [&] { makeTaggedMP3(card.files() / "01/extras/lied.mp3", {.title = "Lied"}); }},
        {"another picture", [&] { makeFile(card.files() / "01/cover.jpg", "Ein anderes Bild"); }},
    };
    for (const auto &[name, copy] : copies) {
        SCOPED_TRACE(name);
        copy();
        const auto before = contentsOf(card.files());

        EXPECT_EQ(failureOf(library.deleteFolder(1)), textOf(LibraryError::cardChanged));
        EXPECT_EQ(contentsOf(card.files()), before);
        // Read afresh.
        ASSERT_EQ(library.folders().size(), 1u);
        EXPECT_EQ(library.folders().front().tracks.size(),
                  std::string_view(name) == "a further track" ? 4u : 3u);

        removeItem(card.files() / "01");
        std::filesystem::copy(kept, card.files() / "01", std::filesystem::copy_options::recursive);
        rescan(library);
    }
    // What the listing saw goes, with all of it.
    run(library.deleteFolder(1));
    EXPECT_FALSE(itemExists(card.files() / "01"));
    EXPECT_EQ(removals.size(), 0);
}

TEST_F(GoneCard, AFailedRenumberingIsNotUndoneBelowTheMountPoint)
{
    // Pulled after its tracks took their new names, before they reached the medium.
    bool hasArrived = false;
    bool isPulled = false;
    const FailingFileSystem failing([&](const Path &path) {
        hasArrived = hasArrived
                     || (fileName(path.parent_path()).startsWith(".brumelo-renumber-")
                         && isTrackFileName(fileName(path)));
        if (!path.empty() || !hasArrived || std::exchange(isPulled, true))
            return 0;
        card.pull(false);
        return EIO;
    });
    EXPECT_THROW(run(library.moveTrack(0, 2)), FileError);

    EXPECT_THAT(treeOf(card.mountPoint()), IsEmpty());
    EXPECT_THAT(titlesIn(card.files() / "01"), ElementsAre("B", "C", "A"));
}

class GoneStore : public LibraryTest
{
protected:
    /// A drive that is plugged in, with the store that a storage move has put on it.
    static Path drive(const char *name, const Path &store)
    {
        createDirectories(scratch(name) / store);
        return scratch(name);
    }

    /// Leaves its mount point empty.
    static void unplug(const Path &drive)
    {
        createDirectories(scratch("away"));
        moveItem(drive, scratch("away") / fileName(drive));
        createDirectory(drive);
    }
};

TEST_F(GoneStore, AnArchiveDriveIsNotWrittenAfterItsUnplugging)
{
    setUnassignedStorageBaseURL(drive("Archiv", archivesRootURL({}).filename()));
    openProfile(library, {{1, {"A", "B"}}});
    unplug(scratch("Archiv"));
    rescan(library);
    EXPECT_EQ(library.unassignedStorageError(), textOf(LibraryError::unassignedStorageUnavailable));

    const QString refusal = textOf(LibraryError::unassignedStorageUnavailable);
    EXPECT_EQ(failureOf(library.importFiles({makeTaggedMP3(scratch("new.mp3"), {})},
                                            LibraryImportDestination::unassigned())),
              refusal);
    EXPECT_EQ(failureOf(library.moveTracksToArchive(idsOf(library, {"A"}))), refusal);
    EXPECT_EQ(failureOf(library.archiveFolder(1)), refusal);
    EXPECT_THAT(treeOf(scratch("Archiv")), IsEmpty());
    EXPECT_THAT(titlesIn(root() / "01"), ElementsAre("A", "B"));
}

TEST_F(GoneStore, AProfileDriveIsNotWrittenAfterItsUnplugging)
{
    const Path own = scratch("Eigene");
    createDirectory(own);
    run(library.createProfile("Mia", {}, ChosenFolder::at(own)));
    const LibraryProfile mia = library.activeProfile().value();
    setProfileStorageBaseURL(drive("Profile", profilesRootURL(Path()).filename()));
    run(library.createProfile("Ben"));

    for (const Path &place : {own, scratch("Profile")})
        unplug(place);
    const QString refusal = textOf(LibraryError::profileStorageUnavailable);
    EXPECT_EQ(failureOf(library.createProfile("Lea")), refusal);
    library.selectProfile(mia.id);
    waitUntilIdle(library);
    EXPECT_EQ(library.scanError(), refusal);
    EXPECT_EQ(errorOf([&] { library.writableArchiveURL(); }), refusal);
    EXPECT_EQ(failureOf(library.createFolder()), refusal);
    EXPECT_THAT(treeOf(own), IsEmpty());
    EXPECT_THAT(treeOf(scratch("Profile")), IsEmpty());

    EXPECT_EQ(failureOf(library.createProfile("Lea", {}, ChosenFolder::at(scratch("nirgends")))),
              textOf(LibraryError::storageMigrationDestinationUnavailable));
}

TEST_F(GoneStore, NoProfileIsCreatedInAGoneDestination)
{
    CardOnItsOwnDisk stick;
    const auto chosen = ChosenFolder::at(stick.mountPoint());
    stick.pull();
    const Path card = makeCard({{1, {"Eins"}}}, "KARTE");

    for (const auto &source : {std::optional<Path>(), std::optional(card)}) {
        EXPECT_EQ(failureOf(library.createProfile("Lea", source, chosen)),
                  textOf(LibraryError::storageMigrationDestinationUnavailable));
    }
    EXPECT_THAT(treeOf(stick.mountPoint()), IsEmpty());
    EXPECT_THAT(library.profiles(), IsEmpty());
    EXPECT_THAT(titlesIn(card / "01"), ElementsAre("Eins"));
}

TEST_F(GoneStore, ANewProfileWhoseDriveGoesWhileItIsFilledSaysWhichFolderWentAndCreatesNothing)
{
    const Path card = makeCard({{1, {"Eins", "Zwei"}}}, "KARTE");
    CardOnItsOwnDisk stick;
    // As the copy makes its first folder there, which then fails with a path that names the profile's id.
    bool isPulled = false;
    const FailingFileSystem pulling([&](const Path &path) {
        if (!isPulled && isWithin(path, stick.mountPoint()) && fileName(path) == "01")
            stick.pull(isPulled = true);
        return 0;
    });

    EXPECT_EQ(failureOf(library.createProfile("Lea", card, ChosenFolder::at(stick.mountPoint()))),
              textOf(LibraryError::profileDestinationLost, toText(stick.mountPoint())));

    EXPECT_TRUE(isPulled);
    EXPECT_THAT(treeOf(stick.mountPoint()), IsEmpty());
    EXPECT_THAT(library.profiles(), IsEmpty());
    EXPECT_THAT(titlesIn(card / "01"), ElementsAre("Eins", "Zwei"));
}

} // namespace
} // namespace brumelo::test
