#include "identify/tagging/TagWriting.h"

#include "audiofiles/ID3Tag.h"
#include "base/Text.h"

namespace brumelo {

namespace {

bool isAboutAChangedTrack(const std::exception &error)
{
    const auto *libraryError = dynamic_cast<const LibraryError *>(&error);
    return libraryError && libraryError->errorCase() == LibraryError::trackChanged;
}

} // namespace

QString TagWriteResult::message(const QString &success, const QStringList &otherFailedNames) const
{
    if (failure)
        return "Metadaten konnten nicht gespeichert werden: " + *failure;
    const QStringList names = otherFailedNames + skippedNames;
    return names.isEmpty() ? success : formatted("%1 Fehler bei: %2.", success, names.join(", "));
}

Task<TagWriteResult> writeTags(LibraryModel &library, QPointer<const QObject> sheet,
                               std::vector<TagEdit> edits, std::function<void()> onComplete,
                               std::function<void(std::size_t)> willWrite)
{
    // One command per file, so that each file's fate is known and a changed one stops no other.
    TagWriteResult result;
    for (const TagEdit &edit : edits) {
        if (willWrite)
            willWrite(result.errors.size());
        try {
            // Read out of turn, the tag could lack a change that is still waiting, or come from a file
            // that a renumbering has moved aside for a moment.
            TrackMetadata tags =
                co_await library.queue().run([url = edit.track.url] { return ID3Tag::readMetadata(url); });
            edit.apply(tags);
            co_await library.writeTrackMetadata(tags, edit.track, false);
            result.errors.emplace_back();
            ++result.writtenCount;
        } catch (const std::exception &error) {
            if (!isAboutAChangedTrack(error)) {
                result.failure = messageOf(error);
                result.errors.resize(edits.size(), result.failure);
                break;
            }
            result.errors.emplace_back(messageOf(error));
            result.skippedNames << fileName(edit.track.url);
        }
    }
    if (result.writtenCount > 0)
        result.failure ? library.reload() : onComplete();
    if (!sheet && result.writtenCount < std::ssize(edits))
        reportUnhandledError(
            result.message(formatted(result.writtenCount == 1 ? "Metadaten für %1 Datei gespeichert."
                                                              : "Metadaten für %1 Dateien gespeichert.",
                                     result.writtenCount)));
    co_return result;
}

} // namespace brumelo
