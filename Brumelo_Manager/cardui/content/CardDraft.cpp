/*
 * Holds the values of a card being edited and keeps them consistent. Loading a card and changes in
 * the library both pass through apply, which adjusts ranges and timer and then emits changed.
 * makeCard turns the values into a validated card. load and modifierValue are opposites for the
 * sleep timer's byte and must change together.
 */
#include "cardui/content/CardDraft.h"

#include "base/Assign.h"
#include "cards/box/AdminMenu.h"

namespace brumelo {

namespace {

// A sleep timer is one byte: up to this value plain minutes, above it minutes that end with their track.
constexpr int stopAfterTrackOffset = 128;

} // namespace

CardDraft::CardDraft(const LibraryState &library) : m_library(&library)
{
    m_knownTrackCount = trackCount();
    connect(&library, &LibraryState::contentsChanged, this, [this] { apply(m_values); });
}

void CardDraft::load(const BrumeloCard &card)
{
    // Starts from the current values, so what the card doesn't carry, such as the last chosen
    // modifier, is kept.
    Values next = m_values;
    // With folder 0, the next card of the mode `repeatLast` would be a modifier card to the box.
    if (card.folder != 0)
        next.folder = card.folder;
    next.mode = card.mode;
    next.special = card.special;
    next.special2 = card.special2;
    next.category = card.modifier ? CardEditorCategory::modifier : CardEditorCategory::playback;
    next.modifier = card.modifier.value_or(next.modifier);

    // Levels above 2 are lowered to 2.
    if (card.modifier && usesPauseLevel(*card.modifier))
        next.danceDifficulty = std::min<int>(card.special, 2);
    if (card.modifier == BrumeloModifier::sleepTimer) {
        // A byte of 158 means 30 minutes that end with the track; 128 itself is still 128 plain
        // minutes.
        next.stopAfterCurrentTrack = card.special > stopAfterTrackOffset;
        next.sleepTimerMinutes = card.special - (next.stopAfterCurrentTrack ? stopAfterTrackOffset : 0);
    }
    apply(next);
}

void CardDraft::apply(const Values &next)
{
    const Values before = std::exchange(m_values, next);
    const int count = trackCount();
    // The assignment must stay left of the ||, or a change of folder would skip it and leave the
    // known count outdated. The count itself depends on the new folder, so it is taken after the
    // exchange.
    const bool hasOtherTracks = assign(m_knownTrackCount, count) || m_values.folder != before.folder;

    if (isRangeMode(m_values.mode)) {
        // Moving the start past the end takes the end along: from 5–7, a start of 9 gives 9–9.
        if (m_values.special != before.special)
            m_values.special2 = std::max(m_values.special2, m_values.special);
        // A count of 0 means no known tracks, and the range is left alone. With 10 tracks, 8–12
        // becomes 8–10. The start is clamped first because it is the lower bound for the end, and
        // std::clamp needs that bound to be no higher than the upper one.
        if (count > 0 && (hasOtherTracks || m_values.mode != before.mode)) {
            m_values.special = std::clamp(m_values.special, 1, count);
            m_values.special2 = std::clamp(m_values.special2, m_values.special, count);
        }
    }
    // Switching on the end with the track lowers the limit from 128 to 127, since offset and
    // minutes must fit into 255 together.
    m_values.sleepTimerMinutes = std::min(m_values.sleepTimerMinutes, longestSleepTimer());
    emit changed();
}

int CardDraft::longestSleepTimer() const
{
    return m_values.stopAfterCurrentTrack ? 255 - stopAfterTrackOffset : stopAfterTrackOffset;
}

const MusicFolder *CardDraft::libraryFolder() const
{
    return m_library ? m_library->folder(m_values.folder) : nullptr;
}

int CardDraft::trackCount() const
{
    const MusicFolder *folder = libraryFolder();
    return folder ? std::min(int(folder->tracks.size()), lastTrackNumber) : 0;
}

int CardDraft::modifierValue() const
{
    if (m_values.modifier == BrumeloModifier::sleepTimer) {
        // No minutes stay 0 and are refused; with the offset they would pass as 128 minutes.
        const bool addsOffset = m_values.stopAfterCurrentTrack && m_values.sleepTimerMinutes > 0;
        return m_values.sleepTimerMinutes + (addsOffset ? stopAfterTrackOffset : 0);
    }
    return usesPauseLevel(m_values.modifier) ? m_values.danceDifficulty : 0;
}

BrumeloCard CardDraft::makeCard() const
{
    // An admin card gets folder 0, whatever folder the draft still holds.
    const quint8 folder = m_values.mode == PlaybackMode::admin ? 0 : m_values.folder;
    const BrumeloCard card = isModifierCard() ? BrumeloCard::forModifier(m_values.modifier, modifierValue())
                                              : BrumeloCard{folder, m_values.mode, quint8(m_values.special),
                                                            quint8(m_values.special2)};
    validateCard(card);
    return card;
}

} // namespace brumelo
