#pragma once

#include "sync/card/SyncPreview.h"

namespace brumelo {

class SyncTree;

/// Holds the card against what its preview saw. A card copied for a second box, or formatted again
/// with the same serial, has the volume UUID of the previewed one and may stand in its place with
/// other tracks under the names that the preview lists.
class PreviewedCard
{
public:
    /// Throws `syncTargetChanged` unless every entry that applying `preview` removes or replaces is as
    /// the preview saw it, nothing stands where it saw none, and no folder that it removes holds an
    /// entry that it did not list.
    PreviewedCard(const LibrarySyncPreview &preview, SyncTree &card);

    /// The same for one change, right before its entry is removed or replaced.
    void require(const QString &path);

private:
    void requireChange(const LibrarySyncChange &change);
    void requireEntry(const LibrarySyncChange &change);
    void requireNothingUnlisted(const LibrarySyncChange &folderThatGoes);

    SyncTree &m_card;
    /// By `foldedName`.
    std::unordered_map<QString, const LibrarySyncChange *> m_changes;
    QSet<QString> m_removed;
};

} // namespace brumelo
