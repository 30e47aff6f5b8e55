#pragma once

#include "base/Path.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace brumelo {

/// The largest amplitude of each stretch of a source, 1 being full scale. Copies share their data.
using Peaks = QList<float>;

/// An audio file of a project. All times in the editor are seconds from the start of such a file.
struct EditorSource
{
    QUuid id;
    Path path;
    double duration = 0;
    Peaks peaks = {};

    bool operator==(const EditorSource &) const = default;
};

struct EditorRegion
{
    QUuid id;
    QUuid sourceID;
    double start = 0;
    double end = 0;
    QString title = {};

    double length() const { return std::max(end - start, 0.0); }

    bool operator==(const EditorRegion &) const = default;
};

using EditorSources = std::vector<EditorSource>;

/// In the order of playing and export.
using EditorRegions = std::vector<EditorRegion>;

struct EditorProject
{
    QUuid id;
    QString name;
    EditorSources sources;
    EditorRegions regions;
    QDateTime updatedAt;
};

/// The first source or region with this id; null when there is none.
template <typename Records>
auto *withID(Records &records, const QUuid &id)
{
    const auto found = std::ranges::find(records, id, &Records::value_type::id);
    return found == records.end() ? nullptr : &*found;
}

} // namespace brumelo
