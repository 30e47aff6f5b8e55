/*
 * Checks the names in a list of changes against what FAT accepts, before anything is written. Each
 * path is tested part by part, and added entries are then looked up on the card, except below
 * folders that it lacks.
 */
#include "sync/card/CardNames.h"

#include "base/Text.h"
#include "platform/files/FileInfo.h"
#include "sync/card/SyncError.h"
#include "sync/card/SyncTree.h"

#include <algorithm>

namespace brumelo {

namespace {

void requireNameForCard(const QString &name, const QString &shownPath)
{
    // Tested before the final dots go, as such a name would have nothing left to check.
    if (std::ranges::all_of(name, [](QChar c) { return c == u'.'; }))
        throw SyncError::nameOfDotsAlone(shownPath);
    const QString kept = withoutFinalDots(name);
    for (const QChar c : kept) {
        if (isControlCharacter(c.unicode()))
            throw SyncError::controlCharacter(shownPath);
        if (QStringView(u"\\:*?\"<>|").contains(c))
            throw SyncError::forbiddenCharacter(shownPath, c);
    }
    // Dots are gone by now, so "Lied ." is refused for the blank before its dot.
    if (kept.endsWith(u' '))
        throw SyncError::nameEndsInBlank(shownPath);
}

} // namespace

void requireNamesForCard(const QString &path)
{
    for (qsizetype start = 0; start < path.size();) {
        const qsizetype slash = path.indexOf(u'/', start);
        const qsizetype end = slash < 0 ? path.size() : slash;
        // Empty parts are skipped. For "Musik/a?b/c" the error shows "Musik/a?b".
        if (end > start)
            requireNameForCard(path.sliced(start, end - start), path.first(end));
        start = end + 1;
    }
}

void requireWritableOnCard(const LibrarySyncChanges &changes, SyncTree &card)
{
    // Folders that the card lacks, where nothing can be found yet. Each comes before what it holds.
    QSet<QString> missingFolders;
    for (const LibrarySyncChange &change : changes) {
        if (change.operation == LibrarySyncOperation::removed)
            continue;
        requireNamesForCard(change.path);
        if (change.operation != LibrarySyncOperation::added || isUnderAnyPath(change.path, missingFolders))
            continue;
        // The path is resolved for files too, though only a folder uses the result: once "A" is
        // known to be missing, "A/b.mp3" is not looked up.
        if (const Path url = card.syncRelativeURL(change.path); change.isDirectory && !fileInfo(url))
            missingFolders.insert(foldedName(change.path));
    }
}

} // namespace brumelo
