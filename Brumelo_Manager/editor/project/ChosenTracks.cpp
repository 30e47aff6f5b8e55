/*
 * Derives titles, a project name and matching projects from a set of library tracks. Paths are
 * standardized on both sides before they are compared, so that two spellings of one file can meet.
 */
#include "editor/project/ChosenTracks.h"

#include "base/Text.h"

namespace brumelo {

TitleMap titleMap(const MusicTracks &tracks)
{
    // When two tracks share a path, the first one gives the title, as `emplace` leaves an existing
    // entry alone.
    TitleMap titles;
    for (const MusicTrack &track : tracks)
        titles.emplace(standardized(track.url), displayTitle(track));
    return titles;
}

QString suggestedProjectName(const MusicTracks &tracks)
{
    if (!tracks.empty()) {
        const QString &album = tracks.front().album;
        const auto isOfAlbum = [&](const MusicTrack &track) { return track.album == album; };
        if (!album.trimmed().isEmpty() && std::ranges::all_of(tracks, isOfAlbum))
            return album;

        const QString title = displayTitle(tracks.front()).trimmed();
        // A title that is just a number, such as "7", says too little and gives way to the general
        // name.
        if (tracks.size() == 1 && !title.isEmpty() && !parseInteger(title))
            return title;
    }
    return "Neues Audio-Projekt";
}

std::vector<StoredEditorProject> projectsMatchingSelection(std::vector<StoredEditorProject> projects,
                                                           const MusicTracks &tracks)
{
    std::erase_if(projects, [&](const StoredEditorProject &stored) {
        std::set<Path> files;
        for (const EditorSource &source : stored.project.sources)
            files.insert(standardized(source.path));
        const auto isSource = [&](const MusicTrack &track) {
            return files.contains(standardized(track.url));
        };
        // `all_of` is true for an empty list, so without the first test no tracks would match
        // every project.
        return tracks.empty() || !std::ranges::all_of(tracks, isSource);
    });
    return projects;
}

} // namespace brumelo
