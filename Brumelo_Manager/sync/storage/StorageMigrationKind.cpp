/*
 * Gives each kind of move its German title; `profileName` appears only in the one for a single
 * profile.
 */
#include "sync/storage/StorageMigrationKind.h"

#include "base/Text.h"

namespace brumelo {

QString StorageMigrationKind::title() const
{
    switch (scope) {
    case Scope::profile:
        return formatted("Speicherort von „%1“ ändern", profileName);
    case Scope::profiles:
        return "Alle lokalen Profile zusammenführen";
    case Scope::unassigned:
        return "Archiv umziehen";
    }
    Q_UNREACHABLE();
}

} // namespace brumelo
