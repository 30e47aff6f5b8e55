#pragma once

#include "base/Error.h"
#include "base/Text.h"

namespace brumelo {

/// Why a profile cannot be put on a card as it stands.
class SyncError : public Error
{
public:
    /// Two entries of one folder that a card would take for the same, so that one of them would be lost,
    /// and on which side they lie, where the user renames one. Names that differ only in how their
    /// letters are encoded look alike, so each says how it writes the letters that differ.
    static SyncError ambiguousNames(const QString &first, const QString &second, bool onCard);

    /// A name that a card's file system finds for another entry, by that entry's short name.
    static SyncError shortNameOnCard(const QString &name, const QString &entry)
    {
        return SyncError(formatted(
            "„%1“ ist auf der SD-Karte der Kurzname von „%2“ und kann nicht sicher synchronisiert werden. Bitte benenne „%1“ im lokalen Profil um.",
            name, entry));
    }

    /// The same where the profile lies on a FAT drive.
    static SyncError shortNameInProfile(const QString &name, const QString &entry)
    {
        return SyncError(formatted(
            "„%1“ ist im lokalen Profil der Kurzname von „%2“ und kann nicht sicher synchronisiert werden. Bitte benenne „%2“ im lokalen Profil um.",
            name, entry));
    }

    /// The names that a FAT card refuses.
    static SyncError nameEndsInBlank(const QString &path)
    {
        return SyncError(formatted(
            "„%1“ kann nicht auf die SD-Karte geschrieben werden, weil der Name mit einem Leerzeichen endet. Bitte benenne den Eintrag um.",
            path));
    }

    static SyncError nameOfDotsAlone(const QString &path)
    {
        return SyncError(formatted(
            "„%1“ kann nicht auf die SD-Karte geschrieben werden, weil ein Name nur aus Punkten dort nicht zulässig ist. Bitte benenne den Eintrag um.",
            path));
    }

    static SyncError forbiddenCharacter(const QString &path, QChar character)
    {
        return SyncError(formatted(
            "„%1“ kann nicht auf die SD-Karte geschrieben werden, weil das Zeichen „%2“ in Namen dort nicht zulässig ist. Bitte benenne den Eintrag um.",
            path, QString(character)));
    }

    /// A control character is invisible, so the name shows each by its code point.
    static SyncError controlCharacter(const QString &path);

    static SyncError profileChanged()
    {
        return SyncError(
            "Das lokale Profil hat sich seit der Vorschau geändert. Bitte erstelle eine neue Vorschau.");
    }

private:
    explicit SyncError(QString message) : Error(std::move(message)) {}
};

/// C0, DEL and C1: what FAT refuses, or shows as nothing.
bool isControlCharacter(char32_t codePoint);

} // namespace brumelo
