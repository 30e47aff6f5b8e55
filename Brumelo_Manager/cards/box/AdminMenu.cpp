/*
 * Turns cards, menu choices and volumes into the key presses that carry them out in the box's
 * admin menu. The values are checked first; then each sequence opens the menu, enters the PIN if
 * there is one, and adds a number and a confirmation for each selection. Nothing is sent here, and
 * the order of the presses is the order in which the box's questions are answered.
 */
#include "cards/box/AdminMenu.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace brumelo {

using namespace std::chrono_literals;

namespace {

constexpr int openKey = -4;
constexpr int confirmKey = -5;
// The keys for the digits 1, 2 and 3, in this order: PIN 1321 becomes -5, -2, -8, -5.
constexpr std::array pinKeys{-5, -8, -2};

constexpr int newCardEntry = 1;
constexpr int maximumVolumeEntry = 2;
constexpr int minimumVolumeEntry = 3;
constexpr int initialVolumeEntry = 4;
constexpr int resetEntry = 11;
// The admin mode has code 255 on a card but is number 6 in the menu; no playback mode has code 6.
constexpr int adminModeEntry = 6;

constexpr auto invalidQuizOptions = "Ungültige Quiz-Optionen.";

void require(bool isValid, const char *reason)
{
    if (!isValid)
        throw SerialError::invalid(reason);
}

void validatePIN(const QString &pin)
{
    require(isValidPIN(pin), "Die Brumelo-PIN muss aus vier Ziffern 1, 2 oder 3 bestehen.");
}

void enterPIN(KeySequence &keys, const QString &pin)
{
    // The check has to come first, because each digit less one is used as an index into three
    // keys, and back() needs at least one press.
    validatePIN(pin);
    for (const QChar digit : pin)
        keys.push_back({pinKeys[digit.digitValue() - 1], 220ms});
    // The last digit gets 470 ms in all before the next press.
    keys.back().pause += 250ms;
}

KeySequence enterAdminMenu(const QString &pin)
{
    KeySequence keys{{openKey, 500ms}};
    // An empty PIN means that the menu opens without one; any other text must be a valid PIN or
    // enterPIN throws.
    if (!pin.isEmpty())
        enterPIN(keys, pin);
    return keys;
}

void selectEntry(KeySequence &keys, int entry)
{
    keys.push_back({entry, 180ms});
    keys.push_back({confirmKey, 250ms});
}

void selectEntries(KeySequence &keys, const std::vector<int> &entries)
{
    for (const int entry : entries)
        selectEntry(keys, entry);
}

// The menu number is the position in the table, counted from 1: special 4 with special2 1 is entry
// 4. A pair that is not listed, such as 0 and 0, throws.
int quizEntry(const BrumeloCard &card)
{
    constexpr std::pair<int, int> options[] = {{2, 0}, {4, 0}, {2, 1}, {4, 1}, {0, 1}};
    const auto found = std::ranges::find(options, std::pair<int, int>(card.special, card.special2));
    require(found != std::end(options), invalidQuizOptions);
    return int(found - options) + 1;
}

/// The answers to what the box asks once it knows the mode.
std::vector<int> valueEntries(const BrumeloCard &card)
{
    // Admin, repeatLast and bluetooth cards need no further answers after the mode.
    if (!playsFolder(card.mode))
        return {};
    if (isRangeMode(card.mode))
        return {card.folder, card.special, card.special2};

    switch (card.mode) {
    case PlaybackMode::single:
        return {card.folder, card.special};
    case PlaybackMode::audiobook:
        // special2 is a distance from the folder, while the menu takes the number itself: folder 5
        // with special2 3 answers 5 and 8.
        return {card.folder, card.folder + card.special2};
    case PlaybackMode::audiobookSingle:
        // special counts the additional tracks, so 0 is answered with 1 and the permitted maximum
        // of 29 with 30.
        return {card.folder, card.folder + card.special2, card.special + 1};
    case PlaybackMode::quiz:
        return {card.folder, quizEntry(card)};
    default:
        return {card.folder};
    }
}

} // namespace

bool VolumeSettings::isValid() const
{
    // The minimum must be truly below the maximum, which keeps the difference entered in
    // volumeSettings at 1 or more. The initial volume may equal either end.
    return minimum >= 1 && minimum < maximum && maximum <= 30 && initial >= minimum && initial <= maximum;
}

