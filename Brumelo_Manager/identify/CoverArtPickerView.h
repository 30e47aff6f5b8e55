/*
 * Declares the cover sheet, whose coroutines take their arguments by value and share the flags and
 * the release ID that `refresh` turns into the visible state.
 */
#pragma once

#include "identify/covers/CoverArtArchiveService.h"
#include "identify/musicbrainz/MusicBrainzService.h"
#include "library/LibraryRecords.h"
#include "widgets/controls/Buttons.h"
#include "widgets/dialogs/Sheet.h"

class QLineEdit;

namespace brumelo {

class AppModel;
class CoverGrid;
class Label;
class ProgressRow;
class ReleaseList;

/// Gives tracks a cover from the Cover Art Archive or from an image file, and then closes.
class CoverArtPickerView : public Sheet
{
    Q_OBJECT

public:
    /// `onComplete` follows a stored cover, also when the sheet has closed by then.
    CoverArtPickerView(AppModel &app, MusicTracks tracks, const QString &targetTitle,
                       const QString &initialArtist, const QString &initialAlbum,
                       const QString &initialReleaseID, Action onComplete, QWidget *parent,
                       MusicBrainzService musicBrainz = MusicBrainzService(),
                       CoverArtArchiveService archive = CoverArtArchiveService());

private:
    QLayout *content(const QString &targetTitle);
    Task<> searchReleases();
    // Takes a copy because callers pass a signal's argument or `m_releaseID`, and the ID is needed
    // across a suspension.
    Task<> loadImages(QString releaseID);
    Task<> downloadAndApply(CoverArtImage image);
    Task<> chooseLocalImage();
    Task<> apply(Task<ID3Tag::Picture> picture);
    // `activity` must be one of the flags below.
    void begin(bool &activity);
    void refresh();

    AppModel &m_app;
    const MusicTracks m_tracks;
    const Action m_onComplete;
    const MusicBrainzService m_musicBrainz;
    const CoverArtArchiveService m_archive;
    // Empty until a release is chosen; the release line and the reload button depend on that.
    QString m_releaseID;
    // Number of the latest cover request. A request whose own number is lower discards its answer.
    quint64 m_imageListings = 0;
    // Separate flags, since a release can be chosen from the former list while a search still
    // runs.
    bool m_isSearching = false;
    bool m_isLoadingImages = false;
    bool m_isApplying = false;

    QLineEdit *m_artistQuery;
    QLineEdit *m_albumQuery;
    QPushButton *m_searchButton;
    Label *m_releaseLine;
    QPushButton *m_reloadButton;
    ProgressRow *m_searchProgress;
    ProgressRow *m_imagesProgress;
    Label *m_message;
    ReleaseList *m_releases;
    CoverGrid *m_images;
    QPushButton *m_localButton;
    ProgressRow *m_applyProgress;
};

} // namespace brumelo
