#pragma once

#include "base/Path.h"

#include <memory>

namespace brumelo {

/// `folder / (prefix + a new UUID + suffix)`, the form of all our working names.
Path workingPath(const Path &folder, const QString &prefix, const QString &suffix = {});

/// Marks a working item as in use by an operation of this process while it lives, so that the scan,
/// which brings back what a crash left behind, passes over it.
class WorkingItemClaim
{
public:
    explicit WorkingItemClaim(Path path);
    ~WorkingItemClaim();
    Q_DISABLE_COPY_MOVE(WorkingItemClaim)

    /// Whether a claim on this path lives, on any thread.
    static bool isClaimed(const Path &path);

private:
    Path m_path;
};

/// Removes from the system's temporary folder what earlier runs left there under our working names and
/// no operation of this process uses. Only one instance of the program may run. Blocks.
void removeAbandonedTemporaryItems() noexcept;

/// Removes what lies at its path when it goes out of scope. Never put the only copy of a user's file
/// into one.
class TemporaryItem
{
public:
    /// Creates nothing.
    explicit TemporaryItem(Path path);
    TemporaryItem(TemporaryItem &&other) noexcept;
    ~TemporaryItem();

    /// A new folder in the system's temporary folder that only the user can enter.
    static TemporaryItem privateFolder(const QString &prefix);

    const Path &path() const { return m_path; }
    void keep() { m_isKept = true; }

private:
    Path m_path;
    bool m_isKept = false;
    std::unique_ptr<WorkingItemClaim> m_claim;
};

} // namespace brumelo
