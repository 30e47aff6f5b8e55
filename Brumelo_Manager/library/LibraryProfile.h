#pragma once

#include <QDateTime>
#include <QUuid>

#include <optional>
#include <vector>

namespace brumelo {

/// A copy of one card's contents on this computer, with an archive of its own.
struct LibraryProfile
{
    QUuid id;
    QString name;
    /// The card that the profile belongs to.
    std::optional<QString> boundVolumeUUID;
    QDateTime createdAt;
    /// Where this one profile is stored, instead of with the others.
    std::optional<QString> customStorageBasePath;

    bool operator==(const LibraryProfile &) const = default;
};

using LibraryProfiles = std::vector<LibraryProfile>;

} // namespace brumelo
