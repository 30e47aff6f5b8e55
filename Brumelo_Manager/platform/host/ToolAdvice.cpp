#include "platform/host/ToolAdvice.h"

#include "base/Text.h"
#include "platform/files/FileInfo.h"
#include "platform/host/Packages.h"

namespace brumelo {

namespace {

/// Where a link leads, read as a path of its own folder; nothing for what is no link.
std::optional<Path> linkTarget(const Path &link)
{
    std::error_code error;
    const Path target = std::filesystem::read_symlink(link, error);
    if (error)
        return std::nullopt;
    if (target.is_absolute())
        return standardized(target);
    // A relative target is followed from the folder the link really lies in, which may be reached through
    // links itself, and each ".." leaves the folder it stands in, not the one written before it.
    const Path written = link.parent_path() / target;
    return standardized(resolved(written.parent_path()) / written.filename());
}

/// "das Debian-Paket ffmpeg („sudo apt install ffmpeg“)", and the reinstall where it is installed.
QString installing(const PackagedTool &tool, const ToolPlace &place)
{
    return formatted(place.packageInstalled ? "das Debian-Paket %1 erneut („sudo apt install --reinstall %1“)"
                                            : "das Debian-Paket %1 („sudo apt install %1“)",
                     tool.package);
}

QString adviceFor(const PackagedTool &tool, const Path &link, const ToolPlace &place)
{
    if (place.link == ToolPlace::toInstalled)
        return formatted("Installiere %1.", installing(tool, place));
    if (place.linkIsPackaged) {
        return place.installedRuns
                   ? formatted(
                         "Die Verknüpfung „%1“ gehört zum Paket brumelo-manager. Installiere es erneut, dann führt sie wieder auf „%2“: „sudo apt install --reinstall brumelo-manager“.",
                         link, tool.installed)
                   : formatted(
                         "Installiere %1 und danach das Paket brumelo-manager erneut, dann führt die Verknüpfung „%2“ wieder auf „%3“: „sudo apt install --reinstall brumelo-manager“.",
                         installing(tool, place), link, tool.installed);
    }
    if (place.link == ToolPlace::absent && !place.folderExists) {
        return place.installedRuns
                   ? formatted("Lege den Ordner „%1“ an und darin eine Verknüpfung auf „%2“.",
                               link.parent_path(), tool.installed)
                   : formatted("Installiere %1, lege den Ordner „%2“ an und darin eine Verknüpfung auf „%3“.",
                               installing(tool, place), link.parent_path(), tool.installed);
    }
    if (place.link == ToolPlace::absent) {
        return place.installedRuns ? formatted("Lege dort eine Verknüpfung auf „%1“ an.", tool.installed)
                                   : formatted("Installiere %1 und lege dort eine Verknüpfung auf „%2“ an.",
                                               installing(tool, place), tool.installed);
    }
    return place.installedRuns
               ? formatted("Ersetze „%1“ durch eine Verknüpfung auf „%2“.", link, tool.installed)
               : formatted("Installiere %1 und ersetze „%2“ durch eine Verknüpfung auf „%3“.",
                           installing(tool, place), link, tool.installed);
}

} // namespace

ToolPlace inspectTool(const PackagedTool &tool, const Path &link)
{
    ToolPlace place{.lookedAt = link,
                    .installedRuns = isExecutableFile(tool.installed),
                    .packageInstalled = isPackageInstalled(tool.package),
                    .linkIsPackaged = packageOwns("brumelo-manager", link),
                    .folderExists = isDirectory(link.parent_path())};
    // A link whose target is gone resolves to nothing, so the two are compared as they are written,
    // and with the links above them resolved, as on a system whose /bin leads to /usr/bin.
    if (const auto target = linkTarget(link)) {
        place.lookedAt = *target;
        place.link = *target == tool.installed || resolved(*target) == resolved(tool.installed)
                         ? ToolPlace::toInstalled
                         : ToolPlace::elsewhere;
    } else if (fileInfo(link)) {
        place.link = ToolPlace::elsewhere;
    }
    return place;
}

QString missingToolAdvice(const PackagedTool &tool, const Path &link, const ToolPlace &place)
{
    return formatted("%1 fehlt unter „%2“. %3", tool.displayName, place.lookedAt,
                     adviceFor(tool, link, place));
}

QString missingToolAdvice(const PackagedTool &tool, const Path &link)
{
    return missingToolAdvice(tool, link, inspectTool(tool, link));
}

} // namespace brumelo
