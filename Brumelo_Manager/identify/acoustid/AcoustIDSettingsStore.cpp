/*
 * Loads the key from the keychain or, failing that, from the settings file, and saves it to the
 * keychain alone. Each successful save also rewrites the file as an empty object, so a key left
 * there cannot come back after the stored one was removed.
 */
#include "identify/acoustid/AcoustIDSettingsStore.h"

#include "base/Json.h"
#include "base/Text.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "platform/keychain/Keychain.h"

namespace brumelo::AcoustIDSettingsStore {

namespace {

const KeychainItem clientKeyItem{"app.vorlix.brumelo.acoustid", "clientKey"};

// A blank key counts as none, so loadClientKey goes on to the file when the keychain holds only
// spaces.
std::optional<QString> usable(const std::optional<QString> &key)
{
    return key && !isBlank(*key) ? std::optional(key->trimmed()) : std::nullopt;
}

} // namespace

Path settingsFileURL()
{
    return applicationSupportFolder() / "settings.json";
}

Task<std::optional<QString>> loadClientKey()
{
    try {
        if (const auto key = usable(co_await keychain::read(clientKeyItem)))
            co_return key;
        if (!itemExists(settingsFileURL()))
            co_return std::nullopt;
        co_return usable(Json::parse(readFile(settingsFileURL()))["acoustidClientKey"].optional(&Json::text));
    } catch (const Error &error) {
        throw AcoustIDError(AcoustIDError::settingsFile, error.message());
    }
}

Task<> saveClientKey(QString key)
{
    try {
        // The keychain comes first: if it throws, the file and a key in it stay as they were.
        if (isBlank(key))
            co_await keychain::remove(clientKeyItem);
        else
            co_await keychain::write(clientKeyItem, key.trimmed());
        createDirectories(settingsFileURL().parent_path(), Access::ownerOnly);
        writeFileAtomically(settingsFileURL(), "{}", Access::ownerOnly);
    } catch (const Error &error) {
        throw AcoustIDError(AcoustIDError::settingsFile, error.message());
    }
}

} // namespace brumelo::AcoustIDSettingsStore
