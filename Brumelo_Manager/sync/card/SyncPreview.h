#pragma once

#include "base/Path.h"

#include <QStringList>
#include <QUuid>

#include <optional>

namespace brumelo {

/// In the order in which a preview lists them.
enum class LibrarySyncOperation {
    /// On both sides, but different in kind, size or content.
    updated,
    /// Only in the profile.
    added,
    /// Only on the card.
    removed,
};

/// What a preview saw of an entry of the card: what tells one file from another without reading it.
struct CardEntryStamp
{
    bool isDirectory = false;
    /// Both 0 for a folder.
    qint64 size = 0;
    /// FAT stores times in steps of two seconds.
    qint64 modifiedTimeBucket = 0;

    bool operator==(const CardEntryStamp &) const = default;
};

struct LibrarySyncChange
{
    /// Relative to either root, in NFC, with "/" between its components.
    QString path;
    LibrarySyncOperation operation = LibrarySyncOperation::added;
    /// These two describe the card's entry for a removal, else the profile's.
    bool isDirectory = false;
    qint64 size = 0;
    /// The card's entry at this path when the preview looked; nothing where it had none. A card copied
    /// for a second box has the same volume UUID, so the apply holds each entry against this before it
    /// removes or replaces it.
    std::optional<CardEntryStamp> onCard = std::nullopt;

    bool operator==(const LibrarySyncChange &) const = default;
};

using LibrarySyncChanges = std::vector<LibrarySyncChange>;

/// By operation, then by path as a file manager sorts.
bool syncChangeOrder(const LibrarySyncChange &first, const LibrarySyncChange &second);

/// What a sync would do to one card.
struct LibrarySyncPreview
{
    QUuid profileID;
    Path targetURL;
    QString targetName;
    std::optional<QString> targetUUID;
    /// The profile belongs to another card.
    bool requiresRebinding = false;
    /// The profile belongs to no card yet, or this card cannot be told from others.
    bool requiresBinding = false;
    LibrarySyncChanges changes;
    /// Copies that a sync cut short left on the card, in its spelling. They are no change of their own
    /// and are not shown; applying the preview removes them.
    QStringList leftovers;
    /// Entries only on the card that applying the preview leaves there: the box's announcements in a
    /// system folder in which the profile has no file, as a profile made empty has none. The family
    /// has no other copy of them. Each as a removal would be, in `syncChangeOrder`; a recovery takes
    /// them into the profile, and from then on they are synced as any other file.
    LibrarySyncChanges keptOnCard;
    /// Files of the profile that applying the preview leaves out: one that has the name of a system
    /// folder whose announcements stay cannot take its place on the card. While it has that name, a
    /// recovery cannot take that folder's announcements into the profile either.
    QStringList leftOut;

    /// Files and folders alike; the other four count files only.
    int removalCount() const;
    int localOnlyFileCount() const;
    int cardOnlyFileCount() const;
    int changedFileCount() const;
    int keptFileCount() const;
    /// The files only on the card that a recovery can take into the profile: none where the profile
    /// has a file of the name of their folder.
    int recoverableFileCount() const;
    /// Those of them that the sync leaves on the card.
    int recoverableKeptFileCount() const;
};

} // namespace brumelo
