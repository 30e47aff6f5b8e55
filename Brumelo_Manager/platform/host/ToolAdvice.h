#pragma once

#include "base/Path.h"

#include <QString>

namespace brumelo {

/// A tool that a Debian package brings, which we look for as a link in the resources folder.
struct PackagedTool
{
    QString displayName;
    QString package;
    /// Where the package puts it.
    Path installed;
};

/// What lies at the link and at the package's place, as far as the advice depends on it.
struct ToolPlace
{
    enum Link { absent, toInstalled, elsewhere };
    Link link = absent;
    /// Where the link leads, or the link itself where it is none.
    Path lookedAt;
    bool installedRuns = false;
    /// A plain install of a package that is installed does nothing, even where its files are gone.
    bool packageInstalled = false;
    /// The link belongs to our own installed package: a family does not change it by hand.
    bool linkIsPackaged = false;
    /// The folder the link would lie in; without it, there is nowhere to put the link yet.
    bool folderExists = true;
};

ToolPlace inspectTool(const PackagedTool &tool, const Path &link);

/// What to do about the tool missing at `link`, for each state of the two places its own text.
QString missingToolAdvice(const PackagedTool &tool, const Path &link, const ToolPlace &place);
QString missingToolAdvice(const PackagedTool &tool, const Path &link);

} // namespace brumelo
