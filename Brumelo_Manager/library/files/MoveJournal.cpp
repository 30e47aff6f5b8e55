#include "library/files/MoveJournal.h"

#include "audiofiles/LocalMetadataCatalog.h"
#include "base/Json.h"
#include "library/CardLayout.h"
#include "library/files/Attempt.h"
#include "library/transfer/FileDigest.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/TemporaryItem.h"

#include <QJsonArray>

#include <algorithm>
#include <chrono>
#include <ranges>

namespace brumelo {

namespace {

constexpr auto journalName = "journal.json";
constexpr auto towardTargetsName = "journal-targets.json";

using Entries = std::vector<MoveJournal::Entry>;

/// Only a place that the scan shows: a track of a numbered folder, or an MP3 file of the archive or of
/// one of its collections. None that climbs out of them, or into a working folder.
std::optional<Path> placeOfKey(const QString &key, const CatalogFolders &places)
{
    const QStringList parts = key.split('/');
    if (std::ranges::any_of(parts,
                            [](const QString &part) { return part.isEmpty() || part.startsWith('.'); }))
        return std::nullopt;
    const bool isTrack = parts.size() == 3 && parts.front() == u"contents" && folderNumberOf(parts[1])
                         && isTrackFileName(parts[2]);
    const bool isArchived = (parts.size() == 2 || parts.size() == 3) && parts.front() == u"archive"
                            && !places.archive.empty() && parts.back().endsWith(u".mp3", Qt::CaseInsensitive);
    if (!isTrack && !isArchived)
        return std::nullopt;
    Path place = isTrack ? places.contents : places.archive;
    for (const QString &part : parts.mid(1))
        place /= toPath(part);
    return place;
}

std::optional<MoveJournal::Entry> entryOf(const Json &json, const CatalogFolders &places)
{
    const auto from = placeOfKey(json["from"].text(), places);
    const auto to = placeOfKey(json["to"].text(), places);
    if (!from || !to)
        return std::nullopt;
    const auto modified = json["modified"].optional(&Json::text);
    return MoveJournal::Entry{
        *from,
        *to,
        json["record"].optional(&LocalTrackMetadataRecord::fromJson),
        json["copy"].optional(&Json::boolean).value_or(false),
        json["size"].optional(&Json::integer),
        modified ? std::optional(FileTime(std::chrono::nanoseconds(modified->toLongLong()))) : std::nullopt};
}

QJsonObject jsonOf(const QString &from, const QString &to, const Path &track)
{
    QJsonObject entry{{"from", from}, {"to", to}};
    // A track that waits can so be told from what a power cut left of it.
    if (const auto info = fileInfo(track)) {
        entry.insert("size", info->size);
        entry.insert("modified", QString::number(info->modified.time_since_epoch().count()));
    }
    return entry;
}

/// Whether a file has the size and the modification time that the journal gives its track, which moves
/// and copies keep. FAT keeps times in steps of two seconds, and a remount reads them so.
bool hasSizeAndTimeOf(const FileInfo &info, const MoveJournal::Entry &entry)
{
    using namespace std::chrono_literals;
    return !entry.size
           || (info.size == *entry.size
               && (!entry.modified || std::chrono::abs(info.modified - *entry.modified) < 2s));
}

/// Whether the file at `place` is the entry's track, as far as the journal can tell: a copy has the
/// bytes of its original as well.
bool holdsTrackOf(const Path &place, const MoveJournal::Entry &entry)
{
    const auto info = fileInfo(place);
    if (!info || !hasSizeAndTimeOf(*info, entry))
        return false;
    return !entry.isCopy || place == entry.from || !fileInfo(entry.from)
           || fileDigest(place) == fileDigest(entry.from);
}

/// Removes the records of `vacated`, whose tracks take them along, and places the records that the
/// journal knows. Any other record that a place holds belongs to a track that had that name before, and
/// is kept aside.
void placeJournalRecords(const Paths &vacated, const TrackRecords &placed, const ProfileCatalog &catalog)
{
    Paths displaced;
    for (const Path &place : placed | std::views::keys) {
        if (std::ranges::find(vacated, place) == vacated.end())
            displaced.push_back(place);
    }
    catalog.setRecordsAside(displaced);
    catalog.placeRecords(vacated, placed);
}

/// Each track is where it came from or where it went; after a move to another volume that was cut
/// short, or for a copy, in both places. A name that a move leaves and a copy takes belongs to the copy
/// once the moved track has arrived.
void settleDirectMoves(const Entries &entries, const ProfileCatalog &catalog)
{
    const auto hasLeft = [&](const Path &name) {
        const auto outgoing = std::ranges::find_if(
            entries, [&](const MoveJournal::Entry &entry) { return !entry.isCopy && entry.from == name; });
        return outgoing == entries.end() || fileInfo(outgoing->to).has_value();
    };
    const auto isTaken = [&](const Path &name) {
        return std::ranges::any_of(entries, [&](const MoveJournal::Entry &entry) {
            return entry.to == name && fileInfo(name) && hasLeft(name);
        });
    };
    Paths vacated;
    TrackRecords placed;
    for (const MoveJournal::Entry &entry : entries) {
        vacated.push_back(entry.from);
        if (!entry.record)
            continue;
        if (holdsTrackOf(entry.from, entry) && (entry.isCopy || !isTaken(entry.from)))
            placed.emplace_back(entry.from, *entry.record);
        if (holdsTrackOf(entry.to, entry) && hasLeft(entry.to))
            placed.emplace_back(entry.to, *entry.record);
    }
    placeJournalRecords(vacated, placed, catalog);
}

/// A catalog that cannot be read holds no record to follow; the operation fails where it reaches it.
TrackRecords recordsToFollow(const RecordMoves &moves, const RecordMoves &copies,
                             const ProfileCatalog &catalog)
{
    Paths tracks;
    for (const RecordMoves *list : {&moves, &copies}) {
        for (const RecordMove &move : *list)
            tracks.push_back(move.from);
    }
    try {
        return catalog.recordsOf(tracks);
    } catch (const LocalMetadataStoreError &) {
        return {};
    }
}

/// A power cut on FAT can leave a moved file's new entry without its clusters: empty, or shorter.
bool isCutShort(const FileInfo &staged, const MoveJournal::Entry &entry)
{
    return entry.size ? staged.size < *entry.size : staged.size == 0;
}

/// Whether the track is still whole where it came from: the cut may also have kept its former entry.
/// Only while no track of the journal has arrived at its target, none can have taken that place.
bool isWholeAtOrigin(const MoveJournal::Entry &entry, bool isTowardTargets)
{
    const auto info = isTowardTargets || !entry.size ? std::nullopt : fileInfo(entry.from);
    return info && info->kind == FileKind::regular && hasSizeAndTimeOf(*info, entry);
}

/// What a cut left of a track on its way to `place` holds nothing: a whole one that waits may take it.
bool isEmptyLeftOf(const Path &place, const FileInfo &waiting, const MoveJournal::Entry &entry)
{
    const auto info = fileInfo(place);
    return info && info->kind == FileKind::regular && info->size == 0 && waiting.size > 0 && entry.size
           && waiting.size == *entry.size;
}

} // namespace

CatalogFolders journalPlaces(const ProfileCatalog &catalog, const Path &root)
{
    return catalog.folders().value_or(CatalogFolders{root, {}});
}

TrackRecords writeMoveJournal(const Path &staging, const CatalogFolders &places, const RecordMoves &moves,
                              const ProfileCatalog &catalog, bool isDirect, const RecordMoves &copies)
{
    const TrackRecords records = recordsToFollow(moves, copies, catalog);
    QJsonArray entries;
    for (const RecordMoves *list : {&moves, &copies}) {
        for (const RecordMove &move : *list) {
            const auto from = catalogKey(move.from, places);
            const auto to = catalogKey(move.to, places);
            if (!from || !to)
                return {};
            QJsonObject entry = jsonOf(*from, *to, move.from);
            if (list == &copies)
                entry.insert("copy", true);
            const auto record = std::ranges::find(records, move.from, &TrackRecords::value_type::first);
            if (record != records.end())
                entry.insert("record", record->second.toJson());
            entries.append(entry);
        }
    }
    writeFileAtomically(staging / journalName,
                        writeJson(QJsonObject{{"version", 1}, {"direct", isDirect}, {"tracks", entries}},
                                  JsonStyle::compact));
    return records;
}

namespace {

/// What a failed `work` and its undo have moved stays where it is only once each file system that it
/// reached is flushed: FAT writes a moved entry without its clusters. Gives whether that has been done.
bool flushAfterFailure(const Path &root, const RecordMoves &moves, const RecordMoves &copies)
{
    return !attempt([&] {
        Changes changes{root};
        for (const RecordMoves *list : {&moves, &copies}) {
            for (const RecordMove &move : *list) {
                // A folder that the work had not made yet, or that went with its undo, has its entry in
                // its parent.
                for (Path place : {move.from.parent_path(), move.to.parent_path()}) {
                    while (!fileInfo(place) && place.has_relative_path())
                        place = place.parent_path();
                    changes.folder(place);
                }
            }
        }
        changes.flush();
    });
}

} // namespace

void moveWithJournal(const Path &root, const RecordMoves &moves, const ProfileCatalog &catalog,
                     const std::function<void()> &work, const RecordMoves &copies)
{
    if (recordsToFollow(moves, copies, catalog).empty()) {
        try {
            work();
        } catch (const std::exception &) {
            flushAfterFailure(root, moves, copies);
            throw;
        }
        return;
    }

    const Path folder = workingPath(root, ".brumelo-records-");
    const WorkingItemClaim claim(folder);
    // The user knows the tracks, not the journal's folder.
    const Path &first = moves.empty() ? copies.front().from : moves.front().from;
    naming(first, [&] { createDirectory(folder); });
    const auto remove = [&] {
        removeMoveJournal(folder);
        removeIfEmpty(folder);
        flushRemovalQuietly(root);
    };
    try {
        naming(first, [&] { writeMoveJournal(folder, *catalog.folders(), moves, catalog, true, copies); });
        work();
    } catch (const std::exception &) {
        // Its undo may have stopped half way.
        // The journal goes only once what it explains is on the medium.
        if (!attempt([&] {
                if (const auto journal = readMoveJournal(folder, *catalog.folders()))
                    settleMoveJournal(folder, *journal, catalog);
            })
            && flushAfterFailure(root, moves, copies))
            remove();
        throw;
    }
    remove();
}

RecordMove towardTargets(const Path &staging)
{
    return {staging / journalName, staging / towardTargetsName};
}

void removeMoveJournal(const Path &staging) noexcept
{
    for (const char *name : {journalName, towardTargetsName}) {
        if (fileInfo(staging / name))
            removeQuietly(staging / name);
    }
}

std::optional<MoveJournal> readMoveJournal(const Path &staging, const CatalogFolders &places)
{
    MoveJournal journal;
    journal.isTowardTargets = fileInfo(staging / towardTargetsName).has_value();
    const Path file = staging / (journal.isTowardTargets ? towardTargetsName : journalName);
    if (!journal.isTowardTargets && !fileInfo(file))
        return std::nullopt;
    try {
        const Json json = Json::parse(readFile(file));
        journal.isDirect = json["direct"].optional(&Json::boolean).value_or(false);
        journal.entries = json["tracks"].list([&](const Json &entry) { return entryOf(entry, places); });
    } catch (const JsonError &) {
        return std::nullopt;
    }
    return journal;
}

SettledJournal settleMoveJournal(const Path &staging, const MoveJournal &journal,
                                 const ProfileCatalog &catalog)
{
    const auto &entries = journal.entries;
    if (journal.isDirect) {
        Entries known;
        for (const auto &entry : entries) {
            if (entry)
                known.push_back(*entry);
        }
        settleDirectMoves(known, catalog);
        return {};
    }
    std::vector<std::optional<FileInfo>> staged;
    for (std::size_t index = 0; index < entries.size(); ++index)
        staged.push_back(fileInfo(staging / trackFileName(index)));
    const auto isStaged = [&](std::size_t index) { return staged[index].has_value(); };
    // The tracks go into the staging folder one after the other, and then out of it in the same order;
    // an undo goes back the same way. So while the first one waits, or none has moved yet, the others
    // are where they came from; otherwise at their targets.
    const bool isTowardTargets = journal.isTowardTargets
                                 || (!entries.empty() && !isStaged(0)
                                     && std::ranges::any_of(staged, &std::optional<FileInfo>::has_value));
    if (isTowardTargets && !journal.isTowardTargets) {
        const RecordMove mark = towardTargets(staging);
        moveItem(mark.from, mark.to);
    }

    SettledJournal settled{.isTowardTargets = isTowardTargets};
    Paths vacated;
    // A track of another that holds a place keeps its own record.
    Paths &held = settled.held;
    TrackRecords placed;
    TrackRecords unclaimed;
    // Back to their origins the last first, so that a second crash leaves a state that reads the same.
    for (std::size_t step = 0; step < entries.size(); ++step) {
        const std::size_t index = isTowardTargets ? step : entries.size() - 1 - step;
        if (!entries[index])
            continue;
        const MoveJournal::Entry &entry = *entries[index];
        const Path &place = isTowardTargets ? entry.to : entry.from;
        const Path waits = staging / trackFileName(index);
        vacated.push_back(entry.from);

        if (isStaged(index) && isCutShort(*staged[index], entry)) {
            if (isWholeAtOrigin(entry, isTowardTargets)) {
                removeItem(waits);
                held.push_back(entry.from);
                if (entry.record)
                    placed.emplace_back(entry.from, *entry.record);
            } else {
                settled.cutShort.push_back({waits, fileName(entry.from), place.parent_path()});
                if (entry.record)
                    unclaimed.emplace_back(place, *entry.record);
            }
            continue;
        }

        bool isPlaced = !isStaged(index);
        if (!isPlaced && isEmptyLeftOf(place, *staged[index], entry))
            removeItem(place);
        if (!isPlaced && !fileInfo(place) && isDirectory(place.parent_path())) {
            // On the medium before the journal goes (`recoverLeftovers`).
            moveItem(waits, place);
            settled.placed.push_back(place);
            isPlaced = true;
        }
        // A move to another volume that was cut short leaves a whole copy at the target as well.
        const bool isAtPlace = isPlaced || (fileInfo(place) && fileDigest(place) == fileDigest(waits));
        if (isAtPlace)
            held.push_back(place);
        if (!entry.record)
            continue;
        if (isAtPlace)
            placed.emplace_back(place, *entry.record);
        if (!isPlaced)
            settled.waiting.emplace_back(waits, *entry.record);
    }
    std::erase_if(vacated, [&](const Path &track) {
        return fileInfo(track) && std::ranges::find(held, track) == held.end();
    });
    // The record under a place that a track of the journal holds is the one that the journal gives it.
    Paths displaced;
    for (const Path &place : held) {
        if (std::ranges::find(vacated, place) == vacated.end())
            displaced.push_back(place);
    }
    catalog.setRecordsAside(displaced, unclaimed);
    placeJournalRecords(vacated, placed, catalog);
    return settled;
}

} // namespace brumelo
