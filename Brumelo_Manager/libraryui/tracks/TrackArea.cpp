/*
 * Switches between the track table and a single message widget whose texts are replaced as needed.
 * `refresh` picks the page from the library's current state; it runs once at construction and
 * again whenever contents, view or scan state change.
 */
#include "libraryui/tracks/TrackArea.h"

#include "libraryui/tracks/TrackTable.h"
#include "platform/host/HostWording.h"
#include "widgets/controls/EmptyState.h"

namespace brumelo {

TrackArea::TrackArea(const LibraryContext &context, TrackDurations &durations)
    : m_library(context.library),
      m_table(new TrackTable(context, durations)),
      m_emptyState(new EmptyState({}, {}, {}))
{
    addWidget(m_table);
    addWidget(m_emptyState);
    follow(
        m_library, this, [this] { refresh(); }, &LibraryState::contentsChanged, &LibraryState::viewChanged,
        &LibraryState::scanStateChanged);
    refresh();
}

void TrackArea::refresh()
{
    // The order decides: a scan error hides even tracks that are still listed, and the two hints
    // for an empty view are reached only without an error and without tracks. The table returns
    // early, while the other three cases share the switch to the message at the end.
    if (const auto &error = m_library.scanError()) {
        m_emptyState->setTexts(m_library.scanFailureTitle(), "exclamationmark.triangle", *error);
    } else if (!m_library.visibleTracks().empty()) {
        return setCurrentWidget(m_table);
    } else if (m_library.isShowingUnassigned()) {
        m_emptyState->setTexts(
            "Das Archiv ist leer", "tray",
            "Importiere Audiodateien oder YouTube-Audio ins Archiv, oder verschiebe Titel aus einem Ordner hierher.");
    } else {
        m_emptyState->setTexts(
            "Noch keine Musik", "music.note.list",
            hostText(
                "Füge MP3s oder andere Audiodateien hinzu. Nicht-MP3-Dateien werden mit dem gebündelten FFmpeg konvertiert."));
    }
    setCurrentWidget(m_emptyState);
}

} // namespace brumelo
