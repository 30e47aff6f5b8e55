#pragma once

#include "base/Path.h"
#include "base/Task.h"
#include "identify/acoustid/AcoustIDError.h"

#include <optional>

/// Keeps the user's AcoustID application key in the keychain. Failures are `AcoustIDError::settingsFile`.
namespace brumelo::AcoustIDSettingsStore {

/// Read for a key when the keychain holds none, and only ever written without one.
Path settingsFileURL();

/// Trimmed, and never empty.
Task<std::optional<QString>> loadClientKey();

/// A blank key removes the stored one.
Task<> saveClientKey(QString key);

} // namespace brumelo::AcoustIDSettingsStore
