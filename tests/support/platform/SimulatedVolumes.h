#pragma once

#include "platform/volumes/VolumeService.h"

#include <functional>
#include <mutex>

namespace brumelo::test {

/// Folders of the sandbox that pass for mounted volumes. Every test starts with none mounted; reach
/// them through `volumes()`. Usable from any thread.
class SimulatedVolumes : public VolumeService
{
public:
    static constexpr VolumeCapacity defaultCapacity{16'000'000'000, 12'000'000'000};

    SimulatedVolumes();
    ~SimulatedVolumes() override;

    /// Mounts a removable card at `scratch("media/<label>")`, on a disk of its own, and gives that folder.
    Path mountCard(const QString &label = "BRUMELO", const std::optional<QString> &uuid = "1AB0-9D35");

    /// Creates the folder if need be, and replaces a volume that is mounted there.
    Path mount(const Volume &volume);

    /// The folder and its files stay.
    void unmount(const Path &mountPoint);

    /// For all volumes.
    void setCapacity(std::optional<VolumeCapacity> capacity);

    /// Runs on the ejecting thread before the volume goes; throw a `VolumeError` to refuse.
    void beforeEject(std::function<void()> action);

    std::vector<Volume> mountedVolumes() const override;
    std::optional<VolumeCapacity> capacity(const Path &path) const override;
    /// Unknown, as without sysfs.
    std::optional<qint64> diskSize(const QString &disk) const override;
    void eject(const Path &mountPoint) override;

private:
    void announceChange();

    mutable std::mutex m_mutex;
    std::vector<Volume> m_volumes;
    std::optional<VolumeCapacity> m_capacity = defaultCapacity;
    std::function<void()> m_beforeEject;
};

/// Those of the running test.
SimulatedVolumes &volumes();

} // namespace brumelo::test
