/*
 * Translates card codes into playback modes, names the modes for the user, and tells which fields
 * of a card a mode uses. The code lookup and the names share one table, while the other functions
 * build on each other, so a change to isRangeMode also reaches usesSpecial2 and usesSpecial.
 */
#include "cards/PlaybackMode.h"

#include <algorithm>

namespace brumelo {

using enum PlaybackMode;

namespace {

struct NamedMode
{
    PlaybackMode mode;
    const char *name;
};

// Every mode needs an entry here: without one its code is not recognized, and displayName would
// dereference the end of the table.
constexpr NamedMode modes[] = {
    {hoerspiel, "Hörspiel"},
    {album, "Album"},
    {party, "Party"},
    {single, "Einzelner Track"},
    {audiobook, "Hörbuch"},
    {admin, "Admin-Karte"},
    {hoerspielRange, "Hörspiel von-bis"},
    {albumRange, "Album von-bis"},
    {partyRange, "Party von-bis"},
    {audiobookSingle, "Hörbuch einzeln"},
    {repeatLast, "Letzte Karte wiederholen"},
    {quiz, "Quiz-Spiel"},
    {memory, "Memory-Spiel"},
    {bluetooth, "Bluetooth umschalten"},
    {teapot, "Teekesselchen-Spiel"},
    {audiobookRange, "Hörbuch von-bis"},
};

} // namespace

std::optional<PlaybackMode> playbackModeFromCode(int code)
{
    for (const NamedMode &entry : modes) {
        // Compared as int, so that 257 is not cut to eight bits and taken for code 1. Code 6 has
        // no mode and gives nothing.
        if (int(entry.mode) == code)
            return entry.mode;
    }
    return std::nullopt;
}

QString displayName(PlaybackMode mode)
{
    return std::ranges::find(modes, mode, &NamedMode::mode)->name;
}

bool requiresFolder(PlaybackMode mode)
{
    return mode != repeatLast && mode != bluetooth;
}

bool usesSpecial(PlaybackMode mode)
{
    return mode == single || mode == audiobookSingle || usesSpecial2(mode);
}

bool usesSpecial2(PlaybackMode mode)
{
    return mode == quiz || isRangeMode(mode);
}

bool playsFolder(PlaybackMode mode)
{
    return requiresFolder(mode) && mode != admin;
}

bool isRangeMode(PlaybackMode mode)
{
    return mode == hoerspielRange || mode == albumRange || mode == partyRange || mode == audiobookRange;
}

} // namespace brumelo
