#include "library/files/MoveJournal.h"

#include "audiofiles/LocalMetadataCatalog.h"
#include "base/Json.h"
#include "library/CardLayout.h"
#include "library/files/Attempt.h"
#include "library/transfer/FileDigest.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"

#include <QJsonArray>

#include <algorithm>

namespace brumelo {

namespace {

constexpr auto journalName = "journal.json";
constexpr auto towardTargetsName = "journal-targets.json";

std::optional<Path> trackOfKey(const QString &key, const CatalogFolders &folders)
{
    // Only a name of the profile's own: none that climbs out of it, or into a working folder.
    const QStringList parts = key.split('/');
    const bool isPlain = parts.size() >= 2 && std::ranges::none_of(parts.mid(1), [](const QString &part) {
                             return part.isEmpty() || part.startsWith('.');
                         });
    if (!isPlain || (parts.front() != u"contents" && parts.front() != u"archive"))
        return std::nullopt;
    Path track = parts.front() == u"contents" ? folders.contents : folders.archive;
    for (const QString &part : parts.mid(1))
        track /= toPath(part);
    return track;
}

MoveJournal::Entry entryOf(const Json &json, const CatalogFolders &folders)
{
    const auto from = trackOfKey(json["from"].text(), folders);
    const auto to = trackOfKey(json["to"].text(), folders);
    if (!from || !to)
        throw JsonError("A journal names a place outside its profile.");
    return {*from, *to, json["record"].optional(&LocalTrackMetadataRecord::fromJson),
            json["copy"].optional(&Json::boolean).value_or(false)};
}

/// Each track is where it came from or where it went; after a move to another volume that was cut
/// short, or for a copy, in both places. A name that a move leaves and a copy takes belongs to the copy
/// once the moved track has arrived.
void settleDirectMoves(const std::vector<MoveJournal::Entry> &entries, const ProfileCatalog &catalog)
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
        if (fileInfo(entry.from) && (entry.isCopy || !isTaken(entry.from)))
            placed.emplace_back(entry.from, *entry.record);
        if (fileInfo(entry.to) && hasLeft(entry.to))
            placed.emplace_back(entry.to, *entry.record);
    }
    catalog.placeRecords(vacated, placed);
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

} // namespace

TrackRecords writeMoveJournal(const Path &staging, const RecordMoves &moves, const ProfileCatalog &catalog,
                              bool isDirect, const RecordMoves &copies)
{
    const auto &folders = catalog.folders();
    const TrackRecords records = recordsToFollow(moves, copies, catalog);
    if (!folders || records.empty())
        return {};

    QJsonArray entries;
    for (const RecordMoves *list : {&moves, &copies}) {
        for (const RecordMove &move : *list) {
            const auto from = catalogKey(move.from, *folders);
            const auto to = catalogKey(move.to, *folders);
            if (!from || !to)
                return {};
            QJsonObject entry{{"from", *from}, {"to", *to}};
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

void moveWithJournal(const Path &root, const RecordMoves &moves, const ProfileCatalog &catalog,
                     const std::function<void()> &work, const RecordMoves &copies)
{
    if (recordsToFollow(moves, copies, catalog).empty()) {
        work();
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
    };
    try {
        naming(first, [&] { writeMoveJournal(folder, moves, catalog, true, copies); });
        work();
    } catch (const std::exception &) {
        // Its undo may have stopped half way.
        if (!attempt([&] {
                if (const auto journal = readMoveJournal(folder, catalog))
                    settleMoveJournal(folder, *journal, catalog);
            }))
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

std::optional<MoveJournal> readMoveJournal(const Path &staging, const ProfileCatalog &catalog)
{
    const auto &folders = catalog.folders();
    if (!folders)
        return std::nullopt;
    MoveJournal journal;
    journal.isTowardTargets = fileInfo(staging / towardTargetsName).has_value();
    const Path file = staging / (journal.isTowardTargets ? towardTargetsName : journalName);
    if (!journal.isTowardTargets && !fileInfo(file))
        return std::nullopt;
    try {
        const Json json = Json::parse(readFile(file));
        journal.isDirect = json["direct"].optional(&Json::boolean).value_or(false);
        journal.entries = json["tracks"].list([&](const Json &entry) { return entryOf(entry, *folders); });
    } catch (const JsonError &) {
        return std::nullopt;
    }
    return journal;
}

TrackRecords settleMoveJournal(const Path &staging, const MoveJournal &journal, const ProfileCatalog &catalog)
{
    const auto &entries = journal.entries;
    if (journal.isDirect) {
        settleDirectMoves(entries, catalog);
        return {};
    }
    std::vector<bool> isStaged;
    for (std::size_t index = 0; index < entries.size(); ++index)
        isStaged.push_back(fileInfo(staging / trackFileName(index)).has_value());
    // The tracks go into the staging folder one after the other, and then out of it in the same order;
    // an undo goes back the same way. So while the first one waits, or none has moved yet, the others
    // are where they came from; otherwise at their targets.
    const bool isTowardTargets =
        journal.isTowardTargets
        || (!isStaged.empty() && !isStaged.front() && std::ranges::find(isStaged, true) != isStaged.end());
    if (isTowardTargets && !journal.isTowardTargets) {
        const RecordMove mark = towardTargets(staging);
        moveItem(mark.from, mark.to);
    }

    Paths vacated;
    // Where the journal's tracks are now; a track of another that holds a place keeps its own record.
    Paths held;
    TrackRecords placed;
    TrackRecords waiting;
    // Back to their origins the last first, so that a second crash leaves a state that reads the same.
    for (std::size_t step = 0; step < entries.size(); ++step) {
        const std::size_t index = isTowardTargets ? step : entries.size() - 1 - step;
        const MoveJournal::Entry &entry = entries[index];
        const Path &place = isTowardTargets ? entry.to : entry.from;
        const Path waits = staging / trackFileName(index);
        vacated.push_back(entry.from);
        bool isPlaced = !isStaged[index];
        if (!isPlaced && !fileInfo(place) && isDirectory(place.parent_path())) {
            moveItem(waits, place);
            flushDirectory(place.parent_path());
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
            waiting.emplace_back(waits, *entry.record);
    }
    std::erase_if(vacated, [&](const Path &track) {
        return fileInfo(track) && std::ranges::find(held, track) == held.end();
    });
    catalog.placeRecords(vacated, placed);
    return waiting;
}

} // namespace brumelo
