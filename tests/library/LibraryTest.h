/*
 * Gives library tests a fixture that owns a fresh LibraryModel and drives its commands to their
 * end. A Task goes through run, and failureOf wraps run to turn the expected error into its
 * message, which textOf builds from a LibraryError case for comparison. The other helpers read or
 * change what that one model holds at the moment, so their results depend on what was opened
 * before.
 */
#pragma once

#include "audiofiles/ID3Tag.h"
#include "platform/files/Files.h"
#include "support/base/Expectations.h"
#include "support/library/TestLibrary.h"
#include "support/platform/FailingFileSystem.h"

namespace brumelo::test {

using testing::ElementsAre;
using testing::IsEmpty;

inline QString textOf(LibraryError::Case errorCase, const QString &detail = {})
{
    return LibraryError(errorCase, detail).message();
}

class LibraryTest : public testing::Test
{
protected:
    template <typename T>
    T run(Task<T> command)
    {
        return finish(library, std::move(command));
    }

    template <typename T>
    QString failureOf(Task<T> command)
    {
        return errorOf([&] { run(std::move(command)); });
    }

    // Throws while no root is open, so a card or profile must have been opened first.
    Path root() const { return library.rootURL().value(); }
    // The folder must be listed, because the lookup's result is dereferenced unchecked.
    const MusicTracks &tracks(int number) const { return library.folder(number)->tracks; }

    /// Gives the tracks of the present view with this title a cover in the catalog.
    void giveCover(const QString &title, QColor colour = Qt::red)
    {
        run(library.setCover(coverImage(colour), "image/jpeg",
                             tracksAmong(library.visibleTracks(), idsOf(library, {title}))));
    }

    /// The titles of all tracks that have a cover in the catalog.
    QStringList covered() const
    {
        QStringList titles;
        forEachTrack({library.folders(), {}, library.unassignedTracks(), library.unassignedFolders()},
                     [&](const MusicTrack &track) {
                         if (track.coverURL)
                             titles << track.title;
                     });
        return titles;
    }

    LibraryModel library;
};

} // namespace brumelo::test
