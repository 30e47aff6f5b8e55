/*
 * Renames each old folder in turn and collects warnings, so that one failed pair does not keep the
 * others from being tried.
 */
#include "library/transfer/LegacyArchiveFolders.h"

#include "base/Text.h"
#include "platform/files/Files.h"

namespace brumelo {

QStringList renameLegacyArchiveFolders(const std::vector<FolderRename> &pairs)
{
    QStringList warnings;
    for (const auto &[oldURL, newURL] : pairs) {
        // Also the normal case after a successful rename, which makes it harmless to run this at
        // every start.
        if (!itemExists(oldURL))
            continue;
        // Tested before the move, so that existing content is neither replaced nor mixed.
        if (itemExists(newURL)) {
            warnings << formatted(
                "Sowohl der alte Ordner „%1“ als auch der neue Archivordner „%2“ sind vorhanden. Beide bleiben unverändert; löse den Konflikt und starte die App erneut.",
                oldURL, newURL);
            continue;
        }
        try {
            moveItem(oldURL, newURL);
        } catch (const Error &error) {
            warnings << formatted("„%1“ konnte nicht in „%2“ umbenannt werden: %3", oldURL, newURL,
                                  error.message());
        }
    }
    return warnings;
}

} // namespace brumelo
