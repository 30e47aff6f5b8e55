#pragma once

#include "base/Task.h"
#include "library/LibraryProfile.h"
#include "libraryui/sheets/CoverEditTarget.h"

class QWidget;

namespace brumelo {

class AppModel;

/// Presents the sheets and confirmations of the library screen. Panels and menus only ask for them, so
/// nothing that is open depends on a panel that a rescan may change.
class LibrarySheets : public QObject
{
    Q_OBJECT

public:
    LibrarySheets(AppModel &app, QWidget *screen);

    // Adding music.
    Task<> importAudioFiles(LibraryImportDestination destination);
    void importYouTubeAudio(LibraryImportDestination destination);

    // Tracks.
    void editTrackMetadata(const MusicTrack &track);
    void editCover(const CoverEditTarget &target);
    void tagWithMusicBrainz(const MusicTracks &tracks);
    void identifyWithAcoustID(const MusicTracks &tracks);
    void recognizeWithShazam(const MusicTracks &tracks);
    void checkCompatibility(const MusicTracks &tracks);
    void openAudioEditor(const MusicTracks &tracks) { emit audioEditorRequested(tracks); }

    // Folders and collections.
    void writeCard(const MusicFolder &folder);
    void renameFolder(const MusicFolder &folder);
    Task<> archiveFolder(MusicFolder folder);
    void restoreCollection(const UnassignedMusicFolder &collection);

    // Profiles.
    void createProfile();
    void manageProfiles();
    void renameProfile(const LibraryProfile &profile);
    void syncActiveProfile();
    Task<> deleteActiveProfile();

    /// Asks whether to clean the open library, and does it.
    Task<> prepareCleanCard();
    bool isFinishingClean() const { return m_isFinishingClean; }

signals:
    /// A sheet reads what it shows as it opens, so what is still being typed elsewhere is saved first.
    void aboutToPresent();
    /// The editor is no sheet: it takes the place of the whole screen.
    void audioEditorRequested(const brumelo::MusicTracks &tracks);
    void isFinishingCleanChanged();

private:
    template <typename SheetType, typename... Arguments>
    void present(const Arguments &...arguments);

    std::function<void()> reloading() const;
    void setFinishingClean(bool isFinishing);

    AppModel &m_app;
    QWidget *m_screen;
    bool m_isFinishingClean = false;
};

} // namespace brumelo
