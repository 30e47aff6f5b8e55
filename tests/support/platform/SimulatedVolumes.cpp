/*
 * Acts as the volume service by keeping a list of volumes, whose mount points are ordinary
 * folders. `mount` and `unmount` change the list under `m_mutex` and announce the change once it
 * is released; `eject` runs the test's action and then unmounts. The constructor registers the
 * object as the service, so it has to exist before code asks for volumes.
 */
#include "support/platform/SimulatedVolumes.h"

#include "platform/files/Files.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {

SimulatedVolumes::SimulatedVolumes()
{
    setVolumeService(this);
}

SimulatedVolumes::~SimulatedVolumes()
{
    setVolumeService(nullptr);
}

Path SimulatedVolumes::mountCard(const QString &label, const std::optional<QString> &uuid)
{
    return mount({.mountPoint = scratch("media") / label,
                  .label = label,
                  .uuid = uuid,
                  .isRemovable = true,
                  .disk = "disk of " + label});
}

Path SimulatedVolumes::mount(const Volume &volume)
{
    // Comes before the volume is listed, so whoever sees the volume also finds its folder.
    createDirectories(volume.mountPoint);
    {
        const std::scoped_lock lock(m_mutex);
        // The mount point alone identifies a volume here; two with the same label or UUID can be
        // mounted side by side.
        std::erase_if(m_volumes, [&](const Volume &other) { return other.mountPoint == volume.mountPoint; });
        m_volumes.push_back(volume);
    }
    // Outside the lock, which isn't recursive: a slot that is called directly and asks for
    // `mountedVolumes` would otherwise deadlock.
    announceChange();
    return volume.mountPoint;
}

void SimulatedVolumes::unmount(const Path &mountPoint)
{
    {
        const std::scoped_lock lock(m_mutex);
        std::erase_if(m_volumes, [&](const Volume &volume) { return volume.mountPoint == mountPoint; });
    }
    announceChange();
}

void SimulatedVolumes::setCapacity(std::optional<VolumeCapacity> capacity)
{
    const std::scoped_lock lock(m_mutex);
    m_capacity = capacity;
}

void SimulatedVolumes::beforeEject(std::function<void()> action)
{
    const std::scoped_lock lock(m_mutex);
    m_beforeEject = std::move(action);
}

std::vector<Volume> SimulatedVolumes::mountedVolumes() const
{
    const std::scoped_lock lock(m_mutex);
    return m_volumes;
}

std::optional<VolumeCapacity> SimulatedVolumes::capacity(const Path &) const
{
    const std::scoped_lock lock(m_mutex);
    return m_capacity;
}

std::optional<qint64> SimulatedVolumes::diskSize(const QString &) const
{
    return std::nullopt;
}

void SimulatedVolumes::eject(const Path &mountPoint)
{
    std::unique_lock lock(m_mutex);
    // Copied so that it runs without the lock, and may itself call `unmount` or `setCapacity`.
    const auto action = m_beforeEject;
    lock.unlock();

    if (action)
        action();
    // Asked only now, since the action may have unmounted the volume.
    if (!volumeAt(mountPoint))
        throw VolumeError("Nicht eingehängt.");
    unmount(mountPoint);
}

void SimulatedVolumes::announceChange()
{
    // Emits at once on this object's own thread; from another thread the call is queued to it.
    QMetaObject::invokeMethod(this, &VolumeService::volumesChanged);
}

SimulatedVolumes &volumes()
{
    // Throws `std::bad_cast` where another service is registered.
    return dynamic_cast<SimulatedVolumes &>(volumeService());
}

} // namespace brumelo::test
