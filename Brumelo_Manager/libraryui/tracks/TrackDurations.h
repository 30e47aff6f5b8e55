#pragma once

#include "base/Path.h"
#include "base/Task.h"

#include <map>

namespace brumelo {

/// The playing times of the tracks that have been on screen, in seconds.
class TrackDurations : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    std::optional<double> of(const Path &url) const;
    bool isUnavailable(const Path &url) const { return m_durations.contains(url) && !of(url); }

    /// Loads what is missing of these, in place of whatever was still waiting.
    void request(Paths urls);

    /// Paths may name other files now: forgets everything, and ignores the load that is running.
    void reset();

signals:
    void changed();

private:
    Task<> loadWaiting();

    /// Nothing stands for a file whose length cannot be read.
    std::map<Path, std::optional<double>> m_durations;
    Paths m_waiting;
    int m_generation = 0;
    bool m_isLoading = false;
};

} // namespace brumelo
