#include "library/files/Leftovers.h"

#include "base/Text.h"
#include "library/CardLayout.h"
#include "library/files/ArchiveNames.h"
#include "library/files/Attempt.h"
#include "library/files/FolderFiles.h"
#include "library/files/FolderNames.h"
#include "library/files/MoveJournal.h"
#include "library/files/Numbering.h"
#include "library/transfer/SystemMetadata.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace brumelo {

namespace {

constexpr auto workingPrefix = ".brumelo-";

/// Where tracks came back to, as the status line says it.
QString into(const QString &place)
{
    return formatted("nach „%1“", place);
}

/// The MP3 files of a working folder, in the order of their names.
Paths audioFilesOf(const Path &folder)
{
    Paths files;
    for (const DirectoryEntry &entry : listDirectory(folder)) {
        if (entry.kind == FileKind::regular && !entry.isHidden() && lowerExtension(entry.path) == u"mp3")
            files.push_back(entry.path);
    }
    return files;
}

bool isDisposable(const DirectoryEntry &entry)
{
    return isSystemMetadata(entry.name) || (isWorkingName(entry.name) && holdsNoUserData(entry.name));
}

/// Brings back the files of one place, and counts them for the status line.
class Recovery
{
public:
    Recovery(Path root, std::optional<Path> archive, const ProfileCatalog &catalog)
        : m_root(std::move(root)), m_archive(std::move(archive)), m_catalog(catalog)
    {
    }

    /// Before anything else is brought back, which could take the places that a journal names.
    void settle(const Leftover &leftover)
    {
        if (leftover.kind != FileKind::directory || WorkingItemClaim::isClaimed(leftover.path))
            return;
        const auto journal = readMoveJournal(leftover.path, m_catalog);
        if (!journal)
            return;
        // Without its records its tracks wait for a later scan.
        m_unsettled.insert(leftover.path);
        for (auto &[file, record] : settleMoveJournal(leftover.path, *journal, m_catalog))
            m_records.insert_or_assign(file, record);
        m_unsettled.erase(leftover.path);
    }

    void recover(const Leftover &leftover)
    {
        if (WorkingItemClaim::isClaimed(leftover.path) || isSyncLeftover(fileName(leftover.path))
            || m_unsettled.contains(leftover.path))
            return;
        if (holdsNoUserData(fileName(leftover.path))) {
            removeItem(leftover.path);
            return;
        }
        if (leftover.kind != FileKind::directory)
            return;

        Paths files = audioFilesOf(leftover.path);
        const Path parent = leftover.path.parent_path();
        if (leftover.folderNumber)
            files = intoFolder(files, parent);
        else if (parent == m_archive)
            files = intoNamedPlace(files, *m_archive, "ins Archiv");
        else if (parent != m_root)
            files = intoNamedPlace(files, parent, into(fileName(parent)));
        if (!files.empty())
            files = overflow(files, leftover.folderNumber);

        // Its tracks have their records now.
        if (audioFilesOf(leftover.path).empty())
            removeMoveJournal(leftover.path);
        if (std::ranges::all_of(listDirectory(leftover.path), isDisposable))
            removeItem(leftover.path);
    }

    std::vector<RecoveredTracks> counts() const { return m_counts; }

private:
    /// Behind the folder's tracks, up to 255; gives the files that did not fit.
    Paths intoFolder(const Paths &files, const Path &folder)
    {
        // A reorder that was cut short leaves gaps where its tracks were.
        renumberFolderTracks(folder, m_catalog);
        Paths rest;
        auto number = int(listTrackFiles(folder).size());
        for (const Path &file : files) {
            if (number >= int(maximumTrackCount)) {
                rest.push_back(file);
                continue;
            }
            const Path target = childIgnoringCase(folder, trackFileName(number++));
            if (itemExists(target))
                rest.push_back(file);
            else
                bringBack(file, target, into("Ordner " + fileName(folder)));
        }
        return rest;
    }

    /// Under free names beside what the place holds.
    Paths intoNamedPlace(const Paths &files, const Path &place, const QString &label)
    {
        ArchiveNames names(place);
        for (const Path &file : files)
            bringBack(file, names.uniqueArchiveFileName(file), label);
        return {};
    }

