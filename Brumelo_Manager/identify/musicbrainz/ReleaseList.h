#pragma once

#include "identify/musicbrainz/MusicBrainzRelease.h"

#include <QWidget>

class QVBoxLayout;

namespace brumelo {

/// The results of a release search under their heading. Hidden while there are none.
class ReleaseList : public QWidget
{
    Q_OBJECT

public:
    ReleaseList();

    void setReleases(const std::vector<MusicBrainzRelease> &releases);

signals:
    void chosen(const QString &releaseID);

private:
    QVBoxLayout *m_rows;
};

} // namespace brumelo
