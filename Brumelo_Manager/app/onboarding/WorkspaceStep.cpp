#include "app/onboarding/WorkspaceStep.h"

#include "app/onboarding/CardActionPanel.h"
#include "app/window/VolumeStatus.h"
#include "base/Assign.h"
#include "base/Text.h"
#include "widgets/Layout.h"
#include "widgets/controls/ContentButton.h"
#include "widgets/controls/EmptyState.h"
#include "widgets/controls/Progress.h"

namespace brumelo {

namespace {

QString matchText(BrumeloVolumeMatch match)
{
    switch (match) {
    case BrumeloVolumeMatch::likely:
        return "Brumelo-Dateistruktur erkannt";
    case BrumeloVolumeMatch::possible:
        return "Mögliches Brumelo-Dateischema";
    case BrumeloVolumeMatch::notRecognized:
        return "Karte noch nicht als Brumelo vorbereitet";
    case BrumeloVolumeMatch::unreadable:
        return "Inhalt nicht lesbar";
    }
    Q_UNREACHABLE();
}

QString matchDescription(const BrumeloMountedVolume &volume)
{
    const QString text = matchText(volume.match);
    return volume.totalCapacity ? text + " · " + formatByteCount(*volume.totalCapacity) : text;
}

ContentButton *driveRow(const BrumeloMountedVolume &volume, const Action &select)
{
    const bool isLikely = volume.match == BrumeloVolumeMatch::likely;
    auto *check = new SymbolView("checkmark.circle.fill", Tone::accent, 18);
    auto *face = row(
        {
            new SymbolView(isLikely ? "sdcard.fill" : "externaldrive",
                           isLikely ? Tone::success : Tone::secondary, 24),
            expanding(column(
                {headline(volume.name)->elided(),
                 label(toText(volume.url), TextStyle::caption2, Tone::secondary)->elided(Qt::ElideMiddle),
                 caption(matchDescription(volume))->elided()},
                {.spacing = 2})),
            check,
        },
        {.spacing = 12, .margins = sides(12, 8)});
    auto *button = new ContentButton(volume.name, face, ContentButton::card, {});
    button->setCheckable(true);
    button->setAutoExclusive(true);
    check->hide();
    // The arrow keys check a row without clicking it, and the checked row is the one that gets erased.
    QObject::connect(button, &QAbstractButton::toggled, check, [check, select](bool isChecked) {
        check->setVisible(isChecked);
        if (isChecked)
            select();
    });
    return button;
}

} // namespace

WorkspaceStep::WorkspaceStep(Onboarding &onboarding)
    : m_onboarding(onboarding),
      m_spinner(new Spinner),
      m_refresh(
          button("Aktualisieren", "arrow.clockwise", [this] { m_onboarding.library().refreshVolumes(); })),
      m_driveRows(column({}, {.spacing = 7})),
      m_noDrives(new EmptyState(
          "Keine Wechsellaufwerke gefunden", "externaldrive",
          "Schließe eine SD-Karte an oder starte ohne Karte mit einem leeren lokalen Profil.")),
      m_cardActions(new CardActionPanel(onboarding))
{
    m_copyCard = box(row({
        expanding(new SymbolLabel("checkmark.circle",
                                  "Diese Karte enthält ein Brumelo-ähnliches Dateischema.",
                                  TextStyle::caption, Tone::secondary)),
        prominent(button("Karte als lokales Profil kopieren", "doc.on.doc",
                         [this] {
                             if (const auto card = selectedVolume())
                                 m_onboarding.startFromCard(card->url, card->name);
                         })),
    }));
    m_existingProfiles = menuButton(
        "Vorhandenes lokales Profil öffnen", "folder.badge.person.crop", dynamicMenu([this](QMenu *menu) {
            for (const LibraryProfile &profile : m_onboarding.library().profiles())
                addEntry(menu, profile.name, {},
                         [this, id = profile.id] { m_onboarding.openExistingProfile(id); });
        }));
    auto *withoutCard = button("Ohne Karte ein leeres lokales Profil erstellen", "plus.circle",
                               [this] { m_onboarding.startWithoutCard(); });

    QScrollArea *drives =
        scrolling(column({m_driveRows, expanding(m_noDrives, 100), stretch()}, {.spacing = 0}));
    drives->setMinimumHeight(64);
    setLayout(column(
        {
            label("SD-Karte oder lokales Profil", TextStyle::title3),
            paragraph(
                "Wähle eine Brumelo-Karte zum Kopieren oder eine leere SD-Karte zum Einrichten. Das Erkennen erfolgt anhand von Dateistruktur und Dateinamen.",
                TextStyle::callout),
            row({headline("Eingehängte Laufwerke"), stretch(), m_spinner, m_refresh}),
            expanding(drives),
            m_copyCard,
            m_cardActions,
            row({withoutCard, m_existingProfiles, stretch()}),
        },
        {.spacing = 10}));

    connect(&onboarding, &Onboarding::changed, this, &WorkspaceStep::refresh);
    connect(&onboarding.library(), &LibraryModel::volumesChanged, this, &WorkspaceStep::refresh);
    connect(&onboarding.library(), &LibraryModel::profilesChanged, this, &WorkspaceStep::refresh);
    refresh();
}

void WorkspaceStep::refresh()
{
    const LibraryModel &library = m_onboarding.library();
    if (assign(m_visibleVolumes, listedVolumes(library.mountedVolumes())))
        refreshDriveList();

    const bool isDiscovering = library.isDiscoveringVolumes();
    setEnabled(!m_onboarding.isWorking());
    m_spinner->setVisible(isDiscovering);
    m_refresh->setEnabled(!isDiscovering);
    m_noDrives->setVisible(m_visibleVolumes.empty() && !isDiscovering);
    m_existingProfiles->setVisible(!library.profiles().empty());

    const auto card = selectedVolume();
    m_copyCard->setVisible(card && card->looksLikeCard());
    m_cardActions->setVisible(card && !card->looksLikeCard());
    if (card)
        m_cardActions->setVolume(*card);
}

void WorkspaceStep::refreshDriveList()
{
    clear(m_driveRows);
    for (const BrumeloMountedVolume &volume : m_visibleVolumes) {
        ContentButton *drive = driveRow(volume, [this, url = volume.url] {
            if (assign(m_selectedVolumeID, url))
                refresh();
        });
        m_driveRows->addWidget(drive);
        drive->setChecked(volume.url == m_selectedVolumeID);
    }
    followInTabOrder(m_refresh, m_driveRows);
}

std::optional<BrumeloMountedVolume> WorkspaceStep::selectedVolume() const
{
    for (const BrumeloMountedVolume &volume : m_visibleVolumes) {
        if (volume.url == m_selectedVolumeID)
            return volume;
    }
    return std::nullopt;
}

} // namespace brumelo