    /// Into a new collection named after the folder, or without an archive into a free numbered
    /// folder. Whatever finds no place stays where it is.
    Paths overflow(const Paths &files, std::optional<int> number)
    {
        if (m_archive && number) {
            const FolderNames names = readFolderNames(m_root);
            const auto name = names.find(*number);
            const MusicFolder folder{.number = *number,
                                     .url = m_root / numberedFolderName(*number),
                                     .customName =
                                         name != names.end() ? std::optional(name->second) : std::nullopt};
            const Path collection = ArchiveNames(*m_archive).archiveCollectionURL(folder);
            createDirectory(collection);
            return intoNamedPlace(files, collection, into(fileName(collection)));
        }
        for (int free = 1; free <= maximumFolderNumber; ++free) {
            const Path folder = m_root / numberedFolderName(free);
            if (!isFolderSlotFree(free, m_root) || (itemExists(folder) && !isDirectory(folder)))
                continue;
            if (!itemExists(folder))
                createDirectory(folder);
            return intoFolder(files, folder);
        }
        return files;
    }

    void bringBack(const Path &file, const Path &target, const QString &place)
    {
        moveItem(file, target);
        flushDirectory(target.parent_path());
        if (const auto record = m_records.find(file); record != m_records.end())
            m_catalog.placeRecords({}, {{target, record->second}});
        const auto counted = std::ranges::find(m_counts, place, &RecoveredTracks::place);
        if (counted != m_counts.end())
            ++counted->count;
        else
            m_counts.push_back({place, 1});
    }

    Path m_root;
    std::optional<Path> m_archive;
    const ProfileCatalog &m_catalog;
    /// Of the tracks that a journal could not bring to their place.
    std::map<Path, LocalTrackMetadataRecord> m_records;
    std::set<Path> m_unsettled;
    std::vector<RecoveredTracks> m_counts;
};

} // namespace

bool isWorkingName(const QString &name)
{
    static const QRegularExpression pattern(
        R"(^\.brumelo-[a-z]+(-[a-z]+)*-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}(\.[a-z]+)?$)");
    return name.startsWith(workingPrefix) && pattern.match(name).hasMatch();
}

bool isSyncLeftover(const QString &name)
{
    return name.startsWith(".brumelo-sync-");
}

bool holdsNoUserData(const QString &name)
{
    // A restore copies a collection, which stays in the archive until the copies have their folder.
    return name.endsWith(".tmp") || name.endsWith(".partial") || name.startsWith(".brumelo-move-")
           || (name.startsWith(".brumelo-restore-") && !name.startsWith(".brumelo-restore-empty-"));
}

std::vector<RecoveredTracks> recoverLeftovers(const std::vector<Leftover> &leftovers, const Path &root,
                                              const std::optional<Path> &archive,
                                              const ProfileCatalog &catalog)
{
    Recovery recovery(root, archive, catalog);
    // What cannot be brought back now stays for the next scan.
    for (const Leftover &leftover : leftovers)
        attempt([&] { recovery.settle(leftover); });
    for (const Leftover &leftover : leftovers)
        attempt([&] { recovery.recover(leftover); });
    return recovery.counts();
}

QString recoveryText(const std::vector<RecoveredTracks> &recovered)
{
    if (recovered.size() == 1) {
        const RecoveredTracks &only = recovered.front();
        return formatted(only.count == 1 ? "%1 Track aus einem unterbrochenen Vorgang %2 zurückgeholt."
                                         : "%1 Tracks aus einem unterbrochenen Vorgang %2 zurückgeholt.",
                         only.count, only.place);
    }
    int total = 0;
    QStringList places;
    for (const RecoveredTracks &tracks : recovered) {
        total += tracks.count;
        places << formatted("%1 %2", tracks.count, tracks.place);
    }
    return formatted("%1 Tracks aus einem unterbrochenen Vorgang zurückgeholt: %2.", total,
                     places.join(", "));
}

} // namespace brumelo
