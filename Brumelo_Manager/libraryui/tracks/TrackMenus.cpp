/*
 * Fills the menus that act on one track, import music or pick a folder. trackContextMenu() and
 * trackRowMenu() each build a TrackEntries for the track at a position and call its add methods in
 * the order the entries should appear; filing and moving entries appear only where the library's
 * state allows them. The actions run after these functions have returned, so they capture copies
 * of the context, track and position. Both functions return a menu without a parent, which the
 * caller has to take over.
 */
#include "libraryui/tracks/TrackMenus.h"

#include "libraryui/LibrarySheets.h"
#include "libraryui/player/AudioPlayerModel.h"
#include "widgets/controls/Buttons.h"
#include "widgets/look/Icons.h"

namespace brumelo {

namespace {

/// The entries that the two menus of a track are put together from.
struct TrackEntries
{
    LibraryContext context;
    MusicTrack track;
    int position;
    int trackCount;
    /// Whether entries that open the track in a sheet, or archive it, make it the selection.
    bool selects;
    QMenu *menu = new QMenu;

    QAction *addSelecting(const QString &title, const QString &symbol, const Action &action) const
    {
        return addEntry(menu, title, symbol, [*this, action] {
            // The selection is set before the action runs, so that the action already finds this
            // track selected.
            if (selects)
                context.library.setSelectedTrackIDs({track.url});
            action();
        });
    }

    /// An entry that renames or removes tracks.
    QAction *addRearranging(QAction *entry, bool isEnabled = true) const
    {
        enableUnlessRearranging(entry, context.library, isEnabled);
        return entry;
    }

    void addMetadata() const
    {
        addSelecting("Metadaten bearbeiten/anlegen…", "pencil",
                     [*this] { context.sheets.editTrackMetadata(track); });
    }

    void addIdentification() const
    {
        addSelecting("MusicBrainz taggen…", "tag", [*this] { context.sheets.tagWithMusicBrainz({track}); });
        addSelecting("AcoustID identifizieren…", "waveform",
                     [*this] { context.sheets.identifyWithAcoustID({track}); });
        addSelecting("Mit Shazam erkennen…", "waveform",
                     [*this] { context.sheets.recognizeWithShazam({track}); });
    }

    void addTools(const QString &editorTitle) const
    {
        addEntry(menu, "Cover suchen oder speichern…", "photo",
                 [*this] { context.sheets.editCover(makeTrackCoverTarget(track)); });
        addEntry(menu, "MP3 prüfen…", "waveform.path.ecg",
                 [*this] { context.sheets.checkCompatibility({track}); });
        addEntry(menu, editorTitle, "scissors", [*this] { context.sheets.openAudioEditor({track}); });
    }

    void addFiling() const
    {
        LibraryModel &library = context.library;
        // A track in a numbered folder can be archived only while a profile is active; in the
        // unassigned view it can be given a folder; elsewhere nothing is added.
        if (shownFolder(library) && library.activeProfileID()) {
            addRearranging(addSelecting("Datei archivieren", "tray.and.arrow.down", [*this] {
                context.perform(context.library.moveTracksToArchive({track.url}), "Track archiviert");
            }));
        } else if (library.isShowingUnassigned()) {
            QMenu *folders = menu->addMenu(symbolIcon("folder.badge.plus"), "Ordner zuweisen");
            // The count is 1 for the single track, so only folders that are already full are
            // disabled.
            fillFolderMenu(folders, library, 1, {}, [*this](int number) {
                context.perform(context.library.assignTracksToFolder({track.url}, number));
            });
            // With no folders the submenu is empty and its own entry is disabled.
            addRearranging(folders->menuAction(), !folders->isEmpty());
        }
    }

    void addMove(const QString &title, const QString &symbol, int target) const
    {
        // Positions start at 0: for the first of 12 tracks the way up gives target -1, and for the
        // last the way down gives 12, so both entries are left out.
        if (shownFolder(context.library) && target >= 0 && target < trackCount)
            addRearranging(addEntry(menu, title, symbol, [*this, target] {
                context.perform(context.library.moveTrack(position, target));
            }));
    }

    void addMoves() const
    {
        addMove("Nach oben", "arrow.up", position - 1);
        addMove("Nach unten", "arrow.down", position + 1);
    }

    void addDeletion() const
    {
        addRearranging(addDeleteEntry(
            menu, "Track löschen", [*this] { context.perform(context.library.deleteTracks({track.url})); }));
    }
};

} // namespace

void fillAddMusicMenu(QMenu *menu, const LibraryContext &context)
{
    // The entries keep a reference to the sheets object, not to the context parameter, so the
    // sheets have to exist for as long as an entry can be chosen.
    const auto addPair = [menu, &sheets = context.sheets](LibraryImportDestination destination,
                                                          const QString &files, const QString &youTube,
                                                          const QString &symbol = {}) {
        addEntry(menu, files, symbol.isEmpty() ? "music.note" : symbol,
                 [&sheets, destination] { sheets.importAudioFiles(destination).detach(); });
        addEntry(menu, youTube, symbol.isEmpty() ? "play.rectangle" : symbol,
                 [&sheets, destination] { sheets.importYouTubeAudio(destination); });
    };

    const auto archive = LibraryImportDestination::unassigned();
    const MusicFolder *folder = shownFolder(context.library);
    if (!folder)
        return addPair(archive, "Audiodateien…", "YouTube-Video…");
    addPair(LibraryImportDestination::folder(folder->number), "Audiodateien in Ordner…",
            "YouTube-Audio in Ordner…");
    // Inside a folder, this second pair imports to the unassigned destination instead, and one
    // symbol marks both of its entries.
    if (context.library.activeProfileID())
        addPair(archive, "Audiodateien lokal ablegen…", "YouTube-Audio lokal ablegen…",
                "tray.and.arrow.down");
}

void fillFolderMenu(QMenu *menu, const LibraryModel &library, std::size_t trackCount,
                    const QString &titlePrefix, const std::function<void(int number)> &choose)
{
    for (const MusicFolder &folder : library.folders()) {
        // The number is copied because the entry is chosen after the loop is over. A folder that
        // would reach maximumTrackCount exactly stays enabled.
        addEntry(menu, titlePrefix + numberedTitle(folder), {}, [choose, number = folder.number] {
            choose(number);
        })->setEnabled(folder.tracks.size() + trackCount <= maximumTrackCount);
    }
}

QMenu *trackContextMenu(const LibraryContext &context, const MusicTracks &tracks, int position)
{
    const TrackEntries entries{context, tracks[position], position, int(tracks.size()), true};
    // The whole list is copied, so playback gets the tracks as they were when the menu was built,
    // even if the view changes before the choice.
    addEntry(entries.menu, "Abspielen", "play.fill",
             [context, tracks, position] { context.player.play(tracks, position); });
    entries.addMetadata();
    entries.addIdentification();
    entries.addTools("Audioeditor öffnen…");
    entries.addFiling();
    entries.addMoves();
    entries.addDeletion();
    return entries.menu;
}

QMenu *trackRowMenu(const LibraryContext &context, const MusicTracks &tracks, int position)
{
    // With false, choosing an entry here leaves the selection as it is.
    const TrackEntries entries{context, tracks[position], position, int(tracks.size()), false};
    entries.addMetadata();
    entries.addTools("Audioeditor");
    entries.addMoves();
    entries.addFiling();
    entries.addDeletion();
    return entries.menu;
}

} // namespace brumelo
