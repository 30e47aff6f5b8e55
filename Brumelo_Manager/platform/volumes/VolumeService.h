#pragma once

#include "base/Error.h"
#include "base/Path.h"

#include <QObject>

#include <optional>
#include <vector>

namespace brumelo {

/// A mounted file system on a local disk.
struct Volume
{
    Path mountPoint;
    /// Empty when it has none.
    QString label;
    std::optional<QString> uuid;
    /// Removable or ejectable.
    bool isRemovable = false;
    /// The same for all volumes on one disk, which erasing the disk takes together. Empty when unknown.
    QString disk;

    bool operator==(const Volume &) const = default;
};

/// In bytes.
struct VolumeCapacity
{
    qint64 total = 0;
    qint64 available = 0;
    /// What each file takes at the least, a FAT's cluster; 0 when unknown.
    qint64 cluster = 0;
};

/// A volume could not be unmounted or ejected.
class VolumeError : public Error
{
public:
    using Error::Error;
};

/// The host's volumes. All functions block, may be called on any thread, and answer for this very
/// moment, never from a cache.
class VolumeService : public QObject
{
    Q_OBJECT

public:
    /// Without pseudo, network and snap mounts. What cannot be found out is left out; never throws.
    virtual std::vector<Volume> mountedVolumes() const = 0;

    /// Of the volume that holds `path`; nothing when it cannot be read.
    virtual std::optional<VolumeCapacity> capacity(const Path &path) const = 0;

    /// In bytes, of the whole disk that `Volume::disk` names; nothing when it cannot be read.
    virtual std::optional<qint64> diskSize(const QString &disk) const = 0;

    /// Returns when the data is flushed and the volume is unmounted and ejected.
    /// Throws `VolumeError`, or `FileError` when the data could not be flushed.
    virtual void eject(const Path &mountPoint) = 0;

    /// The volume mounted exactly at `path`, after resolving links. Nothing for any other folder, such
    /// as the one that a pulled card leaves behind.
    std::optional<Volume> volumeAt(const Path &path) const;

signals:
    /// A volume was mounted or unmounted. Emitted on the main thread.
    void volumesChanged();
};

/// The host's service, unless another one was set.
VolumeService &volumeService();

/// Null goes back to the host's. The caller keeps ownership.
void setVolumeService(VolumeService *service);

} // namespace brumelo
