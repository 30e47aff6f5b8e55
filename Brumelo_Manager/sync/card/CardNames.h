#pragma once

#include "sync/card/SyncPreview.h"

namespace brumelo {

/// Throws `SyncError` for the first part of a relative path that FAT refuses as a name, named with
/// the path as far as that part: a name of dots alone, one with a character that FAT forbids, or one
/// that ends in a blank once FAT has dropped its final dots. (A name too long for FAT is too long for
/// the profile's folder as well.)
void requireNamesForCard(const QString &path);

class SyncTree;

/// Throws `SyncError` for a change that the card would refuse, or take for another entry of its own:
/// every name that is to be written, and every new one, which the card must not already find.
void requireWritableOnCard(const LibrarySyncChanges &changes, SyncTree &card);

} // namespace brumelo
