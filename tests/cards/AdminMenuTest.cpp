/*
 * Checks the key presses that drive the box's admin menu by remote control: the answers for each
 * card, the pauses between keys, and the refusals. Invalid input has to fail before a sequence is
 * returned, since a wrong key would answer the wrong question on the box.
 */
#include "cards/box/AdminMenu.h"

#include "support/base/Expectations.h"
#include "support/cards/SimulatedBox.h"

namespace brumelo::test {
namespace {

using enum PlaybackMode;
using namespace std::chrono_literals;

// Leaves out the pauses and gives one key number per line, so that cases can compare the keys
// alone.
QByteArray bytesOf(const KeySequence &keys)
{
    QByteArray bytes;
    for (const KeyPress &press : keys)
        bytes += QByteArray::number(press.key) + '\n';
    return bytes;
}

TEST(AdminMenu, AnswersTheQuestionsOfEachMode)
{
    // Values that a mode has no question for are not keyed: hoerspiel drops both of its nines, and
    // single drops its second one.
    const std::pair<BrumeloCard, QByteArray> cases[] = {
        {{5, hoerspiel, 9, 9}, entries({1, 5})},
        {{5, single, 7, 9}, entries({4, 5, 7})},
        {{99, audiobook, 0, 200}, entries({5, 99, 299})},
        {{0, admin}, entries({6})},
        {{5, partyRange, 2, 8}, entries({9, 5, 2, 8})},
        {{3, audiobookSingle, 2, 0}, entries({10, 3, 3, 3})},
        {{0, repeatLast}, entries({11})},
        {{5, quiz, 2, 0}, entries({12, 5, 1})},
        {{5, quiz, 4, 1}, entries({12, 5, 4})},
        {{5, quiz, 0, 1}, entries({12, 5, 5})},
        {{5, bluetooth}, entries({14})},
        {{5, audiobookRange, 1, 1}, entries({16, 5, 1, 1})},
    };
    for (const auto &[card, answers] : cases)
        EXPECT_EQ(bytesOf(adminMenu::writeCard(card)), "-4\n" + entries({1}) + answers);
}

TEST(AdminMenu, RefusesCardsThatTheBoxCannotWrite)
{
    // A modifier's own value is checked before modifiers are refused as such: a sleep timer of 0
    // fails for its minutes, while one of 5 is valid and fails only because the menu cannot write
    // it.
    const std::pair<BrumeloCard, const char *> cases[] = {
        {BrumeloCard::forModifier(BrumeloModifier::freezeDance, 3), "Die Pausenstufe"},
        {BrumeloCard::forModifier(BrumeloModifier::sleepTimer, 0), "mindestens eine Minute"},
        {BrumeloCard::forModifier(BrumeloModifier::sleepTimer, 5), "Sonderkarten können"},
        {{0, album}, "Ordner muss"},
        {{100, album}, "Ordner muss"},
        {{1, single, 0}, "Track größer 0"},
        {{1, audiobookSingle, 30}, "maximal 29"},
        {{1, albumRange, 0, 3}, "Der Trackbereich"},
        {{1, albumRange, 4, 3}, "Der Trackbereich"},
        {{1, quiz, 1, 1}, "Ungültige Quiz-Optionen."},
        {{1, quiz, 0, 0}, "Ungültige Quiz-Optionen."},
    };
    for (const auto &[card, reason] : cases)
        EXPECT_THAT(errorOf<SerialError>([&] { adminMenu::writeCard(card); }), HasText(reason));
    // Only the box's dialogue lacks this choice.
    EXPECT_NO_THROW(validateCard({1, quiz, 0, 0}));
}

TEST(AdminMenu, KeepsThePausesThatTheBoxNeeds)
{
    // The four digits are keyed as 1 = -5, 2 = -8 and 3 = -2, so 1231 becomes -5, -8, -2, -5. The
    // last digit carries a longer pause than the others.
    const KeySequence expected{{-4, 500ms}, {-5, 220ms}, {-8, 220ms}, {-2, 220ms}, {-5, 470ms},
                               {11, 180ms}, {-5, 500ms}, {-6, 250ms}, {-6, 250ms}};
    EXPECT_EQ(adminMenu::reset("1231"), expected);
}

TEST(AdminMenu, KeysSettings)
{
    EXPECT_EQ(bytesOf(adminMenu::volumeSettings({5, 25, 15}, {})),
              "-4\n" + entries({3, 1, 2, 29, 3, 5, 2, 20, 4, 11}));
    EXPECT_EQ(bytesOf(adminMenu::menuSelection(12, 3, {}, "3321")),
              "-4\n" + entries({12, 3}) + "-2\n-2\n-8\n-5\n");
    // Only option 3 of this entry asks for the PIN, so here a given one is not keyed.
    EXPECT_EQ(bytesOf(adminMenu::menuSelection(12, 2, {}, "3321")), "-4\n" + entries({12, 2}));
}

TEST(AdminMenu, RefusesInvalidSettings)
{
    // The maximum must lie above the minimum, and the starting volume within both: with 5 to 25, 4
    // and 26 fail.
    for (const VolumeSettings volumes :
         {VolumeSettings{25, 25, 25}, {0, 25, 15}, {5, 31, 15}, {5, 25, 4}, {5, 25, 26}})
        EXPECT_THAT(errorOf([&] { adminMenu::volumeSettings(volumes, {}); }), HasText("Lautstärke:"));
    for (const auto &[entry, option] : {std::pair{1, 1}, {15, 1}, {5, 0}, {5, 100}})
        EXPECT_EQ(errorOf([&] { adminMenu::menuSelection(entry, option, {}, {}); }),
                  "Ungültige Brumelo-Menüauswahl.");
    // Digits stop short of 4, and a trailing line feed is not overlooked.
    for (const char *pin : {"123", "12312", "1234", "1231\n"})
        EXPECT_THAT(errorOf([&] { adminMenu::reset(pin); }), HasText("vier Ziffern"));
    EXPECT_THAT(errorOf([] { adminMenu::menuSelection(12, 3, {}, {}); }), HasText("vier Ziffern"));
}

} // namespace
} // namespace brumelo::test
