/*
 * Maps modifiers to their codes and display names. The codes run from 1 to lastCode without gaps,
 * so a name is found at its code minus 1, and listing or checking codes needs only that range.
 */
#include "cards/BrumeloModifier.h"

namespace brumelo {

namespace {

// In the order of the codes.
constexpr const char *names[] = {
    "Einschlaf-Timer",
    "Stopptanz",
    "Feuer, Wasser, Luft",
    "Kleinkindmodus",
    "Kindergartenmodus",
    "Track wiederholen",
    "Bluetooth umschalten",
    "Jukebox",
    "Nach jedem Track pausieren",
    "Standby-Timer umschalten",
    "Endlosmodus umschalten",
};

constexpr int lastCode = int(BrumeloModifier::endlessToggle);
// This catches a missing or surplus name, but not two in the wrong order. lastCode has to follow
// whichever enumerator is last.
static_assert(std::size(names) == lastCode);

} // namespace

std::vector<BrumeloModifier> allModifiers()
{
    std::vector<BrumeloModifier> all;
    for (int code = 1; code <= lastCode; ++code)
        all.push_back(BrumeloModifier(code));
    return all;
}

std::optional<BrumeloModifier> modifierFromCode(int code)
{
    // 0 and anything above lastCode give nothing, so a modifier from here is always a valid index
    // for displayName.
    return code >= 1 && code <= lastCode ? std::optional(BrumeloModifier(code)) : std::nullopt;
}

QString displayName(BrumeloModifier modifier)
{
    return names[int(modifier) - 1];
}

bool usesPauseLevel(BrumeloModifier modifier)
{
    return modifier == BrumeloModifier::freezeDance || modifier == BrumeloModifier::fireWaterAir;
}

} // namespace brumelo
