#pragma once

#include <QString>
#include <QUuid>

namespace brumelo {

/// What a storage move takes to another place: `StorageMigrationKind::profile(id, name)`,
/// `StorageMigrationKind::profiles()` or `StorageMigrationKind::unassigned()`, which is the archive.
struct StorageMigrationKind
{
    enum class Scope { profile, profiles, unassigned };

    Scope scope;
    /// Only for a single profile.
    QUuid profileID = {};
    QString profileName = {};

    static StorageMigrationKind profile(QUuid id, QString name)
    {
        return {Scope::profile, id, std::move(name)};
    }
    static StorageMigrationKind profiles() { return {Scope::profiles}; }
    static StorageMigrationKind unassigned() { return {Scope::unassigned}; }

    QString title() const;
};

} // namespace brumelo
