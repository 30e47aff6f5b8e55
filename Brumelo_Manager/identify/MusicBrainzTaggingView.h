#pragma once

#include "identify/musicbrainz/MusicBrainzService.h"
#include "library/LibraryRecords.h"
#include "widgets/controls/Buttons.h"
#include "widgets/dialogs/Sheet.h"

class QLineEdit;

namespace brumelo {

class AppModel;
class Label;
class MappingPanel;
class ProgressRow;
class ReleaseList;

/// Tags tracks from one MusicBrainz release, whose tracks the user assigns to the files.
class MusicBrainzTaggingView : public Sheet
{
    Q_OBJECT

public:
    /// `onComplete` follows each write that stored tags, also when the sheet has closed by then.
    MusicBrainzTaggingView(AppModel &app, MusicTracks tracks, Action onComplete, QWidget *parent,
                           MusicBrainzService service = MusicBrainzService());

private:
    Task<> search();
    Task<> loadRelease(QString id);
    Task<> saveMappings();
    void forgetRelease();
    void refresh();

    AppModel &m_app;
    const MusicTracks m_tracks;
    const Action m_onComplete;
    const MusicBrainzService m_service;
    std::optional<MusicBrainzRelease> m_release;
    quint64 m_releaseLoadings = 0;
    bool m_isSearching = false;
    bool m_isLoadingRelease = false;
    bool m_isWriting = false;

    QLineEdit *m_artistQuery;
    QLineEdit *m_albumQuery;
    QPushButton *m_searchButton;
    ProgressRow *m_progress;
    Label *m_message;
    ReleaseList *m_results;
    MappingPanel *m_mappings;
    QPushButton *m_otherButton;
    QPushButton *m_saveButton;
};

} // namespace brumelo
