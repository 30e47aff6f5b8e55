#pragma once

#include "base/Task.h"
#include "library/LibraryRecords.h"
#include "widgets/dialogs/Sheet.h"

class QLineEdit;

namespace brumelo {

class AppModel;

/// Edits all eleven tags of a track, as its file holds them. A failed save leaves the sheet open.
class MetadataEditor : public Sheet
{
    Q_OBJECT

public:
    MetadataEditor(AppModel &app, MusicTrack track, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLayout *fields();
    Task<> fill();
    Task<> save();

    AppModel &m_app;
    MusicTrack m_track;
    std::vector<std::pair<TrackMetadata::Field, QLineEdit *>> m_fields;
    QWidget *m_form;
    QPushButton *m_save;
};

} // namespace brumelo
