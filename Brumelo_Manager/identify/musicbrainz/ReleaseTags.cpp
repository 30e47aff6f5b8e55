/*
 * Suggests which release track a file is, going by numbers and not by titles, and copies release
 * data into tags. The two apply functions set different fields, so they can be called in either
 * order.
 */
#include "identify/musicbrainz/ReleaseTags.h"

#include "base/Text.h"

namespace brumelo {

namespace {

/// 3 for "3/12".
std::optional<qint64> numberBeforeTotal(const QString &text)
{
    return parseInteger(text.split('/', Qt::SkipEmptyParts).value(0));
}

} // namespace

int suggestMappings(const MusicTrack &file, const std::vector<MusicBrainzRecording> &allTracks)
{
    // A file without a track number is judged by its name, so "07.mp3" counts as 7.
    const auto number = numberBeforeTotal(file.trackNumber.isEmpty() ? fileStem(file.url) : file.trackNumber);
    if (!number)
        return -1;

    const qint64 disc = numberBeforeTotal(file.discNumber).value_or(1);
    const auto found = std::ranges::find_if(allTracks, [&](const MusicBrainzRecording &track) {
        // A number such as "A1" does not parse and therefore equals no file's number. A missing
        // disc counts as 1 on both sides.
        return parseInteger(track.numberText()) == number
               && parseInteger(track.discNumber).value_or(1) == disc;
    });
    if (found != allTracks.end())
        return static_cast<int>(found - allTracks.begin());
    // Takes the number as a place in the whole release: with two discs of ten tracks, a file
    // numbered 12 without a disc gets index 11, the second track of disc 2.
    return *number >= 1 && *number <= std::ssize(allTracks) ? static_cast<int>(*number - 1) : -1;
}

void applyRelease(TrackMetadata &tags, const MusicBrainzRelease &release)
{
    tags.album = release.title;
    tags.albumArtist = release.artistCreditText();
    tags.year = yearOf(release.date);
    tags.genre = release.genreText();
    tags.musicBrainzReleaseID = release.id;
}

void applyTrack(TrackMetadata &tags, const MusicBrainzRecording &track, const MusicBrainzRelease &release)
{
    tags.title = track.title;
    tags.artist = track.artistCreditText().isEmpty() ? release.artistCreditText() : track.artistCreditText();
    tags.trackNumber = track.numberText();
    tags.discNumber = track.discNumber;
    tags.musicBrainzRecordingID = track.recordingID;
}

} // namespace brumelo
