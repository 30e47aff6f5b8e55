/*
 * Opens the sheets over one screen widget and runs the longer dialogs as coroutines. Plain
 * requests go through `present`, which announces the sheet before building it. The coroutines ask
 * first and act on the library afterwards. Because the library can change while a question is
 * open, they note the root or the profile before asking and rely on that note once the answer is
 * there.
 */
#include "libraryui/LibrarySheets.h"

#include "base/Text.h"
#include "cardui/FolderCardWriterView.h"
#include "identify/AcoustIDTaggingView.h"
#include "identify/CoverArtPickerView.h"
#include "identify/MusicBrainzTaggingView.h"
#include "identify/ShazamTaggingView.h"
#include "import/AudioCompatibilityView.h"
#include "import/AudioImportReviewView.h"
#include "import/YouTubeImportView.h"
#include "library/files/Conversion.h"
#include "libraryui/LibraryContext.h"
#include "libraryui/profiles/LocalProfileCreateView.h"
#include "libraryui/profiles/LocalProfileRenameView.h"
#include "libraryui/profiles/ProfileManagementView.h"
#include "libraryui/profiles/ProfileSyncView.h"
#include "libraryui/sheets/ArchiveFolderRestoreView.h"
#include "libraryui/sheets/CardCleaning.h"
#include "libraryui/sheets/FolderNameEditor.h"
#include "libraryui/sheets/MetadataEditor.h"
#include "platform/host/HostWording.h"
#include "widgets/covers/CoverImageCache.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

LibrarySheets::LibrarySheets(AppModel &app, QWidget *screen) : QObject(screen), m_app(app), m_screen(screen)
{
}

template <typename SheetType, typename... Arguments>
void LibrarySheets::present(const Arguments &...arguments)
{
    // The signal has to come before the constructor, which may already read what the listeners are
    // about to save.
    emit aboutToPresent();
    (new SheetType(m_app, arguments..., m_screen))->present();
}

std::function<void()> LibrarySheets::reloading() const
{
    // Captures the library rather than this object, so the callback needs only the library to be
    // alive when a sheet calls it.
    return [&library = m_app.library()] { library.reload(); };
}

Task<> LibrarySheets::importAudioFiles(LibraryImportDestination destination)
{
    // The pattern brings the first "*." and the closing bracket, and the join brings the rest: the
    // extensions "mp3" and "wav" would give "Audiodateien (*.mp3 *.wav)".
    const Paths urls = co_await choosePaths(
        m_screen, {.mode = FilePanel::openFiles,
                   .title = "Audiodateien auswählen",
                   .filter = formatted("Audiodateien (*.%1)", supportedImportExtensions().join(" *."))});
    // With no file chosen there is nothing to review, so no sheet opens.
    if (!urls.empty())
        present<AudioImportReviewView>(urls, destination);
}

void LibrarySheets::importYouTubeAudio(LibraryImportDestination destination)
{
    // The callback does nothing here, unlike the reload that the tagging sheets receive.
    present<YouTubeImportView>(destination, [] {});
}

void LibrarySheets::editTrackMetadata(const MusicTrack &track)
{
    present<MetadataEditor>(track);
}

void LibrarySheets::editCover(const CoverEditTarget &target)
{
    // The callback has the shared cover cache checked again instead of reloading the library.
    present<CoverArtPickerView>(target.tracks, target.title, target.artist, target.album, target.releaseID,
                                [] { CoverImageCache::shared().revalidate(); });
}

void LibrarySheets::tagWithMusicBrainz(const MusicTracks &tracks)
{
    present<MusicBrainzTaggingView>(tracks, reloading());
}

void LibrarySheets::identifyWithAcoustID(const MusicTracks &tracks)
{
    present<AcoustIDTaggingView>(tracks, reloading());
}

void LibrarySheets::recognizeWithShazam(const MusicTracks &tracks)
{
    present<ShazamTaggingView>(tracks, reloading());
}

void LibrarySheets::checkCompatibility(const MusicTracks &tracks)
{
    present<AudioCompatibilityView>(tracks);
}

void LibrarySheets::writeCard(const MusicFolder &folder)
{
    present<FolderCardWriterView>(folder);
}

void LibrarySheets::renameFolder(const MusicFolder &folder)
{
    present<FolderNameEditor>(folder);
}

