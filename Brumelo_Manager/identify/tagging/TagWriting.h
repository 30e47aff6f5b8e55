#pragma once

#include "library/LibraryModel.h"

namespace brumelo {

/// A change to the tag that a file has when it is written.
struct TagEdit
{
    MusicTrack track;
    std::function<void(TrackMetadata &)> apply;
};

struct TagWriteResult
{
    /// For each edit the reason why its file was not written, or nothing.
    std::vector<std::optional<QString>> errors;
    int writtenCount = 0;
    /// Of the files that were left alone because they are no longer the ones that were chosen.
    QStringList skippedNames;
    /// The error that ended the run.
    std::optional<QString> failure;

    /// The failure, or else `success` and the names of the files that were left out.
    QString message(const QString &success, const QStringList &otherFailedNames = {}) const;
};

/// Writes the files in order and stops at the first that cannot be written. Calls `onComplete` when
/// none failed and at least one was written. What went wrong reaches the window's alert when
/// `sheet` is gone by then.
Task<TagWriteResult> writeTags(LibraryModel &library, QPointer<const QObject> sheet,
                               std::vector<TagEdit> edits, std::function<void()> onComplete,
                               std::function<void(std::size_t index)> willWrite = {});

} // namespace brumelo
