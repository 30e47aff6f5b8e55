/*
 * Builds a scrollable column of buttons from Row descriptions and keeps their state in step with
 * the library. The constructor adds the rows for the folder, the selection and the tools, so that
 * add fills m_rows before the first refresh. Library signals then lead to refresh, which asks each
 * row's conditions again and shows, hides or disables its button. The actions look up the folder,
 * collection or tracks anew when clicked, and several dereference the result unchecked, so they
 * depend on refresh having disabled rows whose condition fails.
 */
#include "libraryui/browser/FolderActionsPanel.h"

#include "base/Text.h"
#include "libraryui/LibrarySheets.h"
#include "libraryui/browser/ActionButton.h"
#include "libraryui/tracks/TrackMenus.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

namespace brumelo {

namespace {

/// The shown collection, provided that it has tracks.
const UnassignedMusicFolder *filledCollection(const LibraryState &library)
{
    const UnassignedMusicFolder *collection = library.selectedUnassignedFolder();
    // Gives null when the library shows something else, when no collection is selected or when the
    // collection is empty. Callers therefore use the result both as a condition and as the object
    // to work on.
    return library.isShowingUnassigned() && collection && !collection->tracks.empty() ? collection : nullptr;
}

void fillCollectionMenu(QMenu *menu, const LibraryContext &context)
{
    // Needs a filled collection. The row that opens this menu is shown only while there is one.
    const UnassignedMusicFolder &collection = *filledCollection(context.library);
    // The capture copies the collection itself, not the reference. The entries thus assign the
    // tracks that were there when the menu was filled, even if the library has replaced its list
    // by the time one is chosen.
    fillFolderMenu(menu, context.library, collection.tracks.size(), {}, [context, collection](int number) {
        context.perform(context.library.assignTracksToFolder(idsOf(collection.tracks), number),
                        formatted("Sammlung „%1“ Ordner %2 zugewiesen", collection.displayName(),
                                  numberedFolderName(number)));
    });
}

void fillAssignMenu(QMenu *menu, const LibraryContext &context)
{
    const TrackIDs &ids = context.library.selectedTrackIDs();
    // Copies the selected IDs for the same reason: a later change of the selection does not alter
    // what the open menu assigns.
    fillFolderMenu(menu, context.library, ids.size(), "Ordner ", [context, ids](int number) {
        context.perform(context.library.assignTracksToFolder(ids, number),
                        formatted("Tracks Ordner %1 zugewiesen", numberedFolderName(number)));
    });
}

void fillSelectionMenu(QMenu *menu, LibraryModel &library)
{
    addEntry(menu, "Alle Tracks auswählen", {}, [&library] { selectAllVisibleTracks(library); });
    addEntry(menu, "Auswahl aufheben", {}, [&library] { library.setSelectedTrackIDs({}); });
}

} // namespace

FolderActionsPanel::FolderActionsPanel(const LibraryContext &context)
    : m_context(context),
      m_column(column({}, {.spacing = 6})),
      m_buttons(box(m_column)),
      m_explanation(caption())
{
    // The order of these calls is the order of the buttons in the column, with the divider setting
    // the tools apart from the rows above.
    addFolderRows();
    addSelectionRows();
    append(m_column, column({divider()}, {.margins = sides(0, 3)}));
    addToolRows();
    QScrollArea *area = scrolling(column({headline("Aktionen"), m_buttons, m_explanation, stretch()},
                                         {.spacing = 10, .margins = all(10)}));
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLayout(column({area}));

    // Updates the cached m_canRestore before refresh, because the restore row reads the cache in
    // its isEnabled.
    const auto refreshAll = [this] {
        m_canRestore = filledCollection(m_context.library) && !m_context.library.freeFolderNumbers().empty();
        refresh();
    };
    follow(context.library, this, refreshAll, &LibraryState::contentsChanged, &LibraryState::viewChanged);
    // These signals come without a change of folders or view, so they reuse the cached
    // m_canRestore and spare the disk access.
    follow(
        context.library, this, [this] { refresh(); }, &LibraryState::selectedTrackIDsChanged,
        &LibraryState::scanStateChanged, &LibraryState::isSyncingChanged,
        &LibraryState::isRearrangingChanged);
    // Gives the buttons their first state. It has to come after all rows were added, since refresh
    // walks through m_rows.
    refreshAll();
}

// Makes the button for a row, wires it to the row's menu or action, and stores both in m_rows for
// refresh. The button is returned so that callers can set a fixed tooltip or style it.
QPushButton *FolderActionsPanel::add(Row row)
{
    auto *button = new ActionButton(row.title, row.symbol);
    if (row.menu) {
        QMenu *menu = dynamicMenu(row.menu);
        // QPushButton::setMenu does not take ownership, so the button is made the parent and
        // deletes the menu with itself. The window flags are passed on because setParent without
        // them would reset them, and the menu would no longer be a popup.
        menu->setParent(button, menu->windowFlags());
        button->setMenu(menu);
    } else {
        // The connection keeps its own copy of the action, so moving the row into m_rows below
        // does not empty it.
        connect(button, &QPushButton::clicked, this, row.action);
    }
    m_column->addWidget(button);
    m_rows.emplace_back(button, std::move(row));
    return button;
}

void FolderActionsPanel::addFolderRows()
{
    // The closures below outlive this call. They capture `library` by reference, which is sound
    // because it is itself a reference to the model and not a local object.
    LibraryModel &library = m_context.library;
    // The action dereferences shownFolder, which isShown has tested. Without an active profile or
    // visible tracks the row stays hidden.
    add({.title = "Ordner archivieren",
         .symbol = "tray.and.arrow.down",
         .action = [&] { m_context.sheets.archiveFolder(*shownFolder(library)).detach(); },
         .isShown =
             [&] {
                 return shownFolder(library) && library.activeProfileID() && !library.visibleTracks().empty();
             },
         .rearranges = true})
        ->setToolTip("Den vollständigen Ordner als benannte Sammlung im Archiv ablegen");
    // Three things must hold for the button to be enabled: a free folder number according to
    // m_canRestore, no loading and no syncing. This is why the panel also refreshes on
    // scanStateChanged and isSyncingChanged.
    add({.title = "Als eigenen Ordner wiederherstellen…",
         .symbol = "folder.badge.plus",
         .action = [&] { m_context.sheets.restoreCollection(*filledCollection(library)); },
         .isShown = [&] { return filledCollection(library); },
         .isEnabled = [&] { return m_canRestore && !library.isLoading() && !library.isSyncing(); },
         .rearranges = true})
        ->setToolTip("Sammlung mit ihrem Namen in einen leeren nummerierten Brumelo-Ordner kopieren");
    // Stays visible but disabled while there are no folders to choose from.
    add({.title = "Ganze Sammlung einem Ordner zuweisen…",
         .symbol = "folder.badge.plus",
         .menu = [this](QMenu *menu) { fillCollectionMenu(menu, m_context); },
         .isShown = [&] { return filledCollection(library); },
         .isEnabled = [&] { return !library.folders().empty(); },
         .rearranges = true});
}

void FolderActionsPanel::addSelectionRows()
{
    LibraryModel &library = m_context.library;
    // Shared by several rows. It is a local object, so the rows must hold copies of it: a closure
    // that captured it by reference would be left with a dangling one after this function returns.
    const auto isFolderSelection = [&] { return hasSelection() && shownFolder(library); };
    add({.title = "Auswahl", .symbol = "checkmark.circle", .menu = [&](QMenu *menu) {
             fillSelectionMenu(menu, library);
         }});
    add({.title = "Metadaten bearbeiten…",
         .symbol = "pencil",
         .action = [&] { m_context.sheets.editTrackMetadata(*singleSelectedTrack(library)); },
         .isShown = [&] { return singleSelectedTrack(library); }});
    // Needs a numbered folder, a selection and an active profile. The selected IDs are read at the
    // click, not when the row is built.
    add({.title = "Datei archivieren",
         .symbol = "tray.and.arrow.down",
         .action =
             [&] {
                 m_context.perform(library.moveTracksToArchive(library.selectedTrackIDs()),
                                   "Auswahl archiviert");
             },
         .isShown = [&, isFolderSelection] { return isFolderSelection() && library.activeProfileID(); },
         .rearranges = true})
        ->setToolTip(
            "Tracks aus dem Brumelo-Ordner nehmen und nur bei der nächsten bestätigten Synchronisierung von der SD entfernen");
    add({.title = "Ordner zuweisen…",
         .symbol = "folder.badge.plus",
         .menu = [this](QMenu *menu) { fillAssignMenu(menu, m_context); },
         .isShown = [&] { return hasSelection() && library.isShowingUnassigned(); },
         .isEnabled = [&] { return !library.folders().empty(); },
         .rearranges = true});
    // Offered for a selection in a numbered folder and among the unassigned tracks alike, unlike
    // the rows that use isFolderSelection.
    destructive(add({.title = "Löschen",
                     .symbol = "trash",
                     .action = [&] { m_context.perform(library.deleteTracks(library.selectedTrackIDs())); },
                     .isShown = [this] { return hasSelection(); },
                     .rearranges = true}));
    add({.title = "Nach oben",
         .symbol = "arrow.up",
         .action = [&] { m_context.perform(library.moveSelectedTracks(-1)); },
         .isShown = isFolderSelection,
         .rearranges = true});
    add({.title = "Nach unten",
         .symbol = "arrow.down",
         .action = [&] { m_context.perform(library.moveSelectedTracks(1)); },
         .isShown = isFolderSelection,
         .rearranges = true});
}

void FolderActionsPanel::addToolRows()
{
    LibraryModel &library = m_context.library;
    // Adds a row that opens one of the sheets with the selected tracks, or with all visible ones.
    // The sheet is given as a member function pointer, and tracksForAction runs at the click. The
    // parameters are captured by value, as they are gone once addTool returns.
    const auto addTool = [&](const QString &title, const QString &symbol,
                             void (LibrarySheets::*open)(const MusicTracks &), const QString &tipForAll = {},
                             const QString &tipForSelection = {}) {
        add({.title = title,
             .symbol = symbol,
             .action = [this, open] { (m_context.sheets.*open)(tracksForAction()); },
             .isEnabled = [&] { return !library.visibleTracks().empty() && !library.isLoading(); },
             .toolTip = [=, this] { return hasSelection() ? tipForSelection : tipForAll; }});
    };
    addTool("MusicBrainz taggen…", "tag", &LibrarySheets::tagWithMusicBrainz,
            "Alle Tracks dieses Ordners taggen", "Ausgewählte Tracks taggen");
    addTool("AcoustID identifizieren…", "waveform", &LibrarySheets::identifyWithAcoustID,
            "Alle Tracks dieses Ordners identifizieren", "Ausgewählte Tracks identifizieren");
    addTool("Mit Shazam erkennen…", "waveform", &LibrarySheets::recognizeWithShazam,
            "Alle Tracks dieses Ordners mit Shazam erkennen", "Ausgewählte Tracks mit Shazam erkennen");
    // Passes no tips, so refresh gives this button an empty tooltip.
    addTool("MP3-Dateien prüfen…", "waveform.path.ecg", &LibrarySheets::checkCompatibility);

    const auto isIdle = [&] { return !library.isLoading(); };
    // The row is shown only for a numbered folder, but refresh asks for the tooltip of hidden rows
    // too. value_or(0) keeps that call valid when no folder is selected.
    add({.title = "NFC-Karte schreiben…",
         .symbol = "wave.3.right",
         .action = [&] { m_context.sheets.writeCard(*shownFolder(library)); },
         .isShown = [&] { return shownFolder(library); },
         .isEnabled = isIdle,
         .toolTip =
             [&] {
                 return formatted("Ordner %1 auf eine NFC-Karte schreiben",
                                  numberedFolderName(library.selectedFolder().value_or(0)));
             }});
    add({.title = "Musik hinzufügen…",
         .symbol = "plus",
         .menu = [this](QMenu *menu) { fillAddMusicMenu(menu, m_context); },
         .isEnabled = isIdle});
}

void FolderActionsPanel::refresh()
{
    const LibraryModel &library = m_context.library;
    // False for a system folder and when nothing is selected. The buttons then give way to the
    // explanation, whose text tells the two cases apart.
    const bool hasActions = shownFolder(library) || library.isShowingUnassigned();
    m_buttons->setVisible(hasActions);
    m_explanation->setVisible(!hasActions);
    m_explanation->setText(library.selectedSystemFolder()
                               ? "Systemordner können nur angezeigt und abgespielt werden."
                               : "Wähle einen Ordner oder die lokale Sammlung aus, um Aktionen anzuzeigen.");
    for (const auto &[button, row] : m_rows) {
        // A button that is merely hidden while it is held down would still act, on what is gone.
        const bool isShown = hasActions && (!row.isShown || row.isShown());
        button->setVisible(isShown);
        // Enabled needs three things: the row is shown, its own condition holds, and no
        // rearranging is under way if the row rearranges. During a rearrangement "Nach oben" is
        // thus disabled, while "MusicBrainz taggen…" still depends on its own condition alone.
        button->setEnabled(isShown && (!row.isEnabled || row.isEnabled())
                           && !(row.rearranges && library.isRearranging()));
        if (row.toolTip)
            button->setToolTip(row.toolTip());
    }
}

bool FolderActionsPanel::hasSelection() const
{
    return !m_context.library.selectedTrackIDs().empty();
}

MusicTracks FolderActionsPanel::tracksForAction() const
{
    return hasSelection() ? selectedTracks(m_context.library) : m_context.library.visibleTracks();
}

} // namespace brumelo