// The folder is taken by value because the coroutine still needs its number after the question,
// when a reference from the caller could have gone.
Task<> LibrarySheets::archiveFolder(MusicFolder folder)
{
    const QString message = formatted(
        folder.tracks.size() == 1
            ? "Der gesamte Ordner mit seinem einzigen Titel und seinem Namen wird als Sammlung im Archiv abgelegt. Der nummerierte Platz bleibt leer. Von der SD-Karte wird der Titel erst beim bestätigten Synchronisieren entfernt."
            : "Der gesamte Ordner mit allen %1 Titeln und seinem Namen wird als Sammlung im Archiv abgelegt. Der nummerierte Platz bleibt leer. Von der SD-Karte werden die Titel erst beim bestätigten Synchronisieren entfernt.",
        folder.tracks.size());
    // Noted before the question so that both roots can be compared after it. The folder number
    // alone would not tell one library from another.
    const std::optional<Path> root = m_app.library().rootURL();
    if (!co_await confirm(m_screen, "Ordner samt Namen verschieben?", message,
                          {.title = "Ordner ins Archiv verschieben", .symbol = "tray.and.arrow.down"}))
        co_return;
    // A profile that finished copying meanwhile has a folder of that number too.
    if (m_app.library().rootURL() != root)
        m_app.reportError(LibraryError(LibraryError::noFolder));
    else
        co_await reportOutcome(
            m_app, m_app.library().archiveFolder(folder.number),
            formatted("Inhalt von Ordner %1 lokal behalten", numberedFolderName(folder.number)));
}

void LibrarySheets::restoreCollection(const UnassignedMusicFolder &collection)
{
    present<ArchiveFolderRestoreView>(collection);
}

void LibrarySheets::createProfile()
{
    present<LocalProfileCreateView>();
}

void LibrarySheets::manageProfiles()
{
    present<ProfileManagementView>();
}

void LibrarySheets::renameProfile(const LibraryProfile &profile)
{
    present<LocalProfileRenameView>(profile);
}

void LibrarySheets::syncActiveProfile()
{
    // Without an active profile the request is dropped silently.
    if (const auto profile = m_app.library().activeProfile())
        present<ProfileSyncView>(*profile);
}

Task<> LibrarySheets::deleteActiveProfile()
{
    // Taken before the question: a profile that finishes copying meanwhile becomes the active one.
    const auto profile = m_app.library().activeProfile();
    // Without a profile the question is never asked. After a yes, the id and name come from the
    // copy taken above, so the profile deleted is the one that was active when the question
    // opened.
    if (profile
        && co_await confirm(
            m_screen, "Lokales Profil löschen?",
            hostText(
                "Das lokale Profil einschließlich aller Audiodateien wird in den macOS-Papierkorb verschoben."),
            {.title = "Profil und lokale Dateien in den Papierkorb verschieben", .isDestructive = true})) {
        co_await reportOutcome(m_app, m_app.library().deleteProfile(profile->id),
                               formatted("Profil %1 gelöscht", profile->name));
    }
}

Task<> LibrarySheets::prepareCleanCard()
{
    // A second request while the first is still counting, asking or cleaning returns at once and
    // leaves the flag to the first.
    if (m_isFinishingClean)
        co_return;
    setFinishingClean(true);
    // Tied to the scope of the coroutine, so the early return after a failed count clears the flag
    // just as the normal end does. Otherwise every later request would be turned away.
    const auto idle = onExit(this, [this] { setFinishingClean(false); });

    LibraryModel &library = m_app.library();
    // Taken before the count, so a change of library during the count is noticed as well as one
    // during the question.
    const std::optional<Path> root = library.rootURL();
    Prompt prompt{.title = "SD-Karte bereinigen?",
                  .choices = {{.title = "Bereinigen", .isDestructive = true}}};
    try {
        // The count is finished before anything is asked, as the message is made from it. If it
        // fails, the error is reported and no question appears.
        prompt.message = cleanConfirmationMessage(co_await library.computeCleanPreview());
    } catch (const std::exception &error) {
        m_app.reportError(error);
        co_return;
    }
    // Has to stay the second choice: its index 1 is what `choice == 1` below tests. Without a
    // removable card only index 0 is on offer.
    if (library.isRemovableCardOpen())
        prompt.choices.push_back({.title = "Bereinigen und auswerfen…", .isDestructive = true});

    // No value means that nothing was chosen, and then neither branch runs. With the same library
    // still open, 0 cleans, and 1 cleans and ejects.
    const std::optional<int> choice = co_await ask(m_screen, prompt);
    // The answer holds only for the library that was counted.
    if (choice && library.rootURL() != root)
        m_app.reportError(LibraryError(LibraryError::noCard));
    else if (choice)
        co_await startCleanRun(m_app, *m_screen->window(), choice == 1);
}

void LibrarySheets::setFinishingClean(bool isFinishing)
{
    // Set before the signal, so that listeners who read `isFinishingClean()` get the new value.
    m_isFinishingClean = isFinishing;
    emit isFinishingCleanChanged();
}

} // namespace brumelo
