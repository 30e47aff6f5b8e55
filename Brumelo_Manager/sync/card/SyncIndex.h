#pragma once

#include "base/Path.h"
#include "library/transfer/ProgressReporter.h"
#include "sync/card/SyncPreview.h"
#include "sync/card/SyncTree.h"

#include <stop_token>
#include <unordered_map>

namespace brumelo {

struct SyncFileEntry
{
    /// Relative to the root, in NFC and in this side's spelling.
    QString path;
    bool isDirectory = false;
    /// As on a card: an MP3 of the profile counts without its pictures.
    qint64 size = 0;
    /// FAT stores times in steps of two seconds.
    qint64 modifiedTimeBucket = 0;
    /// A copy that a sync cut short left on the card. It is no entry of the card's, and goes.
    bool isLeftover = false;
};

/// The entries of one tree by their `foldedName`, since a card ignores case, Unicode form and final dots.
using SyncIndex = std::unordered_map<QString, SyncFileEntry>;

/// Everything below `root` but system metadata and the file of folder names, in every spelling that a
/// card takes for theirs. Reads no audio.
/// Throws for a symbolic link and for two names that differ only in their spelling.
SyncIndex indexSyncTree(const Path &root, SyncSide side, const ProgressSink &progress,
                        const std::stop_token &stop = {});

/// What a preview keeps of a card's entry.
CardEntryStamp stampOfCardEntry(const SyncFileEntry &entry);

/// That of the entry at `url` now; nothing where there is none.
std::optional<CardEntryStamp> currentCardStamp(const Path &url);

/// Whether the sync writes this file without its pictures.
bool isSyncedWithoutPictures(const Path &file);

} // namespace brumelo
