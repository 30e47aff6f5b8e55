#pragma once

#include "cards/BrumeloCard.h"
#include "library/model/LibraryState.h"

#include <QWidget>

namespace brumelo {

struct CardTrackSelection;

/// What a card will play from the open library. Hidden unless the card points to a folder.
class LibraryContextPane : public QWidget
{
    Q_OBJECT

public:
    explicit LibraryContextPane(const LibraryState &library);

    void setCard(const std::optional<BrumeloCard> &card);

private:
    void rebuild();
    QString sourceLine() const;
    QLayout *missingFolder() const;
    QLayout *folderContents(const MusicFolder &folder);
    QLayout *trackList(const CardTrackSelection &selection);

    const LibraryState &m_library;
    std::optional<BrumeloCard> m_card;
    bool m_isExpanded = false;
};

} // namespace brumelo
