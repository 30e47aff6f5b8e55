#include "app/window/MountedVolumesPopover.h"

#include "app/window/VolumeStatus.h"
#include "widgets/Layout.h"
#include "widgets/controls/Label.h"

namespace brumelo {

namespace {

struct MatchLook
{
    const char *symbol;
    Tone tone;
    const char *text;
};

MatchLook lookOf(BrumeloVolumeMatch match)
{
    switch (match) {
    case BrumeloVolumeMatch::likely:
        return {"sdcard.fill", Tone::success, "Brumelo-Kartenstruktur erkannt"};
    case BrumeloVolumeMatch::possible:
        return {"sdcard", Tone::warning, "Mögliche Brumelo-Kartenstruktur"};
    case BrumeloVolumeMatch::notRecognized:
        return {"externaldrive", Tone::secondary, "Kein Brumelo-Muster erkannt"};
    case BrumeloVolumeMatch::unreadable:
        return {"exclamationmark.externaldrive", Tone::warning, "Laufwerk ist nicht lesbar"};
    }
    Q_UNREACHABLE();
}

QWidget *volumeRow(const BrumeloMountedVolume &volume)
{
    const MatchLook look = lookOf(volume.match);
    const QString capacity = capacityText(volume);
    auto *lines =
        column({label(volume.name, TextStyle::subheadline)->weight(QFont::Medium)->elided(),
                caption(look.text)->elided(), capacity.isEmpty() ? nullptr : caption(capacity)->elided(),
                label(toText(volume.url), TextStyle::caption2, Tone::tertiary)->elided(Qt::ElideMiddle)},
               {.spacing = 2});
    return box(row({aligned(new SymbolView(look.symbol, look.tone), Qt::AlignTop), expanding(lines)},
                   {.spacing = 9, .margins = sides(0, 3)}));
}

} // namespace

MountedVolumesPopover::MountedVolumesPopover(const LibraryModel &library, QWidget *parent)
    : QFrame(parent, Qt::Popup), m_library(library), m_rows(column({}, {.spacing = 10}))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setBackgroundRole(QPalette::Base);
    setFixedWidth(358);
    setLayout(column({headline("Eingehängte Laufwerke"), m_rows}, {.spacing = 10, .margins = all(14)}));
    connect(&library, &LibraryModel::volumesChanged, this, &MountedVolumesPopover::refresh);
    refresh();
}

void MountedVolumesPopover::refresh()
{
    clear(m_rows);
    const auto add = [this](QWidget *widget) {
        m_rows->addWidget(widget);
        widget->show();
    };
    const auto volumes = listedVolumes(m_library.mountedVolumes());
    for (const BrumeloMountedVolume &volume : volumes)
        add(volumeRow(volume));
    if (volumes.empty())
        add(caption(m_library.isDiscoveringVolumes()
                        ? "Laufwerke werden geprüft…"
                        : "Keine Wechsellaufwerke oder Brumelo-Karten gefunden."));
    adjustSize();
}

} // namespace brumelo
