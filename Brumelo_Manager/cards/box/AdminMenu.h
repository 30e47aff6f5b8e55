#pragma once

#include "cards/BrumeloCard.h"
#include "cards/box/SerialError.h"

#include <chrono>
#include <vector>

namespace brumelo {

/// A key of the box (negative) or the number of a menu entry, and the time the box gets to act on it.
struct KeyPress
{
    int key;
    std::chrono::milliseconds pause;

    bool operator==(const KeyPress &) const = default;
};

using KeySequence = std::vector<KeyPress>;

struct VolumeSettings
{
    int minimum;
    int maximum;
    int initial;

    bool isValid() const;
};

/// Throws `SerialError::invalid` with the reason when the box would not accept the card.
void validateCard(const BrumeloCard &card);

/// Four of the digits 1, 2 and 3, which stand for the box's three keys.
bool isValidPIN(const QString &pin);

/// The keys that operate the box's spoken admin menu. A sequence is built whole before its first key
/// is sent, so whatever is wrong with its values throws `SerialError::invalid` while the box is still
/// idle. `pin` is empty for a menu without one.
namespace adminMenu {

constexpr int leaveKey = -6;

constexpr int equalizerEntry = 5;
constexpr int standbyTimerEntry = 8;
constexpr int buttonSwapEntry = 10;
constexpr int accessLockEntry = 12;
constexpr int pauseOnRemovalEntry = 13;

/// The option of the access lock that is followed by a new PIN.
constexpr int lockWithPINOption = 3;

/// These three leave the box in its menu; after the first it asks for the card.
KeySequence writeCard(const BrumeloCard &card);
KeySequence menuSelection(int entry, int option, const QString &pin, const QString &newPIN);
KeySequence volumeSettings(const VolumeSettings &volumes, const QString &pin);

KeySequence reset(const QString &pin);

} // namespace adminMenu

} // namespace brumelo
