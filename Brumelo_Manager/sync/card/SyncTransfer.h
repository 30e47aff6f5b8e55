#pragma once

#include "library/transfer/ProgressReporter.h"
#include "sync/card/SyncPreview.h"

#include <functional>
#include <stop_token>

/// The blocking work that follows a preview. No file is ever half written under its own name, every
/// copy carries the time of its source, and returning means that the data is flushed.
namespace brumelo {

/// Carries the changes out on the card; MP3 files arrive without their pictures.
void performSync(const LibrarySyncPreview &preview, const Path &contentURL, const ProgressSink &progress,
                 const std::stop_token &stop = {});

/// Copies the card-only entries into the profile without replacing anything, those that the sync leaves
/// on the card among them, and counts the files.
/// When `confirmSource` throws after the copying, the profile is given back what this added to it.
int performRecovery(const LibrarySyncPreview &preview, const Path &contentURL, const ProgressSink &progress,
                    const std::stop_token &stop = {}, const std::function<void()> &confirmSource = {});

} // namespace brumelo
