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
#include "platform/files/Flushing.h"
#include "platform/files/TemporaryItem.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace brumelo {

namespace {

constexpr auto workingPrefix = ".brumelo-";

/// The file names that say that a track is damaged: "007 (beschädigt).mp3".
constexpr auto damagedSuffix = " (beschädigt)";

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
        const auto journal = readMoveJournal(leftover.path, journalPlaces(m_catalog, m_root));
        if (!journal)
            return;
        // Without its records its tracks wait for a later scan.
        m_unsettled.insert(leftover.path);
        SettledJournal settled = settleMoveJournal(leftover.path, *journal, m_catalog);
        if (!std::ranges::all_of(journal->entries, &std::optional<MoveJournal::Entry>::has_value))
            m_partlyKnown.try_emplace(leftover.path, settled.isTowardTargets,
                                      std::set<Path>(settled.held.begin(), settled.held.end()));
        else
            m_known.insert(leftover.path);
        for (auto &[file, record] : settled.waiting)
            m_records.insert_or_assign(file, record);
        for (const Path &place : settled.placed) {
            count(labelOf(place.parent_path()).into);
            m_settledInto[leftover.path].push_back(place.parent_path());
        }
        for (CutShortTrack &track : settled.cutShort)
            m_cutShort.insert_or_assign(track.staged, std::move(track));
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

        const Path home = leftover.path.parent_path();
        Plan plan;
        Paths files;
        for (const Path &file : audioFilesOf(leftover.path)) {
            if (const auto cut = m_cutShort.find(file); cut != m_cutShort.end())
                keepDamaged(file, cut->second.name,
                            isDirectory(cut->second.folder) ? cut->second.folder : home, plan);
            else if (fileInfo(file).value_or(FileInfo()).size == 0)
                keepDamaged(file, fileName(file), home, plan);
            else
                files.push_back(file);
        }
        if (leftover.folderNumber) {
            setArrivalsRecordsAside(leftover.path, home);
            files = intoFolder(files, home, plan);
        } else if (home != m_root)
            files = intoNamedPlace(files, home, plan);
        if (!files.empty())
            overflow(files, leftover.folderNumber, plan);
        bringBack(plan);

        // What has been brought back stays there only once it is on the medium, also what its journal
        // put in place.
        Changes{leftover.path}.folders(m_settledInto[leftover.path]).flush();
        // Its tracks have their records now.
        if (audioFilesOf(leftover.path).empty())
            removeMoveJournal(leftover.path);
        if (std::ranges::all_of(listDirectory(leftover.path), isDisposable)) {
            removeItem(leftover.path);
            flushRemovalQuietly(leftover.path.parent_path());
        }
    }

    LeftoverRecovery result() const { return {m_counts, m_damaged}; }

