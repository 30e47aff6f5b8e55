/*
 * Shows the folder and tracks that a card refers to in the open library. setCard stores the card,
 * and rebuild makes the whole content anew from that card and the current library, also when the
 * library signals a change. Only m_card and m_isExpanded survive a rebuild, so the widgets inside
 * must not be kept elsewhere. The tracks themselves come from trackRangeDescription.
 */
#include "cardui/actions/LibraryContextPane.h"

#include "base/Assign.h"
#include "base/Text.h"
#include "cardui/Notes.h"
#include "cardui/actions/CardTrackSelection.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/look/Icons.h"

namespace brumelo {

namespace {

constexpr int alwaysShownTracks = 5;

QLayout *trackRow(int number, const MusicTrack &track)
{
    return row({
        label(zeroPadded(number, 3), TextStyle::caption, Tone::tertiary)->monospaced(),
        expanding(column(
            {
                label(displayTitle(track), TextStyle::caption)->elided(),
                track.artist.isEmpty() ? nullptr
                                       : label(track.artist, TextStyle::caption2, Tone::secondary)->elided(),
            },
            {.spacing = 1})),
    });
}

// begin and end are positions in selection.tracks, with end left out, and must lie within it. The
// number shown adds the start of the selection: if that is 8, position 2 becomes track 10.
QLayout *trackRows(const CardTrackSelection &selection, int begin, int end)
{
    QVBoxLayout *rows = column({}, {.spacing = 6});
    for (int index = begin; index < end; ++index)
        rows->addLayout(trackRow(selection.startingTrackNumber + index, selection.tracks[index]));
    return rows;
}

} // namespace

// The library is held by reference and must outlive the pane. The pane stays hidden until setCard
// gets a card that plays a folder.
LibraryContextPane::LibraryContextPane(const LibraryState &library) : m_library(library)
{
    setLayout(column({}, {.margins = sides(0, 4)}));
    for (const auto signal : {&LibraryState::contentsChanged, &LibraryState::rootChanged,
                              &LibraryState::profilesChanged, &LibraryState::volumesChanged})
        connect(&library, signal, this, &LibraryContextPane::rebuild);
    hide();
}

void LibraryContextPane::setCard(const std::optional<BrumeloCard> &card)
{
    const bool pointsToFolder = card && !card->modifier && playsFolder(card->mode);
    // Modifier cards and modes without a folder are stored as no card. An unchanged card ends
    // here, so setting the same one repeatedly neither rebuilds the rows nor closes an opened
    // list.
    if (!assign(m_card, pointsToFolder ? card : std::nullopt))
        return;
    // A different card starts collapsed. This must precede rebuild, where trackList reads the
    // flag; a rebuild caused by the library leaves it as it is.
    m_isExpanded = false;
    rebuild();
    setVisible(pointsToFolder);
}

void LibraryContextPane::rebuild()
{
    // Cleared before the check, so that the content of the former card goes even when there is no
    // new one.
    clear(layout());
    if (!m_card)
        return;
    // Looked up again on each rebuild and not stored, as the library's contents may have changed;
    // null means the library lacks the folder.
    const MusicFolder *folder = m_library.folder(m_card->folder);
    layout()->addWidget(box(column({
        new SymbolLabel("music.note.list", "Library-Kontext", TextStyle::headline),
        caption(sourceLine()),
        folder ? folderContents(*folder) : missingFolder(),
    })));
}

QString LibraryContextPane::sourceLine() const
{
    // The most specific source wins: a profile first, then a card volume, then the name of the
    // root folder. The check for a missing root in between is what allows the last line to
    // dereference it.
    if (const auto profile = m_library.activeProfile())
        return formatted("Lokales Profil · %1", profile->name);
    if (!m_library.rootURL())
        return "Keine Library oder SD-Karte geladen";

    if (const auto volume = m_library.openVolume())
        return formatted("SD-Karte · %1", volume->name);
    return formatted("Library · %1", fileName(standardized(*m_library.rootURL())));
}

QLayout *LibraryContextPane::missingFolder() const
{
    return column({
        paragraph(
            formatted("Ordner %1 ist in der aktiven Library nicht vorhanden.", zeroPadded(m_card->folder, 2)),
            TextStyle::subheadline, Tone::primary),
        m_library.rootURL()
            ? nullptr
            : caption("Lade ein lokales Profil oder eine Brumelo-SD-Karte, um den Ordnerinhalt zu sehen."),
    });
}

QLayout *LibraryContextPane::folderContents(const MusicFolder &folder)
{
    // The count at the right of the header is that of the whole folder, while the summary and list
    // below speak of the selection. If that is empty, its message replaces the summary and the
    // list has no rows.
    const CardTrackSelection selection = trackRangeDescription(*m_card, folder);
    return column({
        row({
            label(folder.displayName(), TextStyle::subheadline)->weight(QFont::DemiBold)->elided(),
            label(formatted("Ordner %1", zeroPadded(folder.number, 2)), TextStyle::caption, Tone::secondary),
            stretch(),
            label(formatted(folder.tracks.size() == 1 ? "%1 Track" : "%1 Tracks", folder.tracks.size()),
                  TextStyle::caption, Tone::secondary),
        }),
        selection.note.isEmpty() ? nullptr : infoNote(selection.note),
        caption(selection.tracks.empty() ? selection.emptyMessage : selection.summary),
        trackList(selection),
    });
}

QLayout *LibraryContextPane::trackList(const CardTrackSelection &selection)
{
    const int count = int(selection.tracks.size());
    if (count <= alwaysShownTracks)
        return trackRows(selection, 0, count);

    // The further rows, up to 250 of them, are made only when they are asked for.
    QWidget *further = box(column({}));
    // With 6 tracks the button offers 1 more, with 8 it offers 3.
    QPushButton *disclosure = flat(button(formatted(
        count - alwaysShownTracks == 1 ? "Weiteren %1 Track anzeigen" : "Weitere %1 Tracks anzeigen",
        count - alwaysShownTracks)));
    disclosure->setFont(textFont(TextStyle::caption));
    QLayout *list = column({trackRows(selection, 0, alwaysShownTracks), disclosure, further}, {.spacing = 6});

    // Captures by copy, which copies the selection too although it is a reference here. That is
    // needed because the original is a local of folderContents and is gone when the button is
    // clicked.
    const auto setExpanded = [=, this](bool isExpanded) {
        m_isExpanded = isExpanded;
        disclosure->setIcon(symbolIcon(isExpanded ? "chevron.down" : "chevron.right"));
        // Emptied on each call, so opening again doesn't add the rows twice.
        clear(further->layout());
        if (isExpanded)
            further->layout()->addWidget(box(trackRows(selection, alwaysShownTracks, count)));
    };
    connect(disclosure, &QPushButton::clicked, this, [=, this] { setExpanded(!m_isExpanded); });
    // Sets the first icon and, after a rebuild, restores a list that was open.
    setExpanded(m_isExpanded);
    return list;
}

} // namespace brumelo
