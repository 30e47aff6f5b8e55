/*
 * Turns each AcoustID error case into the German text that its exception carries.
 */
#include "identify/acoustid/AcoustIDError.h"

#include "base/Text.h"

namespace brumelo {

namespace {

// Puts the detail into the text: `http` with "503" gives "AcoustID ist mit HTTP-Status 503
// fehlgeschlagen." The case for the missing key ignores it.
QString textOf(AcoustIDErrorCase errorCase, const QString &detail)
{
    switch (errorCase) {
    case AcoustIDError::invalidFingerprint:
        return formatted("Für %1 konnte kein Audiofingerabdruck erstellt werden.", detail);
    case AcoustIDError::invalidResponse:
        return "Die AcoustID-Antwort konnte nicht gelesen werden: " + detail;
    case AcoustIDError::http:
        return formatted("AcoustID ist mit HTTP-Status %1 fehlgeschlagen.", detail);
    case AcoustIDError::service:
        return "AcoustID-Fehler: " + detail;
    case AcoustIDError::settingsFile:
        return "Die AcoustID-Einstellung konnte nicht gelesen oder geschrieben werden: " + detail;
    case AcoustIDError::missingClientKey:
        return "Trage zuerst den AcoustID-Anwendungsschlüssel in den Einstellungen ein.";
    }
    // Each case returns above. A new case needs its own branch, because reaching this point is
    // undefined behaviour.
    Q_UNREACHABLE();
}

} // namespace

AcoustIDError::AcoustIDError(Case errorCase, const QString &detail)
    : CasedError(errorCase, textOf(errorCase, detail))
{
}

} // namespace brumelo
