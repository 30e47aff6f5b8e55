/*
 * Shows the current workplace on the left and the volume status on the right, with a button that
 * opens the volume list. Both halves are recomputed in full from the library whenever it signals a
 * change, so the header keeps no copy of the library's state. The left texts come from summaryOf,
 * the right ones from VolumeStatus::of. The constructor builds the widgets first, then connects
 * the signals and fills both halves once.
 */
#include "app/window/WorkspaceHeader.h"

#include "app/window/MountedVolumesPopover.h"
#include "app/window/VolumeStatus.h"
#include "widgets/Layout.h"
#include "widgets/controls/ContentButton.h"
#include "widgets/controls/Progress.h"

namespace brumelo {

namespace {

struct Summary
{
    QString symbol;
    QString title;
    QString detail;
    QString toolTip;
};

// Call this only with a root set: without an open volume the root is dereferenced to get a file
// name.
QString directLocationTitle(const LibraryModel &library)
{
    const auto volume = library.openVolume();
    if (!volume)
        return "Direkt geöffnete Bibliothek · " + fileName(*library.rootURL());
    if (volume->match == BrumeloVolumeMatch::likely)
        return "Direkt auf Brumelo-SD · " + volume->name;
    if (volume->match == BrumeloVolumeMatch::possible)
        return "Direkt auf möglicher Brumelo-SD · " + volume->name;
    return "Direkt geöffnet · " + volume->name;
}

// An active profile is asked for first, so a root counts as directly opened only when no profile
// is active. With neither, the text invites the user to choose a place.
Summary summaryOf(const LibraryModel &library)
{
    if (const auto profile = library.activeProfile())
        return {
            "internaldrive", "Lokale Kopie · " + profile->name,
            "Änderungen bleiben lokal, bis du synchronisierst.",
            "Du arbeitest an der lokalen Profilkopie. Die SD-Karte wird erst beim Synchronisieren geändert."};
    if (const auto &root = library.rootURL())
        return {"sdcard", directLocationTitle(library),
                "Änderungen werden direkt am geöffneten Speicherort ausgeführt.", toText(*root)};
    return {"folder", "Kein Arbeitsort ausgewählt", "Öffne eine SD-Karte oder wähle ein lokales Profil.", {}};
}

} // namespace

// The labels and symbols come from the initializer list, because m_summary and m_statusButton are
// assembled from them in the body. They start without a parent and get one through the layouts.
WorkspaceHeader::WorkspaceHeader(const LibraryModel &library)
    : m_library(library),
      m_workspaceSymbol(new SymbolView("folder", Tone::secondary, 18)),
      m_workspaceTitle(label({}, TextStyle::subheadline)->weight(QFont::DemiBold)->elided()),
      m_workspaceDetail(caption()->elided()),
      m_spinner(new Spinner(18)),
      m_statusSymbol(new SymbolView("sdcard", Tone::secondary, 18)),
      m_statusTitle(label({}, TextStyle::subheadline)->weight(QFont::Medium)),
      m_statusDetail(caption()->elided(Qt::ElideLeft)),
      m_chevron(new SymbolView("chevron.down", Tone::tertiary, 10))
{
    // The stretches above and below keep the lines vertically centred, also when the second one is
    // hidden.
    const auto twoLines = [](Label *first, Label *second) {
        return column({stretch(), first, second, stretch()}, {.spacing = 1});
    };
    m_summary = box(
        row({m_workspaceSymbol, expanding(twoLines(m_workspaceTitle, m_workspaceDetail))}, {.spacing = 10}));
    m_statusButton =
        new ContentButton({},
                          row({m_spinner, m_statusSymbol, twoLines(m_statusTitle, m_statusDetail), m_chevron},
                              {.margins = sides(8, 0)}),
                          ContentButton::plain, [this] { showMountedVolumes(); });
    m_statusButton->setObjectName("volumeStatus");
    // Room for two title lines whether or not the detail is shown, so the header doesn't jump. A
    // title hint of 17 gives 42.
    m_statusButton->setFixedHeight(m_statusTitle->sizeHint().height() * 2 + 8);
    m_statusButton->setMaximumWidth(440);
    setLayout(column(
        {row({expanding(m_summary), m_statusButton}, {.spacing = 16, .margins = {20, 4, 12, 4}}), divider()},
        {.spacing = 0}));

    connect(&library, &LibraryModel::rootChanged, this, &WorkspaceHeader::refreshSummary);
    connect(&library, &LibraryModel::profilesChanged, this, &WorkspaceHeader::refreshSummary);
    // Volumes matter to the summary too, since its title names the open volume and how well it
    // matches.
    connect(&library, &LibraryModel::volumesChanged, this, &WorkspaceHeader::refreshSummary);
    connect(&library, &LibraryModel::volumesChanged, this, &WorkspaceHeader::refreshVolumeStatus);
    // The signals report later changes only, so the first content has to be fetched here.
    refreshSummary();
    refreshVolumeStatus();
}

void WorkspaceHeader::refreshSummary()
{
    const Summary summary = summaryOf(m_library);
    m_workspaceSymbol->setSymbol(summary.symbol, Tone::secondary);
    m_workspaceTitle->setText(summary.title);
    m_workspaceDetail->setText(summary.detail);
    m_summary->setToolTip(plainToolTip(summary.toolTip));
}

void WorkspaceHeader::refreshVolumeStatus()
{
    const bool isDiscovering = m_library.isDiscoveringVolumes();
    const auto status = VolumeStatus::of(m_library.mountedVolumes(), isDiscovering);
    // The spinner and the symbol share one place in the row, so exactly one of them is made
    // visible.
    m_spinner->setVisible(isDiscovering);
    m_statusSymbol->setVisible(!isDiscovering);
    m_statusSymbol->setSymbol(status.symbol, status.tint);
    m_statusTitle->setText(status.title);
    m_statusTitle->setTone(status.tint);
    m_statusDetail->setTextOrHide(status.detail);
    m_chevron->setVisible(status.hasDetails);

    // Without a list it is a mere label, which should not look disabled.
    m_statusButton->setAttribute(Qt::WA_TransparentForMouseEvents, !status.hasDetails);
    // The mouse attribute doesn't stop the keyboard, so focus is taken away separately. Otherwise
    // Tab could still reach the button and open the list.
    m_statusButton->setFocusPolicy(status.hasDetails ? Qt::TabFocus : Qt::NoFocus);
    m_statusButton->setToolTip(status.hasDetails ? "Eingehängte und erkannte Laufwerke anzeigen" : "");
    // The button was created with an empty title, so assistive tools get the current status from
    // here.
    m_statusButton->setAccessibleName(status.title);
}

void WorkspaceHeader::showMountedVolumes()
{
    // A new popover is made for every opening. It deletes itself when closed, so no pointer is
    // kept.
    auto *popover = new MountedVolumesPopover(m_library, this);
    // Aligns the right edges and leaves a gap of 4. If the button's corner is at (900, 60) and the
    // popover is 300 wide, it goes to (600, 64).
    popover->move(m_statusButton->mapToGlobal(m_statusButton->rect().bottomRight())
                  + QPoint(-popover->width(), 4));
    popover->show();
}

} // namespace brumelo
