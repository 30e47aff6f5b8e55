/*
 * Supplies the track table's cells from the library's visible tracks, with edits still being saved
 * laid over them. refresh() takes the tracks, applies m_edits, works out the spelling notes and
 * only then replaces the rows. saveField() adds its edit, refreshes, and takes the edit away again
 * once the write has failed or the scan after it has finished. Changes of durations or of the
 * player leave the rows alone and only have them announced anew.
 */
#include "libraryui/tracks/TrackTableModel.h"

#include "base/Spelling.h"
#include "base/Text.h"
#include "libraryui/player/AudioPlayerModel.h"
#include "libraryui/tracks/TrackDurations.h"

namespace brumelo {

namespace {

// Indexed by column number, so the order has to match the Column enumeration.
constexpr const char *columnTitles[] = {"Nr.", "Titel", "Interpret", "Album", "Dauer", ""};

std::map<Path, QString> spellingNotesOf(const MusicTracks &tracks)
{
    std::map<QString, std::vector<Path>> byName;
    // Paths that share a fileName() are compared by their actual file names, in both directions,
    // so each of them can get its own note; a name that occurs once is compared only with itself.
    for (const MusicTrack &track : tracks)
        byName[fileName(track.url)].push_back(track.url);
    std::map<Path, QString> notes;
    for (const auto &[name, urls] : byName) {
        for (const Path &url : urls) {
            for (const Path &other : urls) {
                if (const QString note = spellingNote(toText(url.filename()), toText(other.filename()));
                    !note.isEmpty())
                    notes[url] = note;
            }
        }
    }
    return notes;
}

} // namespace

TrackTableModel::TrackTableModel(const LibraryContext &context, const TrackDurations &durations,
                                 QObject *parent)
    : RowsModel(parent), m_context(context), m_durations(durations)
{
    connect(&durations, &TrackDurations::changed, this, [this] { announceAllRows(); });
    connect(&context.player, &AudioPlayerModel::stateChanged, this, [this] { announceAllRows(); });
}

TrackMetadata::Field TrackTableModel::fieldOf(int column)
{
    switch (column) {
    case title:
        return &TrackMetadata::title;
    case artist:
        return &TrackMetadata::artist;
    case album:
        return &TrackMetadata::album;
    default:
        return nullptr;
    }
}

QString TrackTableModel::placeholder(const QModelIndex &index) const
{
    return index.column() == title ? fileStem(at(index).url) : columnTitles[index.column()];
}

void TrackTableModel::refresh()
{
    MusicTracks tracks = m_context.library.visibleTracks();
    // Edits apply in the order they were made, so a later one to the same field wins. One whose
    // path is no longer shown changes nothing.
    for (const Edit &edit : m_edits) {
        if (const auto track = std::ranges::find(tracks, edit.url, &MusicTrack::url); track != tracks.end())
            (*track).*edit.field = edit.value;
    }
    m_spellingNotes = spellingNotesOf(tracks);
    setRows(std::move(tracks));
}

Task<> TrackTableModel::saveField(MusicTrack track, TrackMetadata::Field field, QString value)
{
    const auto edit = m_edits.insert(m_edits.end(), {track.url, field, value});
    refresh();
    // Only a successful write waits for the scan: dropping the edit earlier could show the old
    // value until the library has read the file again. After a failure the old value comes back at
    // once.
    if (co_await reportOutcome(m_context.app, m_context.library.writeTrackField(track, field, value),
                               formatted("Metadaten für „%1“ gespeichert", displayTitle(track))))
        co_await m_context.library.scanFinished();
    m_edits.erase(edit);
    refresh();
}

QVariant TrackTableModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole)
        return text(at(index), index.column());
    if (role == Qt::ToolTipRole && fieldOf(index.column()))
        return "Zum Bearbeiten anklicken; mit Eingabe oder Fokuswechsel speichern";
    if (role == Qt::ToolTipRole && index.column() == number && m_spellingNotes.contains(at(index).url))
        return text(at(index), number);
    if (role == Qt::ToolTipRole && index.column() == duration && m_durations.isUnavailable(at(index).url))
        return "Die Abspieldauer konnte nicht gelesen werden.";
    return {};
}

QVariant TrackTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnTitles[section];
    return {};
}

Qt::ItemFlags TrackTableModel::flags(const QModelIndex &index) const
{
    return RowsModel::flags(index).setFlag(Qt::ItemIsEditable, fieldOf(index.column()) != nullptr);
}

QString TrackTableModel::text(const MusicTrack &track, int column) const
{
    if (const auto field = fieldOf(column))
        return track.*field;
    if (column == number) {
        const auto note = m_spellingNotes.find(track.url);
        return note == m_spellingNotes.end() ? fileStem(track.url) : fileName(track.url) + note->second;
    }
    return column == duration ? durationText(track) : QString();
}

QString TrackTableModel::durationText(const MusicTrack &track) const
{
    const AudioPlayerModel &player = m_context.player;
    // The player's own length wins for the current track, but only once it is above 0.
    if (player.isCurrentTrack(track) && player.duration() > 0)
        return formatDuration(player.duration());
    if (const auto seconds = m_durations.of(track.url))
        return formatDuration(*seconds);
    // of() is empty both for a failed read and for one still to come; only the first gets the
    // dash.
    return m_durations.isUnavailable(track.url) ? "—" : "…";
}

} // namespace brumelo
