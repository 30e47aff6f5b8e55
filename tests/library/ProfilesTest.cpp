/*
 * Exercises the life of a library profile, from its creation through renaming, restarting and
 * losing its drive to its deletion. Commands run on the fixture's model, and the results are
 * checked both there and on disk, through loadProfiles and the raw index, because the two must
 * agree even after a failure. A second LibraryModel plays the next start of the application and
 * sees only what was stored. The places of profiles and archives are global settings, so a test
 * sets them before it starts such a model.
 */
#include "LibraryTest.h"
#include "base/Uuid.h"
#include "library/profiles/ProfileStore.h"

#include <linux/magic.h>

namespace brumelo::test {
namespace {

class Profiles : public LibraryTest
{
protected:
    // Worked out anew at each call, since tests change the storage base while they run.
    static Path indexFile() { return profilesRootURL(profileStorageBaseURL()) / "profiles.json"; }

    // Keeps the order in which the model lists the profiles, so that tests can check the sorting
    // too.
    QStringList names() const
    {
        QStringList list;
        for (const LibraryProfile &profile : library.profiles())
            list << profile.name;
        return list;
    }
};

TEST_F(Profiles, TheIndexAndThePlacesHaveTheirStoredForm)
{
    // The escaped slash and the space before each colon belong to the stored form: the last check
    // of this test compares the rewritten index byte for byte.
    const QByteArray stored = R"([
  {
    "createdAt" : 86400.5,
    "customStorageBasePath" : "\/Ext",
    "id" : "1B4E28BA-2FA1-11D2-883F-0016D3CCA427",
    "name" : "Mia"
  }
])";
    makeFile(indexFile(), stored);
    const LibraryProfile profile = loadProfiles().at(0);
    // Creation times count seconds from the start of 2001 in UTC, so 86400 seconds give the second
    // of January. The half second is not printed by Qt::ISODate, but it has to survive the
    // rewriting below.
    EXPECT_EQ(profile.createdAt.toUTC().toString(Qt::ISODate), "2001-01-02T00:00:00Z");
    EXPECT_EQ(profileContentURL(profile),
              "/Ext/Brumelo Manager Profiles/1B4E28BA-2FA1-11D2-883F-0016D3CCA427/Card Contents");
    // Without a base of its own the archive lies inside the profile's folder. With one, it gets a
    // folder named by the profile's ID, so that several profiles can share a base.
    EXPECT_EQ(archiveURL(profile, {}), profileFolderURL(profile) / "Archiv");
    EXPECT_EQ(archiveURL(profile, "/Arch"),
              "/Arch/Brumelo Manager Archiv/1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    saveProfiles({profile});
    EXPECT_EQ(readFile(indexFile()), stored);
}

TEST_F(Profiles, PlacesOverlapByWholeComponentsAndThroughLinks)
{
    createDirectories(scratch("Lib/Sub"));
    std::filesystem::create_symlink(scratch("Lib"), scratch("Link"));
    // The order of the arguments does not matter: here the outer place comes first, in the next
    // line the inner one.
    EXPECT_TRUE(isSameOrInside(scratch("Link"), scratch("Lib/Sub")));
    EXPECT_TRUE(isSameOrInside(scratch("Lib/Sub"), scratch("Lib")));
    // "Lib" is a prefix of "Library" as text, but not as a path component.
    EXPECT_FALSE(isSameOrInside(scratch("Lib"), scratch("Library")));
    EXPECT_TRUE(isSameStorageLocation(scratch("Link"), scratch("Lib/.")));
    // An empty path is no place at all and so equals none.
    EXPECT_FALSE(isSameStorageLocation({}, scratch("Lib")));
}

TEST_F(Profiles, AreCreatedRenamedAndReopenedAtTheNextStart)
{
    // Names are trimmed before they are checked, so one of nothing but white space counts as
    // empty. The same trimming turns " Zora\n" into "Zora" below.
    EXPECT_EQ(failureOf(library.createProfile(" \n")), textOf(LibraryError::invalidProfileName));
    run(library.createProfile("Profil 10"));
    run(library.createProfile(" Zora\n"));
    EXPECT_EQ(library.activeProfile()->name, "Zora");
    // A new profile starts with the two system folders, which the restarted model lists again
    // below.
    EXPECT_THAT(treeOf(root()), ElementsAre("advert/", "mp3/"));

    run(library.renameProfile(*library.activeProfileID(), " profil 2 "));
    // Digits compare as numbers and case is ignored. Plain text order would put "Profil 10" first,
    // both for its capital letter and for its 1 before the 2.
    EXPECT_THAT(names(), ElementsAre("profil 2", "Profil 10"));
    EXPECT_EQ(failureOf(library.renameProfile(QUuid::createUuid(), "X")),
              textOf(LibraryError::profileNotFound));

    // Reads the index and the active profile from storage, so it shows what outlives the first
    // model. Its loading has to finish before the comparison.
    LibraryModel restarted;
    waitUntilIdle(restarted);
    EXPECT_EQ(restarted.profiles(), library.profiles());
    EXPECT_EQ(restarted.rootURL(), root());
    EXPECT_EQ(restarted.systemFolders().size(), 2u);

    // Opening a card directly gives up the active profile for later starts as well, so a new model
    // has no root.
    library.openRoot(makeCard());
    EXPECT_FALSE(LibraryModel().rootURL());
}

TEST_F(Profiles, ACardIsCopiedAndBoundWhileNothingElseMayStart)
{
    createDirectory(scratch("own"));
    // The task already works before it is awaited: the checks that follow find the model busy, and
    // only run brings the copying to its end.
    auto creation = library.createProfile("Mia", makeCard({{3, {"Eins"}}}), ChosenFolder::at(scratch("own")));
    EXPECT_TRUE(library.isSyncing());
    EXPECT_EQ(library.syncProgress(), "Kopiere SD-Karteninhalt…");
    EXPECT_EQ(errorOf([&] { await(library.createProfile("Ben")); }),
              textOf(LibraryError::profileStorageBusy));
    // No profile is named here, yet the answer is that the storage is busy, so that check comes
    // before the lookup.
    EXPECT_EQ(errorOf([&] { await(library.deleteProfile({})); }), textOf(LibraryError::profileStorageBusy));
    run(std::move(creation));

    EXPECT_FALSE(library.isSyncing());
    EXPECT_EQ(library.syncProgress(), "");
    EXPECT_EQ(library.activeProfile()->boundVolumeUUID, "1AB0-9D35");
    EXPECT_TRUE(isWithin(root(), scratch("own")));
    EXPECT_THAT(titlesOf(tracks(3)), ElementsAre("Eins"));
}

TEST_F(Profiles, AFailedCreationLeavesNoTrace)
{
    const Path card = makeCard({{1, {"Eins"}}});
    const QStringList onCard = treeOf(card);
    // The chosen folder is the card itself, so the copy would land inside its own source. The
    // refusal has to come before anything is written there.
    EXPECT_EQ(failureOf(library.createProfile("Mia", card, ChosenFolder::at(card))),
              textOf(LibraryError::invalidSyncTarget));
    EXPECT_EQ(treeOf(card), onCard);

    std::filesystem::create_symlink(scratch(), card / "zlink");
    // The message names the link, so that the user can find it on the card. Nothing of the profile
    // may remain in the store, although the card also holds a track that could be copied.
    EXPECT_EQ(failureOf(library.createProfile("Mia", card)), textOf(LibraryError::symbolicLink, "zlink"));
    EXPECT_THAT(treeOf(profilesRootURL({})), IsEmpty());

    // A folder in the place of the index makes saving fail. The one entry left afterwards is this
    // folder, so the new profile's own folder is gone as well.
    createDirectory(indexFile());
    EXPECT_THROW(run(library.createProfile("Mia")), FileError);
    EXPECT_THAT(treeOf(profilesRootURL({})), ElementsAre("profiles.json/"));
    EXPECT_THAT(names(), IsEmpty());
    EXPECT_FALSE(library.isSyncing());
}

TEST_F(Profiles, AnUnreadableIndexIsNeverOverwritten)
{
    openProfile(library, {{1, {"Eins"}}});
    // Cut off JSON, which cannot be parsed. Writing a new index over it would lose the profiles it
    // still names, so creating one is refused and the bytes must stay as they are.
    makeFile(indexFile(), "[{");
    library.reload();
    library.reloadProfileIndex();
    EXPECT_TRUE(library.profileStorageError());
    EXPECT_FALSE(library.isLoading());
    EXPECT_EQ(failureOf(library.createProfile("Ben")), textOf(LibraryError::profileStorageUnavailable));
    EXPECT_EQ(readFile(indexFile()), "[{");
    // The profile that was open is closed along with its folders, since the index no longer
    // vouches for it.
    EXPECT_FALSE(library.rootURL());
    EXPECT_THAT(library.folders(), IsEmpty());
}

TEST_F(Profiles, ComeBackWhenTheirDriveIsMounted)
{
    createDirectories(profilesRootURL(scratch("drive")));
    setProfileStorageBaseURL(scratch("drive"));
    const LibraryProfile profile = openProfile(library, {{1, {"Eins"}}});
    // Moving the folder away stands for unplugging the drive. The stored ID of the active profile
    // stays, which is how the profile is found again later.
    moveItem(scratch("drive"), scratch("away"));

    LibraryModel restarted;
    // The error is known as soon as the model is constructed, without waiting for a scan.
    EXPECT_EQ(restarted.profileStorageError(), textOf(LibraryError::profileStorageUnavailable));
    moveItem(scratch("away"), scratch("drive"));
    // The folder is already back, but the model looks again only when a mount is announced.
    volumes().mount({.mountPoint = scratch("drive")});
    waitUntilIdle(restarted);
    EXPECT_FALSE(restarted.profileStorageError());
    EXPECT_EQ(restarted.activeProfileID(), profile.id);
    EXPECT_EQ(restarted.folders().size(), 1u);
}

TEST_F(Profiles, AMissingStoreLeavesACardThatIsOpenedDirectly)
{
    // Nothing exists at this path, so the profiles cannot be loaded. A card needs no profile and
    // must open all the same.
    setProfileStorageBaseURL(scratch("drive"));
    LibraryModel restarted;
    ASSERT_TRUE(restarted.profileStorageError());
    const Path card = makeCard({{1, {"Eins"}}});
    restarted.openRoot(card);
    waitUntilIdle(restarted);

    // Also a card put in its place is read anew.
    makeFolders(card, {{2, {"Zwei"}}});
    volumes().mountCard("Andere", "2222-3333");
    waitUntilIdle(restarted);
    EXPECT_TRUE(restarted.profileStorageError());
    EXPECT_EQ(restarted.rootURL(), card);
    EXPECT_EQ(restarted.folders().size(), 2u);
}

TEST_F(Profiles, DeletingTrashesBothFoldersOrNeither)
{
    // The archive's base does not exist yet. Deletion is refused then, because it could trash the
    // contents but not the archive that belongs to them.
    setUnassignedStorageBaseURL(scratch("drive"));
    const LibraryProfile other = openProfile(library, {}, "Ben");
    const LibraryProfile profile = openProfile(library, {{1, {"Eins"}}});
    EXPECT_EQ(failureOf(library.deleteProfile(profile.id)),
              textOf(LibraryError::unassignedStorageUnavailable));

    createDirectories(archivesRootURL(scratch("drive")));
    const Path archive = library.writableArchiveURL();
    {
        // Only calls on the archive's path fail. Both index entries and the track must still be
        // there afterwards, whichever of the two folders is moved first.
        const FailingFileSystem failing([&](const Path &path) { return path == archive ? EIO : 0; });
        EXPECT_THROW(run(library.deleteProfile(profile.id)), FileError);
    }
    EXPECT_EQ(loadProfiles().size(), 2u);
    EXPECT_THAT(titlesIn(root() / "01"), ElementsAre("Eins"));

    // This profile is not the active one, so deleting it must not change what is open.
    run(library.deleteProfile(other.id));
    EXPECT_EQ(library.activeProfileID(), profile.id);

    const ReportedFileSystem journaling(XFS_SUPER_MAGIC);
    // Returns 0 for each path and so fails nothing. It is in place for unflushedFolders, which the
    // checks below ask about the folders on both sides of the moves.
    const FailingFileSystem logged([](const Path &) { return 0; });
    auto deletion = library.deleteProfile(profile.id);
    // A reload that starts while the deletion is under way must not bring the profile back: root,
    // stored choice and lists are all empty in the end.
    library.reload();
    run(std::move(deletion));
    // Both ends of each move to the Trash are on the medium once the deletion is reported.
    for (const Path &place :
         {profileFolderURL(profile).parent_path(), trashedFiles().parent_path(), scratch("drive")})
        EXPECT_THAT(FailingFileSystem::unflushedFolders(place), IsEmpty()) << place;
    EXPECT_FALSE(library.rootURL() || storedActiveProfileID.stored() || itemExists(archive));
    EXPECT_THAT(library.folders(), IsEmpty());
    EXPECT_THAT(loadProfiles(), IsEmpty());
    EXPECT_TRUE(itemExists(trashedFiles() / uuidText(profile.id) / "Card Contents/01/001.mp3"));
}

TEST_F(Profiles, DeletingLeavesTheStoresThatWerePlacedInTheProfilesFolder)
{
    const LibraryProfile mia = openProfile(library, {{1, {"Eins"}}}, "Mia");
    // Ben's contents now lie inside Mia's folder, so trashing Mia's folder would take them along.
    run(library.createProfile("Ben", {}, ChosenFolder::at(profileFolderURL(mia))));
    const LibraryProfile ben = library.activeProfile().value();
    // Creating Ben made him active, so root is his content folder and the track becomes his.
    makeFolders(root(), {{2, {"Zwei"}}});
    const QString refusal = textOf(LibraryError::profileHoldsOtherStores);
    EXPECT_EQ(failureOf(library.deleteProfile(mia.id)), refusal);
    EXPECT_THAT(titlesIn(profileContentURL(ben) / "02"), ElementsAre("Zwei"));

    run(library.deleteProfile(ben.id));
    // The same rule for an archive: with this base, Mia's own archive lies below her profile
    // folder, but in a place that was chosen separately. The refusal keeps both the archive and
    // the contents.
    setUnassignedStorageBaseURL(profileFolderURL(mia));
    const Path archived = makeFile(archiveURL(mia, unassignedStorageBaseURL()) / "Alt.mp3");
    EXPECT_EQ(failureOf(library.deleteProfile(mia.id)), refusal);
    EXPECT_TRUE(itemExists(archived));
    EXPECT_THAT(titlesIn(profileContentURL(mia) / "01"), ElementsAre("Eins"));
    EXPECT_EQ(loadProfiles().size(), 1u);
}

TEST_F(Profiles, AnIndexWhoseFolderCannotBeFlushedAfterItsRenameIsPutBack)
{
    const LibraryProfile mia = openProfile(library, {}, "Mia");
    bool isRenamed = false;
    // Seeing a name that starts with .brumelo-write- arms the flag, and the next call with an
    // empty path, which stands for a flush, fails with EIO. The exchange disarms it at once, so
    // one such name causes one failure at most.
    const FailingFileSystem failing([&](const Path &path) {
        if (fileName(path).startsWith(".brumelo-write-"))
            isRenamed = true;
        return path.empty() && std::exchange(isRenamed, false) ? EIO : 0;
    });
    // Held as functions, because a command starts working as soon as it is called. Each may begin
    // only after the one before has failed and been undone.
    const std::function<Task<>()> commands[] = {[&] { return library.createProfile("Ben"); },
                                                [&] { return library.renameProfile(mia.id, "Mila"); },
                                                [&] { return library.deleteProfile(mia.id); }};
    for (const auto &command : commands) {
        EXPECT_THROW(run(command()), FileError);
        // Checked after each command, since an index that differs from the model would carry its
        // mistake into the next command.
        EXPECT_EQ(loadProfiles(), library.profiles());
    }
    EXPECT_EQ(names(), QStringList{"Mia"});
    EXPECT_TRUE(isDirectory(profileContentURL(mia)));
}

TEST_F(Profiles, APlaceWhoseSettingCannotBeFlushedAfterItIsWrittenStaysAsItWas)
{
    setProfileStorageBaseURL(scratch("alt"));
    // The settings themselves are written by the toolkit, whose own calls this does not see.
    const FailingFileSystem failing([](const Path &path) { return path.empty() ? EIO : 0; });
    EXPECT_THROW(setProfileStorageBaseURL(scratch("neu")), FileError);
    EXPECT_EQ(profileStorageBaseURL(), scratch("alt"));
}

TEST_F(Profiles, TheArchiveIsWritableOnlyWhenItsPlaceIsClear)
{
    // writableArchiveURL throws directly instead of returning a Task, so errorOf is enough here
    // and nothing needs to be awaited.
    const auto refusal = [&] { return errorOf([&] { library.writableArchiveURL(); }); };
    EXPECT_EQ(refusal(), textOf(LibraryError::noFolder));

    const Path folder = profileFolderURL(openProfile(library));
    // A folder under the archive's former name. Once the profile is selected again, its track is
    // found at the archive's present place.
    makeTracks(folder / "Unassigned", {"Alt"});
    library.selectProfile(*library.activeProfileID());
    EXPECT_THAT(titlesIn(library.writableArchiveURL()), ElementsAre("Alt"));

    // Now the former name exists beside an archive in use. Neither can take the other's place
    // without mixing their tracks, so writing is refused.
    createDirectory(folder / "Unassigned");
    library.refreshArchiveNameWarning();
    EXPECT_EQ(refusal(), textOf(LibraryError::archiveNameMigrationConflict));

    // A base that is a file cannot hold an archive, and counts as unavailable just like a missing
    // one.
    setUnassignedStorageBaseURL(makeFile(scratch("file")));
    library.refreshArchiveNameWarning();
    EXPECT_EQ(refusal(), textOf(LibraryError::unassignedStorageUnavailable));
    EXPECT_EQ(library.unassignedStorageError(), refusal());
}

} // namespace
} // namespace brumelo::test
