#pragma once

#include "base/Path.h"
#include "platform/volumes/FileSystemIdentity.h"

#include <QStringList>

#include <optional>

namespace brumelo {

/// Puts a staged copy into place by renames within one folder. Unless it is committed, it takes the
/// copy away again, deletes it, and brings back what was there before. From before the copy takes its
/// place until the commit, the copy is on record as a move's copy in `place`, so that a start after a
/// kill in between takes it away as well.
class Switchover
{
public:
    /// What lies at `destination` will wait beside it under a name that begins with `previousPrefix`.
    /// `madeFolders` were made for it above the destination, and are flushed with the new name.
    Switchover(Path staging, Path destination, const QString &previousPrefix,
               std::optional<ChosenFolder> place, Paths madeFolders = {});
    ~Switchover();
    Q_DISABLE_COPY_MOVE(Switchover)

    const Path &destination() const { return m_destination; }
    const Path &previous() const { return m_previous; }

    /// What goes to the Trash once the setting points at the destination: a start after a kill before
    /// then finds it on record.
    void setOriginals(Paths originals) { m_originals = std::move(originals); }
    /// Returns when the new name is on the medium.
    void putIntoPlace();
    /// Once the setting points at the destination. The copy stays on record until `finish`, so that a
    /// start after a kill in between finds what was set aside.
    void commit();
    /// Once what was set aside has gone, or has been named to the user.
    void finish();
    /// For a destination whose drive has gone, where nothing can be undone: leaves all as it is, and on
    /// record for when the drive is back.
    void abandon() { m_isCommitted = true; }

private:
    Path m_staging;
    Path m_destination;
    Path m_previous;
    std::optional<ChosenFolder> m_place;
    Paths m_madeFolders;
    Paths m_originals;
    bool m_isRecorded = false;
    bool m_isSetAside = false;
    bool m_isInPlace = false;
    bool m_isCommitted = false;
};

/// Puts old copies into the Trash after a move, and collects notes on those that stay behind.
class OldCopies
{
public:
    /// Does nothing when `folder` is not there. The note begins with `label`, or else the folder's name.
    void trash(const Path &folder, const QString &label = {});
    void addNote(const QString &note) { m_notes << note; }

    /// `pattern` with the notes for its %1; nothing without notes.
    std::optional<QString> summary(const QString &pattern) const;

private:
    QStringList m_notes;
};

} // namespace brumelo
