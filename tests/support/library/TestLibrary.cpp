/*
 * Builds folders of tagged MP3 files, mounts them as simulated cards and drives a LibraryModel
 * over them until it rests. The builders rest on one another, from tracks to numbered folders to a
 * card, and opening a card or profile ends with a wait for idle, so that a test reads a finished
 * scan. CardOnItsOwnDisk keeps its files apart from the mount point and joins the two with a
 * symbolic link, which it can cut and restore while the files stay.
 */
#include "support/library/TestLibrary.h"

#include "audiofiles/ID3Tag.h"
#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brumelo::test {

Path makeTracks(const Path &folder, const QStringList &titles)
{
    createDirectories(folder);
    for (qsizetype index = 0; index < titles.size(); ++index)
        makeTaggedMP3(folder / trackFileName(index), {.title = titles[index]});
    return folder;
}

Path makeFolders(const Path &root, const FolderTitles &folders)
{
    createDirectories(root);
    for (const auto &[number, titles] : folders)
        makeTracks(root / numberedFolderName(number), titles);
    return root;
}

Path makeCard(const FolderTitles &folders, const QString &label, const std::optional<QString> &uuid)
{
    // Filled before it is mounted, so that a discovery recognises it.
    const Path root = makeFolders(scratch("media") / label, folders);
    for (const char *name : systemFolderNames)
        makeTaggedMP3(root / name / "0001.mp3", {.title = "Ansage"});
    return volumes().mountCard(label, uuid);
}

// Members are initialised in the order of their declaration, so m_disk exists before m_files is
// made below it. The link has to be in place before mountCard announces the card.
CardOnItsOwnDisk::CardOnItsOwnDisk(const FolderTitles &folders, const std::optional<QString> &uuid)
    : m_disk(workingPath("/dev/shm", "test-")),
      m_files(makeFolders(m_disk.path() / "card", folders)),
      m_mountPoint(scratch("media/BRUMELO")),
      m_uuid(uuid)
{
    for (const char *name : systemFolderNames)
        makeTaggedMP3(m_files / name / "0001.mp3", {.title = "Ansage"});
    createDirectories(m_mountPoint.parent_path());
    std::filesystem::create_directory_symlink(m_files, m_mountPoint);
    volumes().mountCard("BRUMELO", uuid);
}

// unlinkat without flags removes the link and not what it points to, so files() keeps the tracks.
void CardOnItsOwnDisk::pull(bool announce) noexcept
{
    // Straight to the kernel, since the calls of the library would ask the verdict again.
    ::syscall(SYS_unlinkat, AT_FDCWD, m_mountPoint.c_str(), 0);
    ::syscall(SYS_mkdirat, AT_FDCWD, m_mountPoint.c_str(), 0755);
    if (announce)
        volumes().unmount(m_mountPoint);
}

void CardOnItsOwnDisk::plugBackIn()
{
    // The empty folder that pull left holds the name, and a link cannot be made over it.
    removeItem(m_mountPoint);
    std::filesystem::create_directory_symlink(m_files, m_mountPoint);
    volumes().mountCard("BRUMELO", m_uuid);
}

void CardOnItsOwnDisk::plugInAnother(const std::optional<QString> &uuid)
{
    removeItem(m_mountPoint);
    std::filesystem::create_directory_symlink(m_files, m_mountPoint);
    swap(uuid);
}

void CardOnItsOwnDisk::swap(const std::optional<QString> &uuid)
{
    const Path former = m_disk.path() / "former";
    // Copying back gives the folders new inodes, which a move alone would keep. m_files keeps its
    // path, so the link at the mount point leads to the copy without being touched.
    moveItem(m_files, former);
    std::filesystem::copy(former, m_files, std::filesystem::copy_options::recursive);
    removeItem(former);
    volumes().mountCard("BRUMELO", uuid);
}

Path openCard(LibraryModel &library, const FolderTitles &folders)
{
    const Path root = makeCard(folders);
    library.openRoot(root);
    waitUntilIdle(library);
    return root;
}

LibraryProfile openProfile(LibraryModel &library, const FolderTitles &folders, const QString &name)
{
    finish(library, library.createProfile(name));
    // Written straight to the disk and not through the library, which therefore has to rescan.
    makeFolders(library.rootURL().value(), folders);
    rescan(library);
    return library.activeProfile().value();
}

void waitUntilIdle(LibraryModel &library)
{
    const auto isIdle = [&] {
        return library.queue().isIdle() && !library.isLoading() && !library.isRearranging()
               && !library.isDiscoveringVolumes();
    };
    // Whatever settle lets run may start new work, so rest counts only if it still holds
    // afterwards.
    do {
        if (!waitUntil(isIdle))
            throw std::runtime_error("The library did not come to rest.");
        settle();
    } while (!isIdle());
}

void rescan(LibraryModel &library)
{
    library.reload();
    waitUntilIdle(library);
}

QStringList titlesOf(const MusicTracks &tracks)
{
    QStringList titles;
    for (const MusicTrack &track : tracks)
        titles << track.title;
    return titles;
}

QStringList titlesIn(const Path &folder)
{
    QStringList titles;
    for (const Path &file : listMP3Files(folder))
        titles << ID3Tag::readMetadata(file).title;
    return titles;
}

TrackIDs idsOf(const LibraryModel &library, const QStringList &titles)
{
    TrackIDs ids;
    for (const MusicTrack &track : library.visibleTracks()) {
        if (titles.contains(track.title))
            ids.insert(track.url);
    }
    return ids;
}

} // namespace brumelo::test
