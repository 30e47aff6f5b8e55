#pragma once

#include "base/Path.h"
#include "base/Task.h"

#include <QUrl>
#include <QVersionNumber>

#include <optional>

namespace brumelo {

class UpdateError : public Error
{
public:
    using Error::Error;
};

/// A release whose signature has been verified.
struct Update
{
    QVersionNumber version;
    QUrl packageURL;
    QByteArray sha256;
};

/// Finds and downloads newer releases through a signed feed; see docs/updates.md.
struct Updater
{
    QUrl feedURL;
    /// Ed25519, in Base64.
    QByteArray publicKey;
    QVersionNumber currentVersion;

    /// Nothing unless the build names both a feed and a key.
    static std::optional<Updater> fromBuildSettings();
};

/// Nothing when the feed offers nothing newer. Throws when the feed cannot be verified.
Task<std::optional<Update>> findUpdate(Updater updater);

/// Gives the package once it matches the feed's checksum; nothing else is ever written to the disk.
Task<Path> downloadUpdate(Update update);

/// Hands a package to the system's installer.
void openInstaller(const Path &package);

} // namespace brumelo
