/*
 * Splits, joins, trims and measures regions. The functions work on values and return new ones,
 * leaving it to the caller to put them into a project.
 */
#include "editor/project/Regions.h"

#include <cmath>

namespace brumelo {

namespace {

constexpr double contiguityTolerance = 1e-6;
constexpr QLatin1String firstSuffix(" (1)");
constexpr QLatin1String secondSuffix(" (2)");

} // namespace

std::optional<std::pair<EditorRegion, EditorRegion>> splitAt(const EditorRegion &region, double time)
{
    // Written as a negation so that a NaN is refused too. A region from 0 to 1 can be split
    // between 0.05 and 0.95, both excluded.
    if (!(time > region.start + minimumRegionLength && time < region.end - minimumRegionLength))
        return std::nullopt;
    return std::pair<EditorRegion, EditorRegion>{
        {region.id, region.sourceID, region.start, time, region.title + firstSuffix},
        {QUuid::createUuid(), region.sourceID, time, region.end, region.title + secondSuffix}};
}

bool areContiguous(const EditorRegion &earlier, const EditorRegion &later)
{
    return earlier.sourceID == later.sourceID && std::abs(earlier.end - later.start) <= contiguityTolerance;
}

EditorRegion joined(const EditorRegion &earlier, const EditorRegion &later)
{
    // Whether the two belong together is not checked here; areContiguous answers that.
    EditorRegion region = earlier;
    region.end = later.end;
    if (earlier.title.endsWith(firstSuffix)) {
        const QString common = earlier.title.chopped(firstSuffix.size());
        // "Lied (1)" and "Lied (2)" become "Lied" again. If either was renamed, the earlier title
        // stays as it is.
        if (later.title == common + secondSuffix)
            region.title = common;
    }
    return region;
}

EditorRegion withStart(EditorRegion region, double time)
{
    // 0 wins, for a source that is itself shorter than the minimum.
    region.start = std::max(std::min(time, region.end - minimumRegionLength), 0.0);
    return region;
}

EditorRegion withEnd(EditorRegion region, const EditorSource *source, double time)
{
    // The minimum length is applied last and wins, even where it reaches past the end of the
    // source.
    region.end =
        std::max(region.start + minimumRegionLength, source ? std::min(time, source->duration) : time);
    return region;
}

double totalRegionDuration(const EditorRegions &regions)
{
    double total = 0;
    for (const EditorRegion &region : regions)
        total += region.length();
    return total;
}

} // namespace brumelo
