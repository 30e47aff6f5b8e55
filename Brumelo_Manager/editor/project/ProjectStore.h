#pragma once

#include "editor/project/EditorProject.h"

#include <optional>

/// Each project is one JSON file. Sources are referred to by path and never copied.
namespace brumelo {

struct StoredEditorProject
{
    Path url;
    EditorProject project;
};

Path editorProjectsDirectory();

/// Replaces the file named by the project's id in one step; on failure the old one stays.
void saveEditorProject(const EditorProject &project);

/// Nothing when the file cannot be read or is no project.
std::optional<EditorProject> loadEditorProject(const Path &url);

/// Every readable project, newest first.
std::vector<StoredEditorProject> loadStoredEditorProjects();

} // namespace brumelo
