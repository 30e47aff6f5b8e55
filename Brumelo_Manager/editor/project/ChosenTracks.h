#pragma once

#include "editor/project/ProjectDocument.h"
#include "library/LibraryRecords.h"

/// What follows from the library tracks that the user brings into the editor.
namespace brumelo {

TitleMap titleMap(const MusicTracks &tracks);

/// Their common album, the title of a single track, or a general name.
QString suggestedProjectName(const MusicTracks &tracks);

/// The projects that have all of `tracks` among their sources; none without tracks.
std::vector<StoredEditorProject> projectsMatchingSelection(std::vector<StoredEditorProject> projects,
                                                           const MusicTracks &tracks);

} // namespace brumelo
