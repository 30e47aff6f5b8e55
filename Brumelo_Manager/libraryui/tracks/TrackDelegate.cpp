/*
 * Paints the cells of the track table and opens its editors in place. `paint` lays down the row's
 * background, then the mark of the current track, then the content that the column calls for: an
 * editable field, the buttons or right-aligned text. Painting and interaction share their
 * geometry: `fieldRect` places a field and its editor, `buttonRect` a button and the area that
 * responds to it. When an edit ends, `setModelData` lets the editor commit itself to the model.
 */
#include "libraryui/tracks/TrackDelegate.h"

#include "libraryui/player/AudioPlayerModel.h"
#include "libraryui/tracks/InlineTrackMetadataCell.h"
#include "libraryui/tracks/TrackTableModel.h"
#include "widgets/controls/Label.h"
#include "widgets/look/Icons.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace brumelo {

namespace {

constexpr int buttonEdge = 24;
constexpr int fieldPadding = 5;

// Used for painting the mark and for its tooltip, so both cover the same 15 pixels.
QRect indicatorRect(const QRect &cell)
{
    return {cell.left() + 6, cell.top(), 15, cell.height()};
}

// The field starts `fieldPadding` before the text inset, and `paintField` adds that padding again,
// so the text itself begins exactly at `textInset`. The title is moved further right to leave room
// for the indicator, whether or not one is painted, so titles stay aligned.
QRect fieldRect(const QRect &cell, int column)
{
    const int inset = TrackDelegate::textInset - fieldPadding;
    const int indent = column == TrackTableModel::title ? TrackDelegate::indicatorWidth : 0;
    return cell.adjusted(inset + indent, 4, -inset, -4);
}

void paintText(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text,
               const QFont &font, Tone tone)
{
    // The font has to be set first, as the text is shortened with the painter's metrics.
    painter.setFont(font);
    painter.setPen(color(tone));
    painter.drawText(rect, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width()));
}

} // namespace

TrackDelegate::TrackDelegate(const LibraryContext &context, TrackTableModel &model, QObject *parent)
    : QStyledItemDelegate(parent), m_context(context), m_model(model)
{
}

// The menu is offered only in the archive or while a folder is shown. Painting and hit testing
// both ask here, so a button that is not painted cannot be hit either.
std::vector<TrackDelegate::RowButton> TrackDelegate::buttons() const
{
    if (m_context.library.isShowingUnassigned() || shownFolder(m_context.library))
        return {RowButton::play, RowButton::editor, RowButton::menu};
    return {RowButton::play, RowButton::editor};
}

QRect TrackDelegate::buttonRect(const QRect &cell, RowButton button)
{
    // The enum's value is the button's place in the row. In a cell 40 high, the button with value
    // 1 starts 5 + 24 = 29 from the left and (40 - 24) / 2 = 8 from the top.
    return {cell.left() + 5 + int(button) * buttonEdge, cell.top() + (cell.height() - buttonEdge) / 2,
            buttonEdge, buttonEdge};
}

std::optional<TrackDelegate::RowButton> TrackDelegate::buttonAt(const QRect &cell,
                                                                const QPoint &position) const
{
    for (const RowButton button : buttons()) {
        if (buttonRect(cell, button).contains(position))
            return button;
    }
    // Reached for the space around the buttons, so callers must expect no button.
    return std::nullopt;
}

void TrackDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const MusicTrack &track = m_model.at(index);
    painter->save();
    paintBackground(*painter, option, index);
    if (index.column() == TrackTableModel::title && m_context.player.isCurrentTrack(track))
        paintIndicator(*painter, option.rect);

    // A column with a metadata field is editable and painted as such. Whatever is neither a field
    // nor the buttons is plain text.
    if (TrackTableModel::fieldOf(index.column()))
        paintField(*painter, option, index);
    else if (index.column() == TrackTableModel::buttons)
        paintButtons(*painter, option.rect, track);
    else
        paintText(*painter, option.rect.adjusted(4, 0, -textInset, 0), Qt::AlignRight,
                  index.data().toString(), textFont(TextStyle::callout), Tone::secondary);
    // A field outlines the focus itself. Tab enters the table on the number, which must show it too.
    if (!TrackTableModel::fieldOf(index.column())
        && option.state.testFlags(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange))
        paintRounded(*painter, option.rect.adjusted(2, 3, -2, -3), 4, Qt::transparent,
                     color(Tone::accent, 0.6));
    painter->restore();
}

void TrackDelegate::paintBackground(QPainter &painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // Only one fill applies: selection wins over the tint of the current track, and that over the
    // stripes of odd rows.
    const bool isCurrent = m_context.player.isCurrentTrack(m_model.at(index));
    if (option.state.testFlag(QStyle::State_Selected))
        painter.fillRect(option.rect, color(Surface::selection));
    else if (isCurrent)
        painter.fillRect(option.rect, color(Tone::accent, 0.07));
    else if (index.row() % 2 == 1)
        painter.fillRect(option.rect, option.palette.alternateBase());
    // Drawn on top of any fill, so the current track stays recognisable while it is selected.
    if (isCurrent && index.column() == TrackTableModel::number)
        painter.fillRect(QRect(option.rect.topLeft(), QSize(3, option.rect.height())), color(Tone::accent));
}

