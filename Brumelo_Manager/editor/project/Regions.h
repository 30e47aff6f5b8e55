#pragma once

#include "editor/project/EditorProject.h"

#include <optional>
#include <utility>

/// The arithmetic of regions.
namespace brumelo {

inline constexpr double minimumRegionLength = 0.05;

/// The parts before and after `time`, of which the first keeps the id. Nothing when one would be too
/// short.
std::optional<std::pair<EditorRegion, EditorRegion>> splitAt(const EditorRegion &region, double time);

/// Whether `later` goes on in the same source just where `earlier` ends.
bool areContiguous(const EditorRegion &earlier, const EditorRegion &later);

/// Undoes `splitAt`, also in the title.
EditorRegion joined(const EditorRegion &earlier, const EditorRegion &later);

/// The region with one bound as near to `time` as it may be. Without a source the end has no limit.
EditorRegion withStart(EditorRegion region, double time);
EditorRegion withEnd(EditorRegion region, const EditorSource *source, double time);

double totalRegionDuration(const EditorRegions &regions);

} // namespace brumelo
