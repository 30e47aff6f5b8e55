#pragma once

#include "library/LibraryRecords.h"

#include <QLineEdit>

namespace brumelo {

class TrackTableModel;

/// The field in which one tag is edited in the table. It stays with the file that it was opened for,
/// whatever a rescan puts into its row.
class InlineTrackMetadataCell : public QLineEdit
{
    Q_OBJECT

public:
    InlineTrackMetadataCell(MusicTrack track, TrackMetadata::Field field, const QString &placeholder,
                            QWidget *parent);

    /// Saves the text exactly as typed, unless it is what was saved last.
    void commit(TrackTableModel &model);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MusicTrack m_track;
    TrackMetadata::Field m_field;
    QString m_savedValue;
};

} // namespace brumelo