void TrackDelegate::paintIndicator(QPainter &painter, const QRect &cell) const
{
    const AudioPlayerModel &player = m_context.player;
    // Loading is asked about first, so it shows even if the player also reports that it is
    // playing.
    const char *symbol = player.isLoading()   ? "ellipsis"
                         : player.isPlaying() ? "speaker.wave.2.fill"
                                              : "play.circle.fill";
    paintSymbol(painter, indicatorRect(cell), symbol, color(Tone::accent));
}

void TrackDelegate::paintField(QPainter &painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QRect field = fieldRect(option.rect, index.column());
    // The whole cell reacts to the pointer, though only the field inside it is tinted.
    if (isUnderPointer(option.rect))
        paintRounded(painter, field, 4, color(Tone::primary, 0.045));
    if (option.state.testFlags(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange))
        paintRounded(painter, field, 4, Qt::transparent, color(Tone::accent, 0.6));

    const QString value = index.data().toString();
    const bool isTitle = index.column() == TrackTableModel::title;
    const bool isStressed = isTitle && m_context.player.isCurrentTrack(m_model.at(index));
    // An empty tag shows its placeholder in the faintest tone, so that it is not mistaken for a
    // value.
    paintText(painter, field.adjusted(fieldPadding, 0, 0, 0), Qt::AlignLeft,
              value.isEmpty() ? m_model.placeholder(index) : value,
              textFont(isStressed ? TextStyle::headline : TextStyle::body),
              value.isEmpty() ? Tone::tertiary
              : isTitle       ? Tone::primary
                              : Tone::secondary);
}

void TrackDelegate::paintButtons(QPainter &painter, const QRect &cell, const MusicTrack &track) const
{
    const bool isPlaying = m_context.player.isCurrentTrack(track) && m_context.player.isPlaying();
    // Indexed by the button's enum value, so the order here must match the enum.
    const char *symbols[] = {isPlaying ? "pause.fill" : "play.fill", "scissors", "ellipsis"};
    for (const RowButton button : buttons()) {
        const QRect rect = buttonRect(cell, button);
        // The smaller inset makes the play symbol larger than the others: 18 pixels of the 24
        // instead of 14.
        const int inset = button == RowButton::play ? 3 : 5;
        if (isUnderPointer(rect))
            paintRounded(painter, rect, 5, color(Tone::primary, 0.09));
        paintSymbol(painter, rect.adjusted(inset, inset, -inset, -inset), symbols[int(button)],
                    color(isUnderPointer(rect) ? Tone::primary : Tone::secondary));
    }
}

QString TrackDelegate::toolTip(const QRect &cell, const QModelIndex &index, const QPoint &position) const
{
    const bool isCurrent = m_context.player.isCurrentTrack(m_model.at(index));
    const bool isPlaying = isCurrent && m_context.player.isPlaying();
    if (index.column() == TrackTableModel::buttons) {
        // No hit compares unequal to each button, so the gaps give an empty text, as the menu
        // does.
        const auto button = buttonAt(cell, position);
        if (button == RowButton::play)
            return isPlaying ? "Pausieren" : isCurrent ? "Weiter abspielen" : "Abspielen";
        return button == RowButton::editor ? "Audioeditor" : "";
    }
    if (index.column() == TrackTableModel::title && isCurrent && indicatorRect(cell).contains(position))
        return isPlaying ? "Wird gerade abgespielt" : "Aktueller Track, pausiert";
    // The narrow first column cuts the names of archived files short.
    if (index.column() == TrackTableModel::number && m_context.library.isShowingUnassigned())
        return plainToolTip(index.data().toString());
    // Elsewhere the model supplies the tooltip.
    return index.data(Qt::ToolTipRole).toString();
}

bool TrackDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                              const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return false;
    // An empty text hides a tooltip that is still showing. The cell's rectangle ties the tooltip
    // to the cell, so it goes away when the pointer leaves it.
    QToolTip::showText(event->globalPos(), toolTip(option.rect, index, event->pos()), view->viewport(),
                       option.rect);
    return true;
}

QWidget *TrackDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                     const QModelIndex &index) const
{
    // The editor gets the track as it is now, and keeps to it if the row later shows another.
    return new InlineTrackMetadataCell(m_model.at(index), TrackTableModel::fieldOf(index.column()),
                                       m_model.placeholder(index), parent);
}

void TrackDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    // The same rectangle as the painted field, so nothing jumps when editing starts.
    editor->setGeometry(fieldRect(option.rect, index.column()));
}

void TrackDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &) const
{
    // The cast relies on `createEditor` making no other kind of editor. The index is ignored
    // because the editor knows its own track, which may no longer be the one in that row.
    static_cast<InlineTrackMetadataCell *>(editor)->commit(m_model);
}

} // namespace brumelo
