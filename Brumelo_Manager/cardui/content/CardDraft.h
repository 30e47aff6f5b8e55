#pragma once

#include "cards/BrumeloCard.h"
#include "library/model/LibraryState.h"

namespace brumelo {

enum class CardEditorCategory { playback, modifier };

/// The values of the card that is being composed. They outlast a change of mode or category, so they
/// may not fit the present one; `makeCard` says so.
class CardDraft : public QObject
{
    Q_OBJECT

public:
    struct Values
    {
        CardEditorCategory category = CardEditorCategory::playback;
        int folder = 1;
        PlaybackMode mode = PlaybackMode::album;
        int special = 1;
        int special2 = 1;
        BrumeloModifier modifier = BrumeloModifier::sleepTimer;
        int sleepTimerMinutes = 30;
        bool stopAfterCurrentTrack = false;
        int danceDifficulty = 1;
    };

    /// A card holds track numbers as bytes.
    static constexpr int lastTrackNumber = 255;

    /// Track ranges stay within what the library has in the chosen folder.
    explicit CardDraft(const LibraryState &library);

    /// For one folder, whatever it holds.
    explicit CardDraft(int folder) : m_values{.folder = folder} {}

    const Values &values() const { return m_values; }

    /// Changes one value, and with it those that depend on it: `set(&Values::folder, 7)`.
    template <typename T>
    void set(T Values::*field, T value)
    {
        Values next = m_values;
        next.*field = value;
        apply(next);
    }

    void load(const BrumeloCard &card);

    bool isModifierCard() const { return m_values.category == CardEditorCategory::modifier; }
    int longestSleepTimer() const;

    /// Null when the library has no folder of the chosen number.
    const MusicFolder *libraryFolder() const;

    /// How many of that folder's tracks a card can name.
    int trackCount() const;

    /// Throws `SerialError::invalid` when the box would not accept the values.
    BrumeloCard makeCard() const;

signals:
    /// Also when the library's folders change.
    void changed();

private:
    void apply(const Values &next);
    int modifierValue() const;

    const LibraryState *m_library = nullptr;
    Values m_values;
    int m_knownTrackCount = 0;
};

} // namespace brumelo
