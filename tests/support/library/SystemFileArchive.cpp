/*
 * Writes the entries into a private temporary folder and zips them from inside it, so that the
 * stored names are relative; a failing zip throws.
 */
#include "support/library/SystemFileArchive.h"

#include "platform/files/Files.h"
#include "platform/host/Locations.h"
#include "platform/host/Process.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {

Path installSystemFileArchive(const QStringList &entries, FolderEntries folders)
{
    const Path archive = resourcesFolder() / "brumelo-sd-card.zip";
    // zip would add to an archive that already exists and keep its old entries.
    removeQuietly(archive);

    const auto folder = TemporaryItem::privateFolder("archive-");
    // The shell takes the first argument after the script as $0, the folder, and the rest as "$@".
    Arguments arguments = {"-c", R"(cd "$0" && exec zip -q "$@")", folder.path(), archive};
    if (folders == FolderEntries::yes)
        arguments.insert(arguments.end(), {"-r", "sd-card"});
    for (const QString &entry : entries) {
        makeFile(folder.path() / entry, entry.toUtf8());
        if (folders == FolderEntries::no)
            arguments.emplace_back(entry);
    }
    if (runProcess("/bin/sh", arguments).exitStatus != 0)
        throw std::runtime_error("zip failed.");
    return archive;
}

} // namespace brumelo::test
