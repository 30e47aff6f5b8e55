#pragma once

#include "Caller.h"

namespace brumelo::formatter {

struct ErasedCard
{
    QString mountPath;
    QString volumeUUID;
};

/// Erases the disk of the volume at `volumePath` as one MBR partition with FAT32 and mounts it for
/// the caller. Throws `FormatError`; nothing is undone.
ErasedCard formatVolume(const QString &volumePath, const QString &expectedUUID, const Caller &caller);

} // namespace brumelo::formatter
