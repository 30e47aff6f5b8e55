#pragma once

#include "identify/shazam/ShazamCatalog.h"
#include "identify/tagging/MatchSheet.h"

namespace brumelo {

class AppModel;

/// Recognises tracks from short excerpts and writes title, artist and genre of the chosen matches.
class ShazamTaggingView : public MatchSheet
{
    Q_OBJECT

public:
    /// `onComplete` follows each write that stored tags, also when the sheet has closed by then.
    ShazamTaggingView(AppModel &app, const MusicTracks &tracks, Action onComplete, QWidget *parent,
                      std::shared_ptr<ShazamCatalog> catalog = hostShazamCatalog());
};

} // namespace brumelo
