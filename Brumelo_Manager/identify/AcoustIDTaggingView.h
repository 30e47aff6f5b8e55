#pragma once

#include "identify/acoustid/AcoustIDService.h"
#include "identify/musicbrainz/MusicBrainzService.h"
#include "identify/tagging/MatchSheet.h"

namespace brumelo {

class AppModel;

/// Identifies tracks by their fingerprints and writes the matches that the user keeps into their tags.
class AcoustIDTaggingView : public MatchSheet
{
    Q_OBJECT

public:
    /// `onComplete` follows each write that stored tags, also when the sheet has closed by then.
    AcoustIDTaggingView(AppModel &app, const MusicTracks &tracks, Action onComplete, QWidget *parent,
                        AcoustIDService acoustID = AcoustIDService(),
                        MusicBrainzService musicBrainz = MusicBrainzService());
};

} // namespace brumelo
