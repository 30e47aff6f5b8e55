/*
 * Composes the German messages for failed file operations. The action picks a sentence with places
 * for the file name and the reason, and `systemErrorText` supplies the reason from the `errno`
 * value. A move with a known destination has a sentence of its own. The action and the code are
 * kept beside the text, so callers can decide by them and `naming` can build the error anew for
 * another file.
 */
#include "platform/files/FileError.h"

#include "base/Text.h"

#include <cerrno>

namespace brumelo {

namespace {

QString failureText(FileError::Action action)
{
    switch (action) {
    case FileError::read:
        return "„%1“ konnte nicht gelesen werden. %2";
    case FileError::write:
        return "„%1“ konnte nicht gesichert werden. %2";
    case FileError::create:
        return "„%1“ konnte nicht angelegt werden. %2";
    case FileError::move:
        return "„%1“ konnte nicht verschoben werden. %2";
    case FileError::remove:
        return "„%1“ konnte nicht entfernt werden. %2";
    case FileError::trash:
        return "„%1“ konnte nicht in den Papierkorb gelegt werden. %2";
    }
    // Each action returns above. Without a default case, the compiler can warn when a new action
    // has no text.
    Q_UNREACHABLE();
}

} // namespace

// Codes that call for the same explanation share a sentence, so the text alone does not tell them
// apart; `FileError::code` does.
QString systemErrorText(int code)
{
    switch (code) {
    case ENOENT:
        return "Die Datei oder der Ordner existiert nicht.";
    case EEXIST:
        return "Am Ziel gibt es bereits einen Eintrag mit diesem Namen.";
    case EACCES:
    case EPERM:
        return "Die nötigen Zugriffsrechte fehlen.";
    case ENOSPC:
    case EDQUOT:
        return "Auf dem Laufwerk ist nicht genügend Speicherplatz frei.";
    case EROFS:
        return "Das Laufwerk ist schreibgeschützt.";
    case EIO:
        return "Das Gerät meldet einen Lese- oder Schreibfehler.";
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
        return "Das Gerät ist nicht angeschlossen.";
    case EBUSY:
    case ETXTBSY:
        return "Ein anderes Programm greift gerade darauf zu.";
    case ENOTDIR:
        return "Ein Teil des Pfads ist kein Ordner.";
    case EISDIR:
        return "Es handelt sich um einen Ordner.";
    case ENOTEMPTY:
        return "Der Ordner ist nicht leer.";
    case ENAMETOOLONG:
        return "Der Name ist zu lang.";
    case EINVAL:
    case EILSEQ:
        return "Der Name oder Vorgang ist an diesem Ort nicht zulässig.";
    case EFBIG:
        return "Die Datei ist zu groß für dieses Laufwerk.";
    case ELOOP:
        return "Der Pfad führt über einen unzulässigen symbolischen Link.";
    case EXDEV:
        return "Das Ziel liegt auf einem anderen Laufwerk.";
    // Also comes from `File::readChunks`, which uses this code for a file that ends inside the
    // requested range.
    case ENODATA:
        return "Die Datei endet früher als erwartet.";
    case ENOEXEC:
        return "Die Datei ist kein ausführbares Programm.";
    case EMFILE:
    case ENFILE:
        return "Es sind zu viele Dateien geöffnet.";
    case ENOMEM:
        return "Es ist nicht genügend Arbeitsspeicher frei.";
    // The number stays visible for codes without a sentence: EPIPE, 32 on Linux, gives "Das System
    // meldet den Fehler 32."
    default:
        return formatted("Das System meldet den Fehler %1.", code);
    }
}

FileError::FileError(Action action, const Path &path, int code)
    : Error(formatted(failureText(action), fileName(path), systemErrorText(code))),
      m_action(action),
      m_code(code)
{
}

// The action is `move`, as with the general constructor, so callers need not tell the two apart.
// An error that passes through `naming` is rebuilt with the general one and loses the destination.
FileError::FileError(const Path &path, const QString &destination, int code)
    : Error(formatted("„%1“ konnte nicht nach „%2“ verschoben werden. %3", fileName(path), destination,
                      systemErrorText(code))),
      m_action(move),
      m_code(code)
{
}

// ENOTDIR does not count here, although `fileInfo` takes both codes for a missing item.
bool FileError::isNotFound() const
{
    return m_code == ENOENT;
}

// A read-only drive, EROFS, is not included: other rights would not help there.
bool FileError::isPermissionDenied() const
{
    return m_code == EACCES || m_code == EPERM;
}

} // namespace brumelo
