#include "library/volumes/BrumeloCardPreparation.h"

#include "base/Text.h"
#include "library/CardLayout.h"
#include "platform/files/Files.h"
#include "platform/files/TemporaryItem.h"
#include "platform/host/HostWording.h"
#include "platform/host/Locations.h"
#include "platform/host/Process.h"
#include "platform/volumes/VolumeService.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace brumelo {

namespace {

using Failure = BrumeloCardPreparationError;

constexpr char unzip[] = "/usr/bin/unzip";
constexpr char topFolder[] = "sd-card";

QString textOf(Failure::Case errorCase, const QString &detail)
{
    switch (errorCase) {
    case Failure::extractionFailed:
        return formatted("Die Brumelo-Systemdateien konnten nicht entpackt werden: %1", detail);
    case Failure::assetsMissing:
        return hostText("Die gebündelten Brumelo-Systemdateien fehlen in der App.");
    case Failure::invalidArchive:
        return hostText("Das gebündelte Brumelo-SD-Paket enthält unerwartete Dateien.");
    }
    Q_UNREACHABLE();
}

Path archivePath()
{
    return resourcesFolder() / "brumelo-sd-card.zip";
}

std::optional<QString> decodedUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return decoder.hasError() ? std::nullopt : std::optional(text);
}

QStringList listZipEntries(const Path &archive)
{
    static const QRegularExpression lineBreak(R"(\v)");
    const ProcessResult result = runProcess(unzip, {"-Z1", archive});
    const auto listing = decodedUtf8(result.output);
    if (result.exitStatus != 0 || !listing)
        throw Failure(Failure::invalidArchive);
    return listing->split(lineBreak, Qt::SkipEmptyParts);
}

/// Files lie only in the system folders. `zip -r` also lists those folders and the one above them,
/// which hold no file.
bool isExpectedEntry(const QString &entry)
{
    const QStringList parts = entry.split('/', Qt::SkipEmptyParts);
    const bool isSafe =
        !entry.startsWith('/') && !entry.contains('\\') && !parts.contains(".") && !parts.contains("..");
    const bool isTopFolder = parts == QStringList{topFolder} && entry.endsWith('/');
    const bool isInSystemFolder =
        parts.size() >= 2 && parts[0] == topFolder && std::ranges::count(systemFolderNames, parts[1]) > 0;
    return isSafe && (isTopFolder || isInSystemFolder);
}

void extractZip(const Path &archive, const Path &destination)
{
    try {
        const ProcessResult result = runProcess(unzip, {"-q", "-o", archive, "-d", destination});
        if (result.exitStatus != 0)
            throw Failure(Failure::extractionFailed,
                          decodedUtf8(result.errorOutput).value_or("Fehler beim Entpacken.").trimmed());
    } catch (const LaunchError &error) {
        throw Failure(Failure::extractionFailed, error.message());
    }
}

// Under its own name, a copy that was cut short would count as existing from then on.
void copyThroughWorkingName(const Path &source, const Path &target)
{
    const TemporaryItem copy(workingPath(target.parent_path(), ".brumelo-setup-", ".tmp"));
    copyFile(source, copy.path());
    moveItem(copy.path(), target);
}

/// As the copy would find them, which comes only after a card was erased.
void requireNoLinks(const Path &folder)
{
    for (const DirectoryEntry &item : listDirectory(folder)) {
        if (item.isHidden())
            continue;
        if (item.kind == FileKind::symbolicLink)
            throw Failure(Failure::invalidArchive);
        if (item.kind == FileKind::directory)
            requireNoLinks(item.path);
    }
}

void requireCard(const Path &volume)
{
    if (const auto mounted = volumeService().volumeAt(volume); !mounted || mounted->mountPoint == "/")
        throw Failure(Failure::invalidArchive);
}

void copySystemFolders(const Path &source, const Path &destination, BrumeloCardPreparationResult &result)
{
    if (const auto existing = fileInfo(destination); !existing) {
        createDirectory(destination);
    } else if (existing->kind != FileKind::directory) {
        ++result.existingFiles;
        return;
    }

    // One listing per folder, since a system folder holds hundreds of files.
    QHash<QString, Path> present;
    for (const DirectoryEntry &entry : listDirectory(destination))
        present.insert(foldedName(entry.name), entry.path);

    for (const DirectoryEntry &item : listDirectory(source)) {
        if (item.isHidden())
            continue;
        if (item.kind == FileKind::symbolicLink)
            throw Failure(Failure::invalidArchive);

        const QString key = foldedName(item.name);
        const Path target = present.value(key, destination / item.path.filename());
        if (item.kind == FileKind::directory) {
            copySystemFolders(item.path, target, result);
        } else if (present.contains(key)) {
            ++result.existingFiles;
        } else {
            copyThroughWorkingName(item.path, target);
            ++result.addedFiles;
        }
        present.insert(key, target);
    }
}

} // namespace

BrumeloCardPreparationError::BrumeloCardPreparationError(Case errorCase, const QString &detail)
    : CasedError(errorCase, textOf(errorCase, detail))
{
}

bool BrumeloCardPreparation::hasSystemFiles()
{
    return isRegularFile(archivePath());
}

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

    auto workingFolder =
        std::make_shared<const TemporaryItem>(TemporaryItem::privateFolder("brumelo-sd-setup-"));
    const QStringList entries = listZipEntries(archivePath());
    if (entries.isEmpty() || !std::ranges::all_of(entries, isExpectedEntry))
        throw Failure(Failure::invalidArchive);
    extractZip(archivePath(), workingFolder->path());

    const SystemFiles files(std::move(workingFolder));
    for (const char *name : systemFolderNames) {
        if (const auto info = fileInfo(files.folder() / name); !info || info->kind != FileKind::directory)
            throw Failure(Failure::invalidArchive);
        requireNoLinks(files.folder() / name);
    }
    return files;
}

BrumeloCardPreparationResult BrumeloCardPreparation::prepareVolume(const Path &volume)
{
    requireCard(volume);
    return prepareVolume(volume, unpackSystemFiles());
}

BrumeloCardPreparationResult BrumeloCardPreparation::prepareVolume(const Path &volume,
                                                                   const SystemFiles &files)
{
    requireCard(volume);
    BrumeloCardPreparationResult result;
    for (const char *name : systemFolderNames)
        copySystemFolders(files.folder() / name, childIgnoringCase(volume, name), result);
    flushVolume(volume);
    return result;
}

} // namespace brumelo
