/*
 * Reads and writes the JSON index of the profiles. Loading and saving first work out the root from
 * the stored base and refuse to go on when a chosen base has no store; the functions that take a
 * root skip that check and work where they are told.
 */
#include "library/profiles/ProfileStore.h"

#include "base/Json.h"
#include "base/Text.h"
#include "base/Uuid.h"
#include "library/LibraryError.h"
#include "library/profiles/StorageLocations.h"
#include "platform/files/Files.h"

#include <algorithm>

namespace brumelo {

namespace {

constexpr auto indexFileName = "profiles.json";

LibraryProfile readProfile(const Json &json)
{
    return {.id = json["id"].uuid(),
            .name = json["name"].text(),
            .boundVolumeUUID = json["boundVolumeUUID"].optional(&Json::text),
            .createdAt = json["createdAt"].date(),
            .customStorageBasePath = json["customStorageBasePath"].optional(&Json::text)};
}

QJsonObject toJson(const LibraryProfile &profile)
{
    // The two optional fields are left out when unset rather than written as null. A field added
    // here needs its counterpart in readProfile, or it is lost at the next load and save.
    QJsonObject json{
        {"id", uuidText(profile.id)}, {"name", profile.name}, {"createdAt", toJsonDate(profile.createdAt)}};
    if (profile.boundVolumeUUID)
        json["boundVolumeUUID"] = *profile.boundVolumeUUID;
    if (profile.customStorageBasePath)
        json["customStorageBasePath"] = *profile.customStorageBasePath;
    return json;
}

} // namespace

LibraryProfiles loadProfiles()
{
    const auto base = profileStorageBaseURL();
    const Path root = profilesRootURL(base);
    // This must come before the test for the index: an unplugged drive would otherwise look like a
    // first start with no profiles. Without a base, a missing root is normal and leads to the
    // empty result below.
    if (base && !itemExists(root))
        throw LibraryError(LibraryError::profileStorageUnavailable);
    if (!fileInfo(root / indexFileName))
        return {};
    return sortedByName(readProfilesFile(root));
}

void saveProfiles(const LibraryProfiles &profiles)
{
    const auto base = profileStorageBaseURL();
    const Path root = profilesRootURL(base);
    // A store below a base that is not there has its drive elsewhere, and would be hidden by it.
    if (base && !isDirectory(root))
        throw LibraryError(LibraryError::profileStorageUnavailable);
    writeProfilesFile(profiles, root);
}

void writeProfilesFile(const LibraryProfiles &profiles, const Path &root)
{
    QJsonArray records;
    for (const LibraryProfile &profile : profiles)
        records.append(toJson(profile));
    // Creates the default root on the first save. For a chosen base, saveProfiles has already made
    // sure that the root is there.
    createDirectories(root);
    writeFileAtomically(root / indexFileName, writeJson(records, JsonStyle::pretty));
}

LibraryProfiles readProfilesFile(const Path &root)
{
    return Json::parse(readFile(root / indexFileName)).list(readProfile);
}

LibraryProfiles sortedByName(LibraryProfiles profiles)
{
    // The list is taken by value, so the caller's own order stays as it was.
    std::ranges::sort(profiles, naturalLess, &LibraryProfile::name);
    return profiles;
}

} // namespace brumelo
