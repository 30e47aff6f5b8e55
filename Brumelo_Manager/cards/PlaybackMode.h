#pragma once

#include <QString>

#include <optional>

namespace brumelo {

/// How the box plays a folder. The values are the codes on a card.
enum class PlaybackMode : quint8 {
    hoerspiel = 1,
    album = 2,
    party = 3,
    single = 4,
    audiobook = 5,
    admin = 255,
    hoerspielRange = 7,
    albumRange = 8,
    partyRange = 9,
    audiobookSingle = 10,
    repeatLast = 11,
    quiz = 12,
    memory = 13,
    bluetooth = 14,
    teapot = 15,
    audiobookRange = 16,
};

std::optional<PlaybackMode> playbackModeFromCode(int code);
QString displayName(PlaybackMode mode);

bool requiresFolder(PlaybackMode mode);
bool usesSpecial(PlaybackMode mode);
bool usesSpecial2(PlaybackMode mode);

/// Whether the card's folder is played. An admin card has the field but points nowhere.
bool playsFolder(PlaybackMode mode);

/// Whether the two values are the first and the last track.
bool isRangeMode(PlaybackMode mode);

} // namespace brumelo
