#pragma once

#include "audiofiles/AudioQuality.h"
#include "editor/project/EditorProject.h"

namespace brumelo {

struct ExportPlan
{
    EditorRegions regions;
    EditorSources sources;
    /// One file per region, or else one for all.
    bool isSeparate = true;
    EncoderSettings encoder;

    std::size_t fileCount() const { return isSeparate ? regions.size() : 1; }
};

/// The first file that is not finished, counted from 1, and how much of the whole export is done.
using ExportProgress = std::function<void(std::size_t position, std::size_t count, double fraction)>;

/// Encodes and checks the files, side by side, and gives them in the order of the regions. Blocks, and
/// throws the first failure. `progress` is called on any thread, one call at a time.
Paths renderExport(const ExportPlan &plan, const Path &ffmpeg, const Path &workFolder,
                   const ExportProgress &progress);

/// For one file that plays `regions` in order. A region without a source is left out.
Arguments ffmpegExportArguments(const EditorRegions &regions, const Path &output,
                                const EditorSources &sources, const EncoderSettings &encoder);

/// A region's title as part of a file name.
QString exportFileStem(QString title);

} // namespace brumelo