private:
    /// How the status line names a place.
    struct Label
    {
        QString into;
        QString in;
    };

    struct Return
    {
        Path file;
        Path target;
        Label label;
        bool isDamaged = false;
    };

    using Plan = std::vector<Return>;

    Label labelOf(const Path &folder) const
    {
        if (folder == m_archive)
            return {"ins Archiv", "im Archiv"};
        const QString name = folder.parent_path() == m_root && folderNumberOf(fileName(folder))
                                 ? "Ordner " + fileName(folder)
                                 : fileName(folder);
        return {formatted("nach „%1“", name), formatted("in „%1“", name)};
    }

    void count(const QString &place)
    {
        const auto counted = std::ranges::find(m_counts, place, &RecoveredTracks::place);
        if (counted != m_counts.end())
            ++counted->count;
        else
            m_counts.push_back({place, 1});
    }

    ArchiveNames &namesIn(const Path &folder) { return m_names.try_emplace(folder, folder).first->second; }

    /// Beside the tracks of `folder`, under a name that the scan does not take for a track.
    void keepDamaged(const Path &file, const QString &name, const Path &folder, Plan &plan)
    {
        const Path target =
            namesIn(folder).uniqueArchiveFileName(folder / (fileStem(toPath(name)) + damagedSuffix + ".mp3"));
        plan.push_back({file, target, labelOf(folder), true});
    }

    /// Once the tracks of a renumbering have begun to leave its staging folder for their new names, the
    /// records under those names are the former tracks'. Without a journal that says which track went
    /// where, no track of the folder can be given the record under its name.
    void setArrivalsRecordsAside(const Path &staging, const Path &folder)
    {
        if (m_known.contains(staging) || !fileName(staging).startsWith(renumberStagingPrefix))
            return;
        const RecordMove mark = towardTargets(staging);
        bool isTowardTargets =
            fileInfo(mark.to) || (!fileInfo(staging / trackFileName(0)) && !audioFilesOf(staging).empty());
        std::set<Path> held;
        if (const auto known = m_partlyKnown.find(staging); known != m_partlyKnown.end())
            std::tie(isTowardTargets, held) = known->second;
        if (!isTowardTargets)
            return;
        Paths arrivals;
        for (const Path &track : listTrackFiles(folder)) {
            if (!held.contains(track))
                arrivals.push_back(track);
        }
        m_catalog.setRecordsAside(arrivals);
    }

    /// Behind the folder's tracks, up to 255; gives the files that did not fit.
    Paths intoFolder(const Paths &files, const Path &folder, Plan &plan)
    {
        if (files.empty())
            return {};
        // A reorder that was cut short leaves gaps where its tracks were, and their records, of which
        // nobody can tell whose each is.
        std::set<QString> taken;
        for (const Path &track : listTrackFiles(folder))
            taken.insert(fileName(track).toLower());
        Paths vacant;
        for (std::size_t position = 0; position < maximumTrackCount; ++position) {
            if (!taken.contains(trackFileName(position)))
                vacant.push_back(folder / trackFileName(position));
        }
        m_catalog.setRecordsAside(vacant);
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
                plan.push_back({file, target, labelOf(folder)});
        }
        return rest;
    }

    /// Under free names beside what the place holds.
    Paths intoNamedPlace(const Paths &files, const Path &place, Plan &plan)
    {
        for (const Path &file : files)
            plan.push_back({file, namesIn(place).uniqueArchiveFileName(file), labelOf(place)});
        return {};
    }

    /// Into a new collection named after the folder, or without an archive into a free numbered
    /// folder. Whatever finds no place stays where it is.
    void overflow(const Paths &files, std::optional<int> number, Plan &plan)
    {
        if (m_archive && number) {
            const FolderNames names = readFolderNames(m_root);
            const auto name = names.find(*number);
            const MusicFolder folder{.number = *number,
                                     .url = m_root / numberedFolderName(*number),
                                     .customName =
                                         name != names.end() ? std::optional(name->second) : std::nullopt};
            const Path collection = namesIn(*m_archive).archiveCollectionURL(folder);
            createDirectory(collection);
            intoNamedPlace(files, collection, plan);
            return;
        }
        for (int free = 1; free <= maximumFolderNumber; ++free) {
            const Path folder = m_root / numberedFolderName(free);
            if (!isFolderSlotFree(free, m_root) || (itemExists(folder) && !isDirectory(folder)))
                continue;
            if (!itemExists(folder))
                createDirectory(folder);
            intoFolder(files, folder, plan);
            return;
        }
    }

    void bringBack(const Plan &plan)
    {
        Paths targets;
        for (const Return &item : plan)
            targets.push_back(item.target);
        // Whatever record a new name holds belongs to a track that had that name before.
        m_catalog.setRecordsAside(targets);

        TrackRecords known;
        Changes changes;
        const auto finish = [&] {
            changes.flush();
            m_catalog.placeRecords({}, known);
        };
        try {
            for (const Return &item : plan) {
                moveItem(item.file, item.target);
                changes.moved(item.file, item.target);
                if (item.isDamaged) {
                    m_damaged.push_back({fileName(item.target), item.label.in});
                    continue;
                }
                count(item.label.into);
                if (const auto record = m_records.find(item.file); record != m_records.end())
                    known.emplace_back(item.target, record->second);
            }
        } catch (const std::exception &) {
            attempt(finish);
            throw;
        }
        finish();
    }

    Path m_root;
    std::optional<Path> m_archive;
    const ProfileCatalog &m_catalog;
    /// Of the tracks that a journal could not bring to their place.
    std::map<Path, LocalTrackMetadataRecord> m_records;
    std::map<Path, CutShortTrack> m_cutShort;
    /// The folders into which a working folder's journal has put its tracks back.
    std::map<Path, Paths> m_settledInto;
    std::map<Path, ArchiveNames> m_names;
    std::set<Path> m_unsettled;
    /// Working folders whose journal named every track, and those of which it named only some: whether
    /// the tracks were on their way to their targets, and where those that it names are now.
    std::set<Path> m_known;
    std::map<Path, std::pair<bool, std::set<Path>>> m_partlyKnown;
    std::vector<RecoveredTracks> m_counts;
    std::vector<DamagedTrack> m_damaged;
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

LeftoverRecovery recoverLeftovers(const std::vector<Leftover> &leftovers, const Path &root,
                                  const std::optional<Path> &archive, const ProfileCatalog &catalog)
{
    Recovery recovery(root, archive, catalog);
    // What cannot be brought back now stays for the next scan.
    for (const Leftover &leftover : leftovers)
        attempt([&] { recovery.settle(leftover); });
    for (const Leftover &leftover : leftovers)
        attempt([&] { recovery.recover(leftover); });
    return recovery.result();
}

namespace {

QString recoveredText(const std::vector<RecoveredTracks> &recovered)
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

/// After the tracks that came back, or on its own.
QString damagedText(const std::vector<DamagedTrack> &damaged, bool isAlone)
{
    const QString origin = isAlone ? " aus einem unterbrochenen Vorgang" : "";
    if (damaged.size() == 1) {
        return formatted("1 beschädigter Track%1 liegt als „%2“ %3.", origin, damaged.front().name,
                         damaged.front().place);
    }
    std::vector<RecoveredTracks> places;
    for (const DamagedTrack &track : damaged) {
        const auto counted = std::ranges::find(places, track.place, &RecoveredTracks::place);
        if (counted != places.end())
            ++counted->count;
        else
            places.push_back({track.place, 1});
    }
    if (places.size() == 1) {
        return formatted("%1 beschädigte Tracks%2 liegen mit „(beschädigt)“ im Namen %3.", damaged.size(),
                         origin, places.front().place);
    }
    QStringList counts;
    for (const RecoveredTracks &place : places)
        counts << formatted("%1 %2", place.count, place.place);
    return formatted("%1 beschädigte Tracks%2 liegen mit „(beschädigt)“ im Namen: %3.", damaged.size(),
                     origin, counts.join(", "));
}

} // namespace

QString recoveryText(const LeftoverRecovery &recovery)
{
    QStringList sentences;
    if (!recovery.recovered.empty())
        sentences << recoveredText(recovery.recovered);
    if (!recovery.damaged.empty())
        sentences << damagedText(recovery.damaged, recovery.recovered.empty());
    return sentences.join(' ');
}

} // namespace brumelo
