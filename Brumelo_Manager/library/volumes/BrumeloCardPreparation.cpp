/*
 * Unpacks the bundled archive into a private working folder and copies to the card whatever system
 * files it lacks. The archive's entry names are checked before the extraction, and the unpacked
 * folders after it. The room on the card is worked out before the first write, by rules that must
 * match those of the copy. Files already on the card are counted but never replaced.
 */
#include "library/volumes/BrumeloCardPreparation.h"

#include "base/Text.h"
#include "library/CardLayout.h"
#include "library/LibraryError.h"
#include "library/volumes/FreshFat32.h"
#include "platform/files/File.h"
#include "platform/files/Files.h"
#include "platform/files/Flushing.h"
#include "platform/files/TemporaryItem.h"
#include "platform/host/HostWording.h"
#include "platform/host/Locations.h"
#include "platform/host/Process.h"
#include "platform/volumes/VolumeService.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

namespace brumelo {

namespace {

using Failure = BrumeloCardPreparationError;

constexpr char unzip[] = "/usr/bin/unzip";
// The archive's one top folder. Entries are checked against it, and `SystemFiles::folder` steps
// into it.
constexpr char topFolder[] = "sd-card";

Path archivePath()
{
    return resourcesFolder() / "brumelo-sd-card.zip";
}

QString textOf(Failure::Case errorCase, const QString &detail)
{
    const QString archive = toText(resolved(archivePath()));
    switch (errorCase) {
    case Failure::extractionFailed:
        return formatted("Die Brumelo-Systemdateien konnten nicht entpackt werden: %1", detail);
    case Failure::assetsMissing:
        return hostText("Die gebündelten Brumelo-Systemdateien fehlen in der App.");
    case Failure::invalidArchive:
        return hostText("Das gebündelte Brumelo-SD-Paket enthält unerwartete Dateien.") + ' ' + detail;
    case Failure::unreadableArchive:
        return formatted("„%1“ ist kein lesbares ZIP-Archiv.", archive);
    case Failure::emptyArchive:
        return formatted(
            "Das Archiv „%1“ ist leer. Es muss die Ordner sd-card/mp3 und sd-card/advert enthalten.",
            archive);
    case Failure::missingFolder:
        return formatted("Im Archiv „%1“ fehlt der Ordner %2.", archive, detail);
    // Here the detail is already the full sentence, built by `doesNotFitText`.
    case Failure::doesNotFit:
        return detail;
    }
    Q_UNREACHABLE();
}

std::optional<QString> decodedUtf8(const QByteArray &bytes)
{
    // Without state, a sequence cut off at the end counts as an error instead of waiting for more
    // bytes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(text);
}

bool isEmptyZip(const Path &archive)
{
    // Such an archive holds nothing but its end record, whose signature then comes first.
    return File::openForReading(archive).read(0, 4) == QByteArray("PK\x05\x06");
}

QStringList listZipEntries(const Path &archive)
{
    // Matches any vertical white space; a "\r\n" gives an empty part between its two characters,
    // which the split skips.
    static const QRegularExpression lineBreak(R"(\v)");
    // Asked first, so that an empty archive is reported as such and not by way of the exit status
    // of `unzip`.
    if (isEmptyZip(archive))
        throw Failure(Failure::emptyArchive);
    const ProcessResult result = runProcess(unzip, {"-Z1", archive});
    const auto listing = decodedUtf8(result.output);
    // Names that are not valid UTF-8 count as unreadable too, since they could not be compared
    // reliably with the expected ones.
    if (result.exitStatus != 0 || !listing)
        throw Failure(Failure::unreadableArchive);
    const QStringList entries = listing->split(lineBreak, Qt::SkipEmptyParts);
    if (entries.isEmpty())
        throw Failure(Failure::emptyArchive);
    return entries;
}

/// Files lie only in the system folders. `zip -r` also lists those folders and the one above them,
/// which hold no file.
bool isExpectedEntry(const QString &entry)
{
    const QStringList parts = entry.split('/', Qt::SkipEmptyParts);
    const bool isSafe =
        !entry.startsWith('/') && !entry.contains('\\') && !parts.contains(".") && !parts.contains("..");
    // The slash at the end marks a folder: "sd-card/" passes, while a file called "sd-card" does
    // not.
    const bool isTopFolder = parts == QStringList{topFolder} && entry.endsWith('/');
    // "sd-card/mp3/0001.mp3" passes, "sd-card/notes.txt" does not. A file in place of a system
    // folder also passes here, and is caught after the extraction by `unpackSystemFiles`.
    const bool isInSystemFolder =
        parts.size() >= 2 && parts[0] == topFolder && std::ranges::count(systemFolderNames, parts[1]) > 0;
    return isSafe && (isTopFolder || isInSystemFolder);
}

void extractZip(const Path &archive, const Path &destination)
{
    try {
        // "-o" overwrites without asking, so that `unzip` never waits for an answer nobody can
        // give.
        const ProcessResult result = runProcess(unzip, {"-q", "-o", archive, "-d", destination});
        if (result.exitStatus != 0)
            throw Failure(Failure::extractionFailed,
                          decodedUtf8(result.errorOutput).value_or("Fehler beim Entpacken.").trimmed());
    } catch (const LaunchError &error) {
        throw Failure(Failure::extractionFailed, error.message());
    }
}

/// A copy under a working name: under its own name, a copy that was cut short would count as existing
/// from then on.
struct WaitingCopy
{
    TemporaryItem copy;
    Path target;
};

WaitingCopy copyUnderWorkingName(const Path &source, const Path &target)
{
    // Lies in the target's own folder, so that `nameCopies` has only to rename it there.
    TemporaryItem copy(workingPath(target.parent_path(), ".brumelo-setup-", ".tmp"));
    copyFile(source, copy.path());
    return {std::move(copy), target};
}

/// FAT writes a renamed entry at once, but without its first cluster and size, which follow only with
/// the file's own writeback: the next copy's flush would put an empty file under the name, which counts
/// as existing too. So a folder's copies take their names together, and the file system is flushed
/// before anything else is written there.
void nameCopies(std::vector<WaitingCopy> &copies, const Path &folder)
{
    if (copies.empty())
        return;
    for (WaitingCopy &waiting : copies) {
        moveItem(waiting.copy.path(), waiting.target);
        // Only after the move: if that throws, the item is still in charge of its working file.
        waiting.copy.keep();
    }
    // Also needed before the caller goes on, because its next write may be to the parent folder on
    // the same card.
    Changes{folder}.flush();
}

Failure foreignEntry(const QString &entry)
{
    return Failure(Failure::invalidArchive, formatted("Nicht dazu gehört „%1“.", entry));
}

Failure linkInArchive(const QString &entry)
{
    return Failure(Failure::invalidArchive, formatted("Nicht dazu gehört die Verknüpfung „%1“.", entry));
}

/// As the copy would find them, which comes only after a card was erased. `entry` is the folder's name
/// in the archive.
void requireNoLinks(const Path &folder, const QString &entry)
{
    for (const DirectoryEntry &item : listDirectory(folder)) {
        // The copy skips hidden items as well, so a link among them does no harm to it.
        if (item.isHidden())
            continue;
        if (item.kind == FileKind::symbolicLink)
            throw linkInArchive(entry + '/' + item.name);
        if (item.kind == FileKind::directory)
            requireNoLinks(item.path, entry + '/' + item.name);
    }
}

// Refuses a path without a mounted volume, and the root file system.
void requireCard(const Path &volume)
{
    if (const auto mounted = volumeService().volumeAt(volume); !mounted || mounted->mountPoint == "/")
        throw LibraryError(LibraryError::noCard);
}

// Merges one folder into the card and calls itself for subfolders. The files are first copied
// under working names and get their real ones together at the end.
void copySystemFolders(const Path &source, const Path &destination, BrumeloCardPreparationResult &result)
{
    if (const auto existing = fileInfo(destination); !existing) {
        createDirectory(destination);
    } else if (existing->kind != FileKind::directory) {
        // A file sits where the folder should be. It stays, counts as one existing file, and
        // everything below this source folder is skipped.
        ++result.existingFiles;
        return;
    }

    // One listing per folder, since a system folder holds hundreds of files.
    QHash<QString, Path> present;
    for (const DirectoryEntry &entry : listDirectory(destination))
        present.insert(foldedName(entry.name), entry.path);

    std::vector<WaitingCopy> copies;
    for (const DirectoryEntry &item : listDirectory(source)) {
        if (item.isHidden())
            continue;
        if (item.kind == FileKind::symbolicLink)
            throw linkInArchive(item.name);

        const QString key = foldedName(item.name);
        // An entry that is there under another spelling keeps it, so the copy goes into the
        // existing folder rather than beside it.
        const Path target = present.value(key, destination / item.path.filename());
        if (item.kind == FileKind::directory) {
            // The subfolder is finished, names and flush included, before the copies waiting in
            // this folder get their names.
            copySystemFolders(item.path, target, result);
        } else if (present.contains(key)) {
            ++result.existingFiles;
        } else {
            copies.push_back(copyUnderWorkingName(item.path, target));
            ++result.addedFiles;
        }
        // Added at once, so that of two source names that fold to the same key, the second counts
        // as existing and does not collide with the first.
        present.insert(key, target);
    }
    nameCopies(copies, destination);
}

/// What copying the files of `source` that `destination` lacks takes on `card`, as `copySystemFolders`
/// would copy them: a missing folder whole, and in a folder that is there its missing files and a
/// cluster more for their names.
qint64 roomForMissing(const Path &source, const Path &destination, const FreshFat32 &card)
{
    // Mirrors the cases at the start of `copySystemFolders`. A change to what is copied there has
    // to be made here too, or the room is worked out wrongly.
    const auto existing = fileInfo(destination);
    if (!existing)
        return card.roomFor(source);
    // The copy skips this whole branch, so it takes no room.
    if (existing->kind != FileKind::directory)
        return 0;
    QSet<QString> present;
    for (const DirectoryEntry &entry : listDirectory(destination))
        present.insert(foldedName(entry.name));

    qint64 room = 0;
    bool addsNames = false;
    for (const DirectoryEntry &item : listDirectory(source)) {
        if (item.isHidden())
            continue;
        const QString key = foldedName(item.name);
        if (item.kind == FileKind::directory) {
            // Follows the spelling on the card, so that the recursion looks into the folder that
            // the copy would fill.
            const Path target = present.contains(key) ? childIgnoringCase(destination, item.name)
                                                      : destination / item.path.filename();
            room += roomForMissing(item.path, target, card);
            addsNames = addsNames || !present.contains(key);
        } else if (!present.contains(key)) {
            // Rounds up to whole clusters: with clusters of 32768 bytes, a file of 40000 takes
            // 65536, one of 1 byte takes 32768 and an empty one nothing.
            if (const auto info = fileInfo(item.path))
                room += (info->size + card.cluster - 1) / card.cluster * card.cluster;
            addsNames = true;
        }
        present.insert(key);
    }
    // One extra cluster per folder, however many names it gains. A folder that gains none costs
    // nothing itself, though its subfolders may have added room.
    return room + (addsNames ? card.cluster : 0);
}

/// The sizes are rounded as usual, unless that would make them look the same.
QString doesNotFitText(const char *sentence, qint64 needed, qint64 capacity)
{
    const QLocale german(QLocale::German);
    // If both sizes round to the same text, exact bytes are shown, grouped in the German way as in
    // "1.234.567 Byte".
    const bool lookTheSame = formatByteCount(needed) == formatByteCount(capacity);
    const auto shown = [&](qint64 bytes) {
        return lookTheSame ? german.toString(bytes) + " Byte" : formatByteCount(bytes);
    };
    return formatted(sentence, shown(needed), shown(capacity));
}

} // namespace

BrumeloCardPreparationError::BrumeloCardPreparationError(Case errorCase, const QString &detail)
    : CasedError(errorCase, textOf(errorCase, detail))
{
}

// For the check against an erased card; the one against free space builds its own sentence and
// uses the other constructor.
BrumeloCardPreparationError::BrumeloCardPreparationError(qint64 needed, qint64 capacity)
    : CasedError(
          doesNotFit,
          doesNotFitText("Die Brumelo-Systemdateien brauchen entpackt %1, die Karte fasst formatiert aber "
                         "nur %2. Sie bleibt unverändert.",
                         needed, capacity))
{
}

bool BrumeloCardPreparation::hasSystemFiles()
{
    return isRegularFile(archivePath());
}

// Copies share the working folder, so the unpacked files stay available until the last copy is
// gone.
BrumeloCardPreparation::SystemFiles::SystemFiles(std::shared_ptr<const TemporaryItem> folder)
    : m_folder(std::move(folder))
{
}

Path BrumeloCardPreparation::SystemFiles::folder() const
{
    return m_folder->path() / topFolder;
}

BrumeloCardPreparation::SystemFiles BrumeloCardPreparation::unpackSystemFiles()
{
    if (!hasSystemFiles())
        throw Failure(Failure::assetsMissing);

    // Owned from the start, so that an exception in any later step also ends the working folder's
    // owner.
    auto workingFolder =
        std::make_shared<const TemporaryItem>(TemporaryItem::privateFolder("brumelo-sd-setup-"));
    const QStringList entries = listZipEntries(archivePath());
    // One unexpected name rejects the whole archive before anything is extracted.
    if (const auto foreign = std::ranges::find_if_not(entries, isExpectedEntry); foreign != entries.end())
        throw foreignEntry(*foreign);
    extractZip(archivePath(), workingFolder->path());

    const SystemFiles files(std::move(workingFolder));
    for (const char *name : systemFolderNames) {
        const QString entry = formatted("%1/%2", topFolder, name);
        const auto info = fileInfo(files.folder() / name);
        // Asked before the folder test, which would otherwise report a link as a missing folder.
        if (info && info->kind == FileKind::symbolicLink)
            throw linkInArchive(entry);
        if (!info || info->kind != FileKind::directory)
            throw Failure(Failure::missingFolder, entry);
        // Looks through the whole tree now, so that a link is found before any card is touched.
        requireNoLinks(files.folder() / name, entry);
    }
    return files;
}

void BrumeloCardPreparation::requireRoomOnErasedCard(const SystemFiles &files, qint64 diskSize)
{
    // Reckons with a fresh file system on a disk of this size, so what the card holds now plays no
    // part.
    const FreshFat32 card = FreshFat32::onDisk(diskSize);
    qint64 needed = 0;
    for (const char *name : systemFolderNames)
        needed += card.roomFor(files.folder() / name);
    if (needed > card.room)
        throw Failure(needed, card.room);
}

BrumeloCardPreparationResult BrumeloCardPreparation::prepareVolume(const Path &volume)
{
    // Checked before the unpacking, so that a wrong target costs no work. The call below checks
    // again, as it can also be used on its own and the card may be gone by then.
    requireCard(volume);
    return prepareVolume(volume, unpackSystemFiles());
}

BrumeloCardPreparationResult BrumeloCardPreparation::prepareVolume(const Path &volume,
                                                                   const SystemFiles &files)
{
    requireCard(volume);
    // A copy that fails for want of room would leave the card half prepared.
    if (const auto capacity = volumeService().capacity(volume)) {
        // The lower limit of 512 also keeps `roomForMissing` from dividing by zero if the cluster
        // size is reported as 0.
        const FreshFat32 card{std::max<qint64>(capacity->cluster, 512), capacity->available};
        qint64 needed = 0;
        for (const char *name : systemFolderNames)
            needed += roomForMissing(files.folder() / name, childIgnoringCase(volume, name), card);
        // Summed over all system folders before comparing, since each might fit alone but not
        // together. An exact fit is accepted.
        if (needed > card.room)
            throw Failure(
                Failure::doesNotFit,
                doesNotFitText("Die fehlenden Brumelo-Systemdateien brauchen %1, auf der Karte sind "
                               "aber nur %2 frei. Sie bleibt unverändert.",
                               needed, card.room));
    }
    BrumeloCardPreparationResult result;
    // Passes the same paths as the reckoning above, so that both look at the same folders on the
    // card.
    for (const char *name : systemFolderNames)
        copySystemFolders(files.folder() / name, childIgnoringCase(volume, name), result);
    // The result is returned only after the whole volume is flushed, beyond the flushes for single
    // folders.
    flushVolume(volume);
    return result;
}

} // namespace brumelo
