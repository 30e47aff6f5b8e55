#pragma once

#include "identify/musicbrainz/MusicBrainzRelease.h"
#include "library/LibraryRecords.h"

#include <QWidget>

class QVBoxLayout;

namespace brumelo {

class Label;
class Picker;

/// A row for each file, in which the user assigns it a track of the release.
class MappingPanel : public QWidget
{
    Q_OBJECT

public:
    MappingPanel();

    /// Starts from the suggested assignments.
    void setRelease(const MusicBrainzRelease &release, const MusicTracks &files);

    /// For each file an index into the release's `allTracks`, or -1 when it is not to be written.
    std::vector<int> mappings() const;

private:
    Label *m_summary;
    QVBoxLayout *m_rows;
    std::vector<Picker *> m_pickers;
};

} // namespace brumelo
