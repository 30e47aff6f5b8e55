#pragma once

#include "library/profiles/ProfileCatalog.h"
#include "platform/files/FileInfo.h"

/// What a crash, a kill or a pulled card leaves of an operation: its working folders, with tracks on
/// their way, and its unfinished copies.
namespace brumelo {

/// A working item, where a scan found it.
struct Leftover
{
    Path path;
    FileKind kind;
    /// Set when it lies in a numbered folder.
    std::optional<int> folderNumber;
};

/// How many tracks went where: "nach „Ordner 05“", "ins Archiv", or "nach „…“" with a collection's name.
struct RecoveredTracks
{
    QString place;
    int count = 0;
};

/// A track that a power cut left shorter than it was, where no whole copy is left: it is kept under a
/// name that says so, in "in „Ordner 05“", "im Archiv" or "in „…“".
struct DamagedTrack
{
    QString name;
    QString place;
};

struct LeftoverRecovery
{
    std::vector<RecoveredTracks> recovered;
    std::vector<DamagedTrack> damaged;

    bool isEmpty() const { return recovered.empty() && damaged.empty(); }
};

/// One of the names that `workingPath` gives: ".brumelo-", a word, a UUID and maybe a suffix.
bool isWorkingName(const QString &name);

/// Those of a sync on the card, which the next sync removes.
bool isSyncLeftover(const QString &name);

/// A copy on its way, whose original is still in place: an unfinished ".tmp" or ".partial" file, or
/// what a move to another volume had copied so far.
bool holdsNoUserData(const QString &name);

/// Brings the MP3 files of working folders back: into their numbered folder behind its tracks, whose
/// gaps are closed first, as far as 255 allows, and the rest into a new collection of the `archive`, or
/// without one into a free numbered folder. Those of the archive become its loose tracks. Removes what
/// holds no user data, and every working folder that is left with nothing else. Overwrites nothing and
/// passes over what an operation of this process still uses. Where a working folder holds a journal, its
/// tracks go where it says and take their catalog records along, before anything else moves; a track
/// that comes back without one takes no record, and the one that its new name had is kept aside. An
/// empty file, or one that its journal knows to be cut short, is no track: it goes beside them under a
/// name that says that it is damaged, or is removed where its whole original is still in place. Blocks.
LeftoverRecovery recoverLeftovers(const std::vector<Leftover> &leftovers, const Path &root,
                                  const std::optional<Path> &archive, const ProfileCatalog &catalog);

/// For the status line.
QString recoveryText(const LeftoverRecovery &recovery);

} // namespace brumelo
