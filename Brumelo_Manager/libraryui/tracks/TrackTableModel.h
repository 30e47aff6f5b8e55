#pragma once

#include "libraryui/LibraryContext.h"
#include "libraryui/RowsModel.h"

#include <list>
#include <map>

namespace brumelo {

class TrackDurations;

/// The tracks that the library shows, with the tags that the last scan found and the edits since.
class TrackTableModel : public RowsModel<MusicTrack>
{
    Q_OBJECT

public:
    enum Column { number, title, artist, album, duration, buttons };

    TrackTableModel(const LibraryContext &context, const TrackDurations &durations, QObject *parent);

    /// The tag that is edited in a column; null for the other columns.
    static TrackMetadata::Field fieldOf(int column);
    QString placeholder(const QModelIndex &index) const;

    /// Takes the library's present list.
    void refresh();
    bool hasSpellingNotes() const { return !m_spellingNotes.empty(); }

    /// Writes one tag. The cell shows the new value at once, and the old one again if that fails.
    Task<> saveField(MusicTrack track, TrackMetadata::Field field, QString value);

    int columnCount(const QModelIndex & = {}) const override { return buttons + 1; }
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Edit
    {
        Path url;
        TrackMetadata::Field field;
        QString value;
    };

    QString text(const MusicTrack &track, int column) const;
    QString durationText(const MusicTrack &track) const;

    LibraryContext m_context;
    const TrackDurations &m_durations;
    /// Those that no finished scan has seen yet, oldest first.
    std::list<Edit> m_edits;
    /// How the tracks whose names look alike write what differs: a card takes them for one, and the
    /// user is asked to rename one of them.
    std::map<Path, QString> m_spellingNotes;
};

} // namespace brumelo
