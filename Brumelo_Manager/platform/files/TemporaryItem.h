#pragma once

#include "base/Path.h"

namespace brumelo {

/// `folder / (prefix + a new UUID + suffix)`, the form of all our working names.
Path workingPath(const Path &folder, const QString &prefix, const QString &suffix = {});

/// Removes what lies at its path when it goes out of scope. Never put the only copy of a user's file
/// into one.
class TemporaryItem
{
public:
    /// Creates nothing.
    explicit TemporaryItem(Path path) : m_path(std::move(path)) {}
    TemporaryItem(TemporaryItem &&other) noexcept;
    ~TemporaryItem();

    /// A new folder in the system's temporary folder that only the user can enter.
    static TemporaryItem privateFolder(const QString &prefix);

    const Path &path() const { return m_path; }
    void keep() { m_isKept = true; }

private:
    Path m_path;
    bool m_isKept = false;
};

} // namespace brumelo
