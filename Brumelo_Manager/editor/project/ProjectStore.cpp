/*
 * Stores projects as JSON files in one folder and reads them back. Saving builds the whole
 * document in memory and then replaces the file; loading goes through the same keys in reverse, so
 * the writing and reading functions have to change together. Listing loads each file in turn and
 * leaves out those that fail.
 */
#include "editor/project/ProjectStore.h"

#include "base/Json.h"
#include "base/Uuid.h"
#include "platform/files/Files.h"
#include "platform/host/Locations.h"

namespace brumelo {

namespace {

QJsonValue toJson(float peak)
{
    return double(peak);
}

// Declared ahead of toJsonArray, which could not find them otherwise: argument-dependent lookup
// does not reach into an unnamed namespace.
QJsonValue toJson(const EditorSource &source);
QJsonValue toJson(const EditorRegion &region);

QJsonArray toJsonArray(const auto &values)
{
    QJsonArray array;
    for (const auto &value : values)
        array.append(toJson(value));
    return array;
}

QJsonValue toJson(const EditorSource &source)
{
    return QJsonObject{{"id", uuidText(source.id)},
                       {"path", toText(source.path)},
                       {"duration", source.duration},
                       {"peaks", toJsonArray(source.peaks)}};
}

QJsonValue toJson(const EditorRegion &region)
{
    return QJsonObject{{"id", uuidText(region.id)},
                       {"sourceID", uuidText(region.sourceID)},
                       {"start", region.start},
                       {"end", region.end},
                       {"title", region.title}};
}

EditorSource readSource(const Json &json)
{
    // JSON numbers arrive as doubles and are narrowed to float when the peaks are built below.
    const std::vector<double> peaks = json["peaks"].list(&Json::number);
    return {json["id"].uuid(), toPath(json["path"].text()), json["duration"].number(),
            Peaks(peaks.begin(), peaks.end())};
}

EditorRegion readRegion(const Json &json)
{
    return {json["id"].uuid(), json["sourceID"].uuid(), json["start"].number(), json["end"].number(),
            json["title"].text()};
}

} // namespace

Path editorProjectsDirectory()
{
    return applicationSupportFolder() / "Audio Editor Projects";
}

void saveEditorProject(const EditorProject &project)
{
    const QJsonObject json{{"id", uuidText(project.id)},
                           {"name", project.name},
                           {"sources", toJsonArray(project.sources)},
                           {"regions", toJsonArray(project.regions)},
                           {"updatedAt", toJsonDate(project.updatedAt)}};
    const Path folder = editorProjectsDirectory();
    createDirectories(folder);
    // Named by id and not by name, so renaming a project rewrites the same file.
    writeFileAtomically(folder / QString(uuidText(project.id) + ".json"),
                        writeJson(json, JsonStyle::compact));
}

std::optional<EditorProject> loadEditorProject(const Path &url)
{
    try {
        const Json json = Json::parse(readFile(url));
        return EditorProject{json["id"].uuid(), json["name"].text(), json["sources"].list(readSource),
                             json["regions"].list(readRegion), json["updatedAt"].date()};
    } catch (const Error &) {
        // Any failure, from an unreadable file to a bad field, ends here, so one broken project
        // does not keep the others from being listed.
        return std::nullopt;
    }
}

std::vector<StoredEditorProject> loadStoredEditorProjects()
{
    std::vector<DirectoryEntry> entries;
    try {
        entries = listDirectory(editorProjectsDirectory());
    } catch (const FileError &) {
        // A folder that cannot be listed, as before the first save, counts as having no projects.
        return {};
    }

    std::vector<StoredEditorProject> stored;
    for (const DirectoryEntry &entry : entries) {
        if (entry.path.extension() != ".json")
            continue;
        if (auto project = loadEditorProject(entry.path))
            stored.push_back({entry.path, std::move(*project)});
    }
    std::ranges::sort(stored, [](const auto &left, const auto &right) {
        // The dates stand crosswise, which puts the newer first: one saved at 12:00 comes before
        // one saved at 11:00. The paths stand the usual way round and settle ties, so the order is
        // the same each time.
        return std::tie(right.project.updatedAt, left.url) < std::tie(left.project.updatedAt, right.url);
    });
    return stored;
}

} // namespace brumelo
