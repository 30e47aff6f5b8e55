/*
 * Turns each failure case into the German sentence that a user sees. A constructor hands its case
 * and an optional name to the matching `textOf` overload, then gives the case and the finished
 * text to `CasedError`. Tag errors borrow three of their texts from the cover errors, so the
 * wording stays the same in both.
 */
#include "audiofiles/ID3Errors.h"

#include "base/Text.h"

namespace brumelo {

namespace {

QString textOf(CoverMetadataErrorCase errorCase, const QString &frameID = {})
{
    using enum CoverMetadataErrorCase;
    switch (errorCase) {
    case unsupportedV22Frame:
        // The text promises an unchanged file, so this case must be thrown before anything is
        // written.
        return formatted(
            "Der ID3v2.2-Tag enthält den nicht unterstützten Frame %1; die Datei wurde nicht geändert.",
            frameID);
    case missingAudioFile:
        return "Es wurde keine Audiodatei zum Einbetten ausgewählt.";
    case invalidAudioFile:
        return "Die Audiodatei ist ungültig oder zu klein.";
    case invalidImage:
        return "Die ausgewählte Datei enthält kein lesbares Bild.";
    case unsupportedID3Version:
        return "Diese ID3-Version kann beim Einbetten des Covers nicht sicher erhalten werden.";
    case unsupportedExtendedHeader:
        return "Der erweiterte ID3-Header dieser Datei wird nicht unterstützt.";
    case unsupportedID3Flags:
        return "Dieser ID3-Tag enthält nicht unterstützte Flags und kann nicht sicher geändert werden.";
    case invalidID3Tag:
        return "Der ID3-Tag der Audiodatei ist beschädigt.";
    case imageTooLarge:
        return "Das Cover ist zu groß, um in die Audiodatei eingebettet zu werden.";
    }
    // The switch has no default and each enumerator returns, so a new case needs its text above;
    // reaching this macro is undefined behaviour in a release build.
    Q_UNREACHABLE();
}

QString textOf(ID3MetadataErrorCase errorCase, const QString &name)
{
    using enum ID3MetadataErrorCase;
    switch (errorCase) {
    case verificationFailed:
        return formatted("Die geschriebenen Tags in %1 konnten nicht überprüft werden.", name);
    case unsupportedCompressedV22:
        return "Diese komprimierten ID3v2.2-Tags können nicht sicher bearbeitet werden. Die Datei wurde nicht geändert.";
    case unsupportedV22Frame:
        // The class name matters here. Unqualified, the enumerator would be the one of
        // `ID3MetadataErrorCase`, and the call would pick this same overload and recurse without
        // end.
        return textOf(CoverMetadataError::unsupportedV22Frame, name);
    case unsupportedID3Flags:
        return textOf(CoverMetadataError::unsupportedID3Flags);
    case invalidID3Tag:
        return textOf(CoverMetadataError::invalidID3Tag);
    case tagTooLarge:
        return "Die Tags sind zu groß, um in die Audiodatei geschrieben zu werden.";
    }
    Q_UNREACHABLE();
}

} // namespace

ID3MetadataError::ID3MetadataError(ID3MetadataErrorCase errorCase, const QString &name)
    : CasedError(errorCase, textOf(errorCase, name))
{
}

CoverMetadataError::CoverMetadataError(CoverMetadataErrorCase errorCase, const QString &frameID)
    : CasedError(errorCase, textOf(errorCase, frameID))
{
}

} // namespace brumelo
