#include "library/profiles/MoveCopies.h"

#include "base/Text.h"
#include "library/files/Attempt.h"
#include "library/profiles/StorageLocations.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/Trash.h"
#include "platform/host/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace brumelo {

namespace {

const Setting<QStringList> recordedMoveCopies{"library.storageMoveCopies"};

/// One entry of the record: the copy, and the folder chosen for it with its file system then.
struct MoveCopyRecord
{
    Path copy;
    std::optional<ChosenFolder> place;
    std::optional<MoveCopyPlacement> placement;
};

QString numberText(quint64 number)
{
    return QString::number(number);
}

QString recordText(const MoveCopyRecord &record)
{
    QJsonObject object{{"copy", toText(record.copy)}};
    if (record.place) {
        object["place"] = toText(record.place->path);
        if (const auto &fileSystem = record.place->fileSystem) {
            object["device"] = numberText(fileSystem->device);
            object["mount"] = numberText(fileSystem->mount);
            if (fileSystem->uuid)
                object["volume"] = *fileSystem->uuid;
            if (fileSystem->birth)
                object["birth"] = QString::number(fileSystem->birth->time_since_epoch().count());
        }
    }
    if (const auto &placement = record.placement) {
        object["destination"] = toText(placement->destination);
        object["previous"] = toText(placement->previous);
        QJsonArray originals;
        for (const Path &original : placement->originals)
            originals.append(toText(original));
        object["originals"] = originals;
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// An entry of an earlier form is the copy's path alone.
MoveCopyRecord parsedRecord(const QString &text)
{
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    if (!object.contains("copy"))
        return {toPath(text), std::nullopt, std::nullopt};
    MoveCopyRecord record{toPath(object["copy"].toString()), std::nullopt, std::nullopt};
    if (object.contains("place")) {
        ChosenFolder place{toPath(object["place"].toString()), std::nullopt};
        if (object.contains("device")) {
            FileSystemIdentity fileSystem{.device = object["device"].toString().toULongLong(),
                                          .mount = object["mount"].toString().toULongLong()};
            if (object.contains("volume"))
                fileSystem.uuid = object["volume"].toString();
            if (object.contains("birth"))
                fileSystem.birth =
                    FileTime(std::chrono::nanoseconds(object["birth"].toString().toLongLong()));
            place.fileSystem = fileSystem;
        }
        record.place = place;
    }
    if (object.contains("destination")) {
        record.placement = MoveCopyPlacement{
            toPath(object["destination"].toString()), toPath(object["previous"].toString()), {}};
        for (const QJsonValue &original : object["originals"].toArray())
            record.placement->originals.push_back(toPath(original.toString()));
    }
    return record;
}

/// Whether the file system that held the chosen folder holds it again, also after being mounted anew:
/// by its volume's UUID, or the folder's birth, or else as the very mount of then.
bool isBackInPlace(const ChosenFolder &place)
{
    const auto &then = place.fileSystem;
    const auto now = fileSystemOf(place.path);
    if (!then || !now)
        return false;
    if (then->uuid)
        return now->uuid == then->uuid;
    if (then->birth)
        return now->birth == then->birth;
    return now == then;
}

void store(const QStringList &copies)
{
    if (copies.isEmpty())
        recordedMoveCopies.remove();
    else
        recordedMoveCopies.set(copies);
}

void forget(const Path &copy) noexcept
{
    QStringList copies = recordedMoveCopies.get();
    if (copies.removeIf([&](const QString &text) { return parsedRecord(text).copy == copy; }) > 0)
        attempt([&] { store(copies); });
}

/// Whether nothing is left of it. A drive that is not connected can leave its mount point, or nothing.
bool isGone(const Path &copy)
{
    const Path parent = copy.parent_path();
    return !fileInfo(copy) && isDirectory(parent) && !listDirectory(parent).empty();
}

/// The stores, and the archives in the profiles' folders where no archive base is set.
Paths liveLocations(const LibraryProfiles &profiles)
{
    Paths locations = storeLocations(profiles);
    if (!unassignedStorageBaseURL()) {
        for (const LibraryProfile &profile : profiles)
            locations.push_back(archiveURL(profile, std::nullopt));
    }
    return locations;
}

bool isLive(const Path &copy, const std::optional<LibraryProfiles> &profiles)
{
    return profiles && std::ranges::any_of(liveLocations(*profiles), [&](const Path &location) {
               return isSameStorageLocation(copy, location);
           });
}

bool holdsStore(const Path &copy, const LibraryProfiles &profiles)
{
    const Paths stores = storeLocations(profiles);
    return std::ranges::any_of(stores, [&](const Path &store) { return isSameOrInside(copy, store); });
}

/// Whether a store lies in it, or it is one: a copy in a store's own folder, such as an archive in its
/// profile's folder, holds none.
bool holdsStoreWithin(const Path &copy, const LibraryProfiles &profiles)
{
    const Path folder = resolved(copy);
    return std::ranges::any_of(storeLocations(profiles),
                               [&](const Path &store) { return isWithin(resolved(store), folder); });
}

/// Where the user finds a copy: a hidden one by the folder that holds it, since its own name is the
/// program's working name.
Path shownPlace(const Path &copy)
{
    return fileName(copy).startsWith('.') ? copy.parent_path() : copy;
}

std::optional<QString> keptCopiesText(const Paths &copies, bool originalsAreWhole)
{
    if (copies.empty())
        return std::nullopt;
    QStringList places;
    for (const Path &copy : copies) {
        const QString place = formatted("„%1“", shownPlace(copy));
        if (!places.contains(place))
            places << place;
    }
    if (copies.size() == 1)
        return formatted(
            originalsAreWhole
                ? "Ein abgebrochener Umzug hat im Ordner %1 eine Kopie hinterlassen. Sie bleibt erhalten, weil darin Daten liegen, die noch verwendet werden."
                : "Ein abgebrochener Umzug hat im Ordner %1 eine Kopie hinterlassen. Sie bleibt erhalten, bis die Daten am bisherigen Ort wieder vollständig erreichbar sind.",
            places.front());
    return formatted(
        originalsAreWhole
            ? "Abgebrochene Umzüge haben %1 Kopien hinterlassen, in %2. Sie bleiben erhalten, weil darin Daten liegen, die noch verwendet werden."
            : "Abgebrochene Umzüge haben %1 Kopien hinterlassen, in %2. Sie bleiben erhalten, bis die Daten am bisherigen Ort wieder vollständig erreichbar sind.",
        int(copies.size()), places.join(" · "));
}

/// What the start finds of the data that the copies were made of.
struct Originals
{
    const std::optional<LibraryProfiles> &profiles;
    bool areWhole = false;
};

/// What lay at the destination before a move whose copy is now in use there: each store in it was
/// copied and verified, so it goes to the Trash, as the move would have put it.
void trashSetAside(const Path &previous)
{
    if (removeIfEmpty(previous)) {
        flushRemovalQuietly(previous.parent_path());
        return;
    }
    const TrashedItem trashed = moveToTrash(previous);
    Changes().folders(changedFolders(trashed)).flush();
}

/// The originals of a move killed after its switch, which it would have put into the Trash: each that is
/// there, is no store now and lies outside the copy.
void trashOriginals(const MoveCopyRecord &record, const LibraryProfiles &profiles)
{
    const Path &destination = record.placement->destination;
    for (const Path &original : record.placement->originals) {
        if (fileInfo(original) && !isLive(original, profiles) && !isSameOrInside(original, destination)
            && !holdsStoreWithin(original, profiles)) {
            const TrashedItem trashed = moveToTrash(original);
            Changes().folders(changedFolders(trashed)).flush();
        }
    }
}

/// Removes a copy that has taken its place where no setting points, and brings back what it had set
/// aside. Gives what stays.
std::optional<Path> settlePlacedCopy(const MoveCopyRecord &record, const Originals &originals)
{
    const Path &destination = record.placement->destination;
    const Path &previous = record.placement->previous;
    // What was set aside holds whatever stores lie in the copy, as they were before the move.
    const bool wasOccupied = !previous.empty();
    const bool hasSetAside = wasOccupied && fileInfo(previous).has_value();
    // Killed after the switch, before the move's clean-up; or what was set aside is back in its place,
    // and the copy has gone.
    const bool isInUse = isLive(destination, originals.profiles);
    if (isInUse || (wasOccupied && !hasSetAside)) {
        if (hasSetAside)
            trashSetAside(previous);
        // The originals wait on record until the store that replaces them is whole.
        if (isInUse && !originals.areWhole)
            return std::nullopt;
        if (isInUse)
            trashOriginals(record, *originals.profiles);
        forget(record.copy);
        return std::nullopt;
    }
    if (!originals.areWhole || (!hasSetAside && holdsStoreWithin(destination, *originals.profiles)))
        return destination;
    // The copy first takes its working name again, so that a kill in what follows leaves what a kill
    // before the copy took its place leaves: never a destination that is half removed.
    moveItem(destination, record.copy);
    Changes changes;
    changes.moved(destination, record.copy);
    if (hasSetAside) {
        moveItem(previous, destination);
        changes.moved(previous, destination);
    }
    changes.flush();
    removeItem(record.copy);
    flushRemovalQuietly(record.copy.parent_path());
    forget(record.copy);
    return std::nullopt;
}

/// Where a move was killed between setting aside what lay at its destination and putting its copy
/// there, what was set aside goes back: nothing has taken its place.
void bringBackSetAside(const MoveCopyRecord &record)
{
    if (!record.placement || record.placement->previous.empty())
        return;
    const Path &destination = record.placement->destination;
    const Path &previous = record.placement->previous;
    if (fileInfo(previous) && !fileInfo(destination)) {
        moveItem(previous, destination);
        Changes().moved(previous, destination).flush();
    }
}

std::optional<Path> settleCopy(const MoveCopyRecord &record, const Originals &originals)
{
    const Path &copy = record.copy;
    const bool isThere = fileInfo(copy).has_value();
    if (!isThere && record.placement && fileInfo(record.placement->destination))
        return settlePlacedCopy(record, originals);
    // A later move may have made it a store of its own.
    const bool isStore = isLive(copy, originals.profiles);
    if (isThere && !isStore && originals.areWhole && !holdsStore(copy, *originals.profiles)) {
        removeItem(copy);
        flushRemovalQuietly(copy.parent_path());
        forget(copy);
    } else if (isStore || isGone(copy)) {
        forget(copy);
    } else if (isThere) {
        return copy;
    }
    return std::nullopt;
}

} // namespace

void recordMoveCopy(const Path &copy, const std::optional<ChosenFolder> &place,
                    const std::optional<MoveCopyPlacement> &placement)
{
    QStringList copies = recordedMoveCopies.get();
    copies.removeIf([&](const QString &text) { return parsedRecord(text).copy == copy; });
    store(copies << recordText({copy, place, placement}));
}

void forgetMoveCopyIfGone(const Path &copy, const std::optional<ChosenFolder> &place) noexcept
{
    attempt([&] {
        if (!fileInfo(copy) && (!place || place->isThere()))
            forget(copy);
    });
}

void forgetMoveCopy(const Path &copy) noexcept
{
    forget(copy);
}

RecordedMoveCopy::RecordedMoveCopy(Path copy, std::optional<ChosenFolder> place)
    : m_copy(std::move(copy)), m_place(std::move(place))
{
    recordMoveCopy(m_copy, m_place);
}

RecordedMoveCopy::~RecordedMoveCopy()
{
    forgetMoveCopyIfGone(m_copy, m_place);
}

std::optional<QString> settleRecordedMoveCopies(const std::optional<LibraryProfiles> &profiles) noexcept
{
    const auto isWhole = [](const LibraryProfile &profile) {
        return isDirectory(profileContentURL(profile));
    };
    std::vector<MoveCopyRecord> records;
    for (const QString &text : recordedMoveCopies.get()) {
        MoveCopyRecord record = parsedRecord(text);
        // Until then what lies there is another drive's, or nothing.
        if (!record.place || isBackInPlace(*record.place))
            records.push_back(std::move(record));
    }
    // Before the originals are judged: what was set aside may be one of them.
    for (const MoveCopyRecord &record : records)
        attempt([&] { bringBackSetAside(record); });
    Originals originals{profiles};
    attempt([&] {
        originals.areWhole = profiles && !isArchiveBaseMissing() && std::ranges::all_of(*profiles, isWhole);
    });
    Paths kept;
    for (const MoveCopyRecord &record : records) {
        attempt([&] {
            if (const auto stays = settleCopy(record, originals))
                kept.push_back(*stays);
        });
    }
    return keptCopiesText(kept, originals.areWhole);
}

} // namespace brumelo
