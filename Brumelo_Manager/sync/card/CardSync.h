#pragma once

#include "base/Task.h"
#include "sync/card/SyncPreview.h"

#include <stop_token>

/// The commands that bring a local profile and its card together. While one runs, the library is
/// `isSyncing`, shows the steps in `syncProgress`, and holds back its other changes to files.
namespace brumelo {

class LibraryModel;
struct BrumeloMountedVolume;

/// Compares a profile with a card and writes nothing.
Task<LibrarySyncPreview> previewSync(LibraryModel &library, QUuid profileID, BrumeloMountedVolume volume,
                                     std::stop_token stop = {});

/// Binds the profile to the previewed card and makes that card equal to it. After a failure the card
/// keeps the steps done so far, and a new preview shows what remains.
Task<> applySync(LibraryModel &library, LibrarySyncPreview preview, std::stop_token stop = {});

/// Copies into the profile what lies only on the card, and gives the number of files added.
Task<int> recoverMissingLocalFiles(LibraryModel &library, LibrarySyncPreview preview,
                                   std::stop_token stop = {});

} // namespace brumelo
