/*
 * Builds the two refusals whose text depends on the names themselves: for two spellings that
 * clash, and for control characters, which give way to something visible so that the user can find
 * the entry.
 */
#include "sync/card/SyncError.h"

#include "base/Spelling.h"

namespace brumelo {

SyncError SyncError::ambiguousNames(const QString &first, const QString &second, bool onCard)
{
    // Each name is followed by its own note, so the second call swaps its arguments.
    return SyncError(formatted(
        onCard
            ? "„%1“%2 und „%3“%4 auf der SD-Karte unterscheiden sich nur in der Schreibweise und können nicht sicher synchronisiert werden. Bitte benenne einen der beiden Einträge auf der SD-Karte um."
            : "„%1“%2 und „%3“%4 im lokalen Profil unterscheiden sich nur in der Schreibweise und können nicht sicher synchronisiert werden. Bitte benenne einen der beiden Einträge im lokalen Profil um.",
        first, spellingNote(first, second), second, spellingNote(second, first)));
}

SyncError SyncError::controlCharacter(const QString &path)
{
    QString shown;
    // Goes by whole code points, since a character above U+FFFF takes two QChars and would be torn
    // apart.
    for (const char32_t codePoint : path.toUcs4()) {
        shown += isControlCharacter(codePoint) ? "[" + codePointText(codePoint) + "]"
                                               : QString::fromUcs4(&codePoint, 1);
    }
    return SyncError(formatted(
        "„%1“ kann nicht auf die SD-Karte geschrieben werden, weil Steuerzeichen in Namen dort nicht zulässig sind. Bitte benenne den Eintrag um.",
        shown));
}

bool isControlCharacter(char32_t codePoint)
{
    // Format characters such as U+200D are in another category and pass.
    return QChar::category(codePoint) == QChar::Other_Control;
}

} // namespace brumelo