void validateCard(const BrumeloCard &card)
{
    // On a modifier card, special belongs to the modifier, so the checks of folder and mode below
    // do not apply.
    if (card.modifier) {
        if (usesPauseLevel(*card.modifier))
            require(card.special <= 2, "Die Pausenstufe muss zwischen 0 und 2 liegen.");
        if (card.modifier == BrumeloModifier::sleepTimer)
            require(card.special > 0, "Der Einschlaf-Timer muss mindestens eine Minute dauern.");
        return;
    }

    if (playsFolder(card.mode))
        require(card.folder >= 1 && card.folder <= 99, "Ordner muss zwischen 01 und 99 liegen.");
    if (card.mode == PlaybackMode::single)
        require(card.special > 0, "Bitte einen Track größer 0 auswählen.");
    if (card.mode == PlaybackMode::audiobookSingle)
        require(card.special < 30, "Hörbuch einzeln akzeptiert maximal 29 Zusatztracks.");
    if (isRangeMode(card.mode)) {
        require(card.special >= 1 && card.special <= card.special2,
                "Der Trackbereich muss von 1 bis zum Endtrack reichen.");
    }
    if (card.mode == PlaybackMode::quiz)
        require((card.special == 0 || card.special == 2 || card.special == 4) && card.special2 <= 1,
                invalidQuizOptions);
}

bool isValidPIN(const QString &pin)
{
    // The anchors tie the pattern to the whole text, so a fifth digit or a trailing line break
    // fails. An empty text fails too; callers for which a PIN is optional test for that
    // beforehand.
    static const QRegularExpression pattern(R"(\A[123]{4}\z)");
    return pattern.match(pin).hasMatch();
}

KeySequence adminMenu::writeCard(const BrumeloCard &card)
{
    validateCard(card);
    require(
        !card.modifier,
        "Sonderkarten können mit diesem seriellen Schreibassistenten nicht programmiert werden. Verwende einen PC/SC-Reader oder exportiere einen Dump.");

    KeySequence keys = enterAdminMenu({});
    selectEntry(keys, newCardEntry);
    // Apart from admin, the code of a mode is also its menu number.
    selectEntry(keys, card.mode == PlaybackMode::admin ? adminModeEntry : int(card.mode));
    selectEntries(keys, valueEntries(card));
    return keys;
}

KeySequence adminMenu::menuSelection(int entry, int option, const QString &pin, const QString &newPIN)
{
    // Entry 1, which programs a new card, is left to writeCard.
    require(entry >= 2 && entry <= 14 && option >= 1 && option <= 99, "Ungültige Brumelo-Menüauswahl.");

    KeySequence keys = enterAdminMenu(pin);
    selectEntries(keys, {entry, option});
    // newPIN is read, and checked, only for this choice; otherwise it is ignored.
    if (entry == accessLockEntry && option == lockWithPINOption)
        enterPIN(keys, newPIN);
    return keys;
}

KeySequence adminMenu::volumeSettings(const VolumeSettings &volumes, const QString &pin)
{
    require(volumes.isValid(),
            "Lautstärke: Minimum muss unter dem Maximum liegen; Startlautstärke muss dazwischen liegen.");

    // The box offers each volume relative to the others, so the range is first opened to 1…30.
    KeySequence keys = enterAdminMenu(pin);
    // The minimum goes to 1 first, and 29 steps above it make the maximum 30.
    selectEntries(keys, {minimumVolumeEntry, 1, maximumVolumeEntry, 29});
    selectEntries(keys, {minimumVolumeEntry, volumes.minimum});
    selectEntries(keys, {maximumVolumeEntry, volumes.maximum - volumes.minimum});
    selectEntries(keys, {initialVolumeEntry, volumes.initial - volumes.minimum + 1});
    return keys;
}

KeySequence adminMenu::reset(const QString &pin)
{
    KeySequence keys = enterAdminMenu(pin);
    selectEntry(keys, resetEntry);
    // The reset gets 500 ms in all before the two leave keys follow.
    keys.back().pause += 250ms;
    keys.insert(keys.end(), 2, {leaveKey, 250ms});
    return keys;
}

} // namespace brumelo
