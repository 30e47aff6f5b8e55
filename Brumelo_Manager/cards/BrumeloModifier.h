#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace brumelo {

/// What a modifier card changes about the box. The values are the codes on a card.
enum class BrumeloModifier : quint8 {
    sleepTimer = 1,
    freezeDance,
    fireWaterAir,
    toddlerMode,
    kindergartenMode,
    repeatSingle,
    bluetoothToggle,
    jukebox,
    pauseAfterTrack,
    standbyTimerToggle,
    endlessToggle,
};

std::vector<BrumeloModifier> allModifiers();
std::optional<BrumeloModifier> modifierFromCode(int code);
QString displayName(BrumeloModifier modifier);

/// Whether the card's value is the pause level of a game.
bool usesPauseLevel(BrumeloModifier modifier);

} // namespace brumelo
