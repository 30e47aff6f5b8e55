#pragma once

#include "base/Path.h"

#include <QString>

/// What Debian's package manager has installed, as its records say. Advice that tells a family to
/// install a package has to know whether a plain install would do anything.
namespace brumelo {

bool isPackageInstalled(const QString &package);

/// Whether the installed `package` brought `path`, so that installing it again puts it back.
bool packageOwns(const QString &package, const Path &path);

} // namespace brumelo
