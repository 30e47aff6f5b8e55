/*
 * Reduces the mounted volumes to one symbol, title, detail and tint for display. The volumes pass
 * through listedVolumes first, then settledStatus takes the first case that fits. A running
 * discovery replaces the texts but not the tint. Nothing is kept between calls.
 */
#include "app/window/VolumeStatus.h"

#include "base/Text.h"

namespace brumelo {

namespace {

using Match = BrumeloVolumeMatch;
using Volumes = std::vector<BrumeloMountedVolume>;

bool anyIs(const Volumes &volumes, Match match)
{
    return std::ranges::find(volumes, match, &BrumeloMountedVolume::match) != volumes.end();
}

QString sizeText(qint64 bytes)
{
    return formatByteCount(bytes, ByteUnit::megabytes);
}

// The cases run from most to least specific: several cards, one card, an unreadable drive, some
// other drive, nothing. Their order decides which message wins when several apply.
VolumeStatus settledStatus(const Volumes &listed)
{
    Volumes recognized;
    std::ranges::copy_if(listed, std::back_inserter(recognized), &BrumeloMountedVolume::looksLikeCard);
    // One merely possible card is enough for the warning tint, even beside a likely one.
    const Tone cardTint = anyIs(recognized, Match::possible) ? Tone::warning : Tone::success;
    const QString moreDetails = "Laufwerksdetails anzeigen";

    if (recognized.size() > 1)
        return {"sdcard.fill", formatted("%1 Brumelo-SD-Karten erkannt", recognized.size()), moreDetails,
                cardTint, true};
    if (recognized.size() == 1) {
        const BrumeloMountedVolume &card = recognized.front();
        // With just one capacity known, the detail falls back to the bare name.
        const bool hasCapacities = card.totalCapacity && card.availableCapacity;
        return {"sdcard.fill", card.match == Match::likely ? "Brumelo-SD erkannt" : "Mögliche Brumelo-SD",
                hasCapacities ? card.name + " · " + capacityText(card) : card.name, cardTint, true};
    }
    if (anyIs(listed, Match::unreadable))
        return {"externaldrive", "Wechsellaufwerk nicht lesbar", moreDetails, Tone::warning, true};
    if (!listed.empty())
        return {"externaldrive", "Laufwerk vorhanden · Brumelo nicht erkannt", moreDetails, Tone::secondary,
                true};
    // The tint and hasDetails keep their defaults, so there is no list to open.
    return {.symbol = "sdcard", .title = "Keine Brumelo-SD erkannt"};
}

} // namespace

VolumeStatus VolumeStatus::of(const Volumes &mountedVolumes, bool isDiscovering)
{
    // Worked out during discovery as well, because its tint is kept so that the colour doesn't
    // jump.
    const VolumeStatus settled = settledStatus(listedVolumes(mountedVolumes));
    if (isDiscovering)
        return {"arrow.triangle.2.circlepath", "Laufwerke werden geprüft…", {}, settled.tint, true};
    return settled;
}

QString capacityText(const BrumeloMountedVolume &volume)
{
    if (!volume.totalCapacity)
        return {};
    if (!volume.availableCapacity)
        return "Gesamtgröße: " + sizeText(*volume.totalCapacity);
    // Used space is a difference and needs both values: 8000 MB in total with 3000 MB free gives
    // 5000 MB used.
    return formatted("%1 gesamt · %2 belegt · %3 frei", sizeText(*volume.totalCapacity),
                     sizeText(*volume.totalCapacity - *volume.availableCapacity),
                     sizeText(*volume.availableCapacity));
}

} // namespace brumelo
