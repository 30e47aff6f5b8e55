/*
 * Reads the lengths of MP3 files in the background, one batch at a time, and keeps failures as
 * well, so that no file is read again until reset().
 */
#include "libraryui/tracks/TrackDurations.h"

#include "audiofiles/MP3Duration.h"
#include "base/Async.h"

namespace brumelo {

std::optional<double> TrackDurations::of(const Path &url) const
{
    const auto found = m_durations.find(url);
    return found != m_durations.end() ? found->second : std::nullopt;
}

void TrackDurations::request(Paths urls)
{
    m_waiting = std::move(urls);
    // While a load runs, its loop picks up the new paths.
    if (!m_isLoading)
        loadWaiting().detach();
}

void TrackDurations::reset()
{
    ++m_generation;
    m_durations.clear();
    m_waiting.clear();
    emit changed();
}

Task<> TrackDurations::loadWaiting()
{
    m_isLoading = true;
    const auto idle = onExit(this, [this] { m_isLoading = false; });
    for (;;) {
        Paths urls = std::exchange(m_waiting, {});
        std::erase_if(urls, [this](const Path &url) { return m_durations.contains(url); });
        if (urls.empty())
            co_return;

        const int generation = m_generation;
        auto loaded = co_await inBackground([urls] {
            std::map<Path, std::optional<double>> durations;
            for (const Path &url : urls)
                durations[url] = readMP3Duration(url);
            return durations;
        });
        // After a reset() the numbers differ and the batch is dropped; the loop then goes on with
        // whatever was requested meanwhile.
        if (generation == m_generation) {
            m_durations.merge(loaded);
            emit changed();
        }
    }
}

} // namespace brumelo
