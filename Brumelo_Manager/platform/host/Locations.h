#pragma once

#include "base/Path.h"

/// Where things lie on this host. None of these functions creates anything.
namespace brumelo {

Path homeFolder();
Path temporaryFolder();

/// The user's folder for the data of all applications, and ours inside it.
Path userDataFolder();
Path applicationSupportFolder();

Path userDefaultsFile();

/// Held by the running instance of the application.
Path instanceLockFile();

/// The tools and archives that the application carries. Set once at start-up.
Path resourcesFolder();
void setResourcesFolder(const Path &folder);

/// "Resources" beside the executable's folder, in a build as in an installation.
Path resourcesBesideExecutable();

} // namespace brumelo
