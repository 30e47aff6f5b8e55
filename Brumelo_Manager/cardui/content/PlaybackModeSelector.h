#pragma once

#include "cardui/content/CardDraft.h"

#include <QWidget>

class QMenu;

namespace brumelo {

/// A form row that shows the draft's mode and offers all modes in three groups.
class PlaybackModeSelector : public QWidget
{
    Q_OBJECT

public:
    PlaybackModeSelector(const QString &title, CardDraft &draft);

private:
    void addSection(QMenu *menu, const QString &title, std::initializer_list<PlaybackMode> modes);

    CardDraft &m_draft;
};

} // namespace brumelo
