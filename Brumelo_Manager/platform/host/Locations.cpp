/*
 * Each path is computed anew from Qt's standard locations on every call, except the resources
 * folder, which is kept in one unguarded variable. That one is an empty path until it is set, so
 * start-up must set it before other threads ask for it.
 */
#include "platform/host/Locations.h"

#include <QDir>
#include <QStandardPaths>

namespace brumelo {

namespace {

Path resources;

Path standardLocation(QStandardPaths::StandardLocation location)
{
    return toPath(QStandardPaths::writableLocation(location));
}

} // namespace

Path homeFolder()
{
    return toPath(QDir::homePath());
}

Path temporaryFolder()
{
    return toPath(QDir::tempPath());
}

Path userDataFolder()
{
    return standardLocation(QStandardPaths::GenericDataLocation);
}

Path applicationSupportFolder()
{
    return userDataFolder() / "Brumelo Manager";
}

Path userDefaultsFile()
{
    return standardLocation(QStandardPaths::GenericConfigLocation) / "app.vorlix.brumelo.conf";
}

Path instanceLockFile()
{
    return standardLocation(QStandardPaths::RuntimeLocation) / "app.vorlix.brumelo.lock";
}

Path resourcesFolder()
{
    return resources;
}

void setResourcesFolder(const Path &folder)
{
    resources = folder;
}

// The kernel's link names the running binary whatever the working directory is: /opt/x/bin/app
// gives /opt/x/Resources. Throws when the link cannot be read.
Path resourcesBesideExecutable()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources";
}

} // namespace brumelo
