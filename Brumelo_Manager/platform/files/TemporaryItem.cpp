/*
 * Gives working items unique names, removes them when their owner goes out of scope and clears
 * away what earlier runs left. A `TemporaryItem` holds a claim on its path in a process-wide set
 * behind a lock, and the cleanup passes over claimed paths, so that it can run beside operations
 * on other threads.
 */
#include "platform/files/TemporaryItem.h"

#include "base/Uuid.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"

#include <QRegularExpression>

#include <mutex>
#include <set>

namespace brumelo {

Path workingPath(const Path &folder, const QString &prefix, const QString &suffix)
{
    return folder / QString(prefix + newUuidText() + suffix);
}

namespace {

std::mutex claimsLock;
std::multiset<Path> claims;

} // namespace

WorkingItemClaim::WorkingItemClaim(Path path) : m_path(std::move(path))
{
    const std::scoped_lock lock(claimsLock);
    claims.insert(m_path);
}

WorkingItemClaim::~WorkingItemClaim()
{
    const std::scoped_lock lock(claimsLock);
    // Erases a single entry through its iterator. Erasing by value would also drop other claims on
    // the same path, which has to stay claimed until the last one goes.
    claims.erase(claims.find(m_path));
}

bool WorkingItemClaim::isClaimed(const Path &path)
{
    const std::scoped_lock lock(claimsLock);
    return claims.contains(path);
}

void removeAbandonedTemporaryItems() noexcept
{
    // Tools' files, conversions, downloads, review and work folders: copies, all of them.
    static const QRegularExpression pattern(
        R"(^brumelo-[a-z]+(-[a-z]+)*-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}(\.[A-Za-z0-9]+)?$)");
    try {
        for (const DirectoryEntry &entry : listDirectory(temporaryFolder())) {
            if (pattern.match(entry.name).hasMatch() && !WorkingItemClaim::isClaimed(entry.path))
                removeQuietly(entry.path);
        }
    } catch (const FileError &) {
        // They stay for the next start.
    }
}

TemporaryItem::TemporaryItem(Path path)
    : m_path(std::move(path)), m_claim(std::make_unique<WorkingItemClaim>(m_path))
{
}

// The source counts as kept from here on, so that its destructor leaves the item to the new owner.
TemporaryItem::TemporaryItem(TemporaryItem &&other) noexcept
    : m_path(std::move(other.m_path)),
      m_isKept(std::exchange(other.m_isKept, true)),
      m_claim(std::move(other.m_claim))
{
}

TemporaryItem::~TemporaryItem()
{
    // The claim is released after this body, so the path stays claimed during the removal.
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
