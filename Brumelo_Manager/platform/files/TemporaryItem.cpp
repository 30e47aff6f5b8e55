#include "platform/files/TemporaryItem.h"

#include "base/Uuid.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"

namespace brumelo {

Path workingPath(const Path &folder, const QString &prefix, const QString &suffix)
{
    return folder / QString(prefix + newUuidText() + suffix);
}

TemporaryItem::TemporaryItem(TemporaryItem &&other) noexcept
    : m_path(std::move(other.m_path)), m_isKept(std::exchange(other.m_isKept, true))
{
}

TemporaryItem::~TemporaryItem()
{
    if (!m_isKept && itemExists(m_path))
        removeQuietly(m_path);
}

TemporaryItem TemporaryItem::privateFolder(const QString &prefix)
{
    const Path path = workingPath(temporaryFolder(), prefix);
    createDirectory(path, Access::ownerOnly);
    return TemporaryItem(path);
}

} // namespace brumelo
