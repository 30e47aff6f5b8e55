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

struct LibrarySyncChange
{
    /// Relative to either root, in NFC, with "/" between its components.
    QString path;
    LibrarySyncOperation operation = LibrarySyncOperation::added;
    /// These two describe the card's entry for a removal, else the profile's.
    bool isDirectory = false;
    qint64 size = 0;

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

    /// Files and folders alike; the other three count files only.
    int removalCount() const;
    int localOnlyFileCount() const;
    int cardOnlyFileCount() const;
    int changedFileCount() const;
};

} // namespace brumelo
