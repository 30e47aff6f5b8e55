/*
 * Shows the mounted volumes as rows with a verdict and a button that opens them, or a placeholder
 * when there are none. The library model owns the data: the refresh button only asks it to search,
 * and its `volumesChanged` signal leads back to `DriveList::refresh`, which compares the model's
 * list with the copy in `m_volumes` and updates the widgets. Opening a row goes through
 * `openCard`, which hands the folder to the model and has the scan reported.
 */
#include "libraryui/DriveList.h"

#include "base/Assign.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/EmptyState.h"
#include "widgets/controls/Progress.h"

namespace brumelo {

namespace {

// What a row shows for one `BrumeloVolumeMatch`: symbol, colour and two lines of text.
struct Verdict
{
    const char *symbol;
    Tone tone;
    const char *title;
    const char *detail;
};

// In the order of `BrumeloVolumeMatch`.
constexpr Verdict verdicts[] = {
    {"sdcard.fill", Tone::success, "Wahrscheinliche Brumelo-Karte", "mp3 und advert mit Audiodateien"},
    {"externaldrive", Tone::warning, "Möglicher Treffer", "Teilweise passendes Ordnerschema"},
    {"externaldrive", Tone::secondary, "Kein Brumelo-Muster", "Laufwerk kann manuell geöffnet werden"},
    {"externaldrive", Tone::secondary, "Nicht lesbar", "Zugriff auf den Inhalt nicht möglich"},
};

QWidget *volumeRow(const LibraryContext &context, const BrumeloMountedVolume &volume)
{
    // The match is used as an index, so a new enumerator needs an entry at the same position;
    // `unreadable`, with the value 3, picks the fourth.
    const Verdict &verdict = verdicts[int(volume.match)];
    // The handler keeps copies of the context and the path, since `volume` refers to an element of
    // a list that a later refresh may replace.
    QPushButton *open = button("Öffnen", [context, url = volume.url] { openCard(context, url); });
    // All rows have the same button text, so the description tells assistive tools which volume is
    // meant.
    open->setAccessibleDescription(volume.name);
    auto *picture = panel(row({new SymbolView(verdict.symbol, verdict.tone, 24)}, {.margins = all(12)}))
                        ->tinted(verdict.tone, 0.12);
    auto *texts = column({headline(volume.name)->elided(Qt::ElideMiddle),
                          caption(toText(volume.url))->elided(Qt::ElideMiddle)->selectable(),
                          label(verdict.title, TextStyle::caption, verdict.tone)->weight(QFont::Medium),
                          label(verdict.detail, TextStyle::caption2, Tone::secondary)},
                         {.spacing = 2});
    return panel(row({aligned(picture, Qt::AlignVCenter), expanding(texts),
                      volume.match == BrumeloVolumeMatch::likely ? prominent(open) : open},
                     {.spacing = 14, .margins = sides(14, 11)}));
}

} // namespace

void openCard(const LibraryContext &context, const Path &root)
{
    context.library.openRoot(root);
    reportScan(context.app, "SD-Karte wird eingelesen…", "Bereit");
}

// Members are initialised in the order of their declaration, so `m_rows` must stay declared before
// `m_list`, which wraps it.
DriveList::DriveList(const LibraryContext &context)
    : m_context(context),
      m_spinner(new Spinner),
      m_refresh(button("Aktualisieren", "arrow.clockwise", [this] { m_context.library.refreshVolumes(); })),
      m_rows(column({}, {.spacing = 10})),
      m_list(scrolling(column({m_rows, stretch()}, {.margins = sides(20, 16)}))),
      m_emptyState(new EmptyState({}, {}, {}))
{
    auto *header =
        row({expanding(column({headline("Eingehängte Laufwerke"),
                               caption("Brumelo-Treffer werden anhand der Ordnerstruktur geschätzt.")},
                              {.spacing = 3})),
             m_spinner, m_refresh},
            {.margins = sides(20, 10)});
    setLayout(column({header, divider(), expanding(m_list), expanding(m_emptyState)}, {.spacing = 0}));
    connect(&context.library, &LibraryModel::volumesChanged, this, &DriveList::refresh);
    // The signal tells only of later changes, so what the model already knows is shown here.
    refresh();
}

void DriveList::refresh()
{
    const LibraryModel &library = m_context.library;
    // Rows are rebuilt only when `assign` returns true; otherwise the existing buttons stay, for
    // instance when just the spinner has to change.
    if (assign(m_volumes, library.mountedVolumes())) {
        clear(m_rows);
        for (const BrumeloMountedVolume &volume : m_volumes)
            m_rows->addWidget(volumeRow(m_context, volume));
        // New widgets join the end of Qt's focus chain, so the order has to be set again after
        // each rebuild.
        followInTabOrder(m_refresh, m_rows);
    }
    m_spinner->setVisible(library.isDiscoveringVolumes());
    // List and placeholder exclude each other. During a new search, volumes already known stay
    // visible, and the searching text appears only while the list is empty.
    m_list->setVisible(!m_volumes.empty());
    m_emptyState->setVisible(m_volumes.empty());
    if (library.isDiscoveringVolumes())
        m_emptyState->setTexts("Laufwerke werden gesucht…", "externaldrive", {});
    else
        m_emptyState->setTexts("Keine Laufwerke gefunden", "externaldrive",
                               "Schließe eine SD-Karte an oder aktualisiere die Laufwerksliste.");
}

} // namespace brumelo
