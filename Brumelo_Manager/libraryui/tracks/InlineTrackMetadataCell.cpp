/*
 * A line edit for one tag that remembers its track, field and last committed text. `commit`
 * compares against that text and starts a detached save through the model only for a change.
 */
#include "libraryui/tracks/InlineTrackMetadataCell.h"

#include "base/Assign.h"
#include "libraryui/tracks/TrackTableModel.h"
#include "widgets/look/Theme.h"

#include <QPainter>

namespace brumelo {

InlineTrackMetadataCell::InlineTrackMetadataCell(MusicTrack track, TrackMetadata::Field field,
                                                 const QString &placeholder, QWidget *parent)
    : QLineEdit(track.*field, parent), m_track(std::move(track)), m_field(field), m_savedValue(text())
{
    setFrame(false);
    setTextMargins(3, 0, 3, 0);
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
}

void InlineTrackMetadataCell::commit(TrackTableModel &model)
{
    // The remembered value changes before the save starts, so committing the same text again does
    // nothing.
    if (assign(m_savedValue, text()))
        model.saveField(m_track, m_field, m_savedValue).detach();
}

void InlineTrackMetadataCell::paintEvent(QPaintEvent *event)
{
    {
        // This painter must be gone before the base class opens its own on the same widget, hence
        // the inner block. The transparent base colour lets the rounded background show through.
        QPainter painter(this);
        paintRounded(painter, rect(), 4, color(Surface::content), color(Tone::accent));
    }
    QLineEdit::paintEvent(event);
}

} // namespace brumelo
