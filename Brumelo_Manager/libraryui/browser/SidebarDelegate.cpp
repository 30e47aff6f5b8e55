/*
 * Paints the rows of the sidebar and answers for their heights and tooltips. paint() looks up the
 * row behind an index in the model, lays the selection, hover or focus plate first and then hands
 * over to one of three layouts: cover row, heading, or symbol with title. The text goes through
 * paintLine(), which elides to the width at hand. coverRect() is the one source for the place of
 * the cover, shared by painting, by the tooltip and by the list's click test.
 */
#include "libraryui/browser/SidebarDelegate.h"

#include "libraryui/browser/SidebarModel.h"
#include "widgets/controls/Label.h"
#include "widgets/covers/CoverThumbnail.h"
#include "widgets/look/Icons.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace brumelo {

namespace {

constexpr int coverEdge = 36;
constexpr int rowMargin = 8;
constexpr int contentInset = 14;

/// Gives the width that the text took.
int paintLine(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
              const QColor &tint)
{
    // Font and pen stay changed afterwards, which is why paint() brackets its work with save() and
    // restore(). The font has to be set before fontMetrics() is asked, or the text would be elided
    // by the measures of the previous font.
    painter.setFont(font);
    painter.setPen(tint);
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignVCenter | Qt::TextSingleLine, shown);
    return painter.fontMetrics().horizontalAdvance(shown);
}

void paintTitleOfEmptyFolder(QPainter &painter, QRect line, const QString &title)
{
    const QFont badgeFont = textFont(TextStyle::caption2, QFont::Medium);
    // Room kept free to the right of the title: a gap of 6, then 14 up to the badge's text, and 2
    // to spare. A long title is thus elided before it can push the badge out of the row.
    const int badgeWidth = 22 + QFontMetrics(badgeFont).horizontalAdvance("Leer");
    const QColor tint = color(Tone::secondary);
    // Moves the left edge to just behind the title as painted, so the badge follows a short title
    // closely instead of standing at the right edge.
    line.setLeft(line.left() + 6
                 + paintLine(painter, line.adjusted(0, 0, -badgeWidth, 0), title,
                             textFont(TextStyle::body, QFont::Medium), tint));
    paintSymbol(painter, QRect(line.left(), line.top(), 10, line.height()), "circle.slash", tint);
    paintLine(painter, line.adjusted(14, 0, 0, 0), "Leer", badgeFont, tint);
}

void paintCoverRow(QPainter &painter, const QRect &rect, const SidebarRow &row, Tone titleTone)
{
    const QRect cover = SidebarDelegate::coverRect(rect);
    paintCover(painter, cover, row.coverURL);

    // In a row 50 high at 0, 0 the cover spans y 7 to 42, so the title gets y 7 to 25 and the
    // detail, moved down by 18, gets 25 to 43.
    const QRect title(QPoint(cover.right() + 10, cover.top()),
                      QPoint(rect.right() - rowMargin - 3, cover.center().y() + 1));
    // coverURL is empty when a folder has no tracks, so it also serves as the test for emptiness;
    // a collection without tracks gets no badge.
    const bool isEmptyFolder = row.kind == SidebarRow::folder && !row.coverURL;
    if (isEmptyFolder)
        paintTitleOfEmptyFolder(painter, title, row.title);
    else
        paintLine(painter, title, row.title, textFont(TextStyle::body, QFont::Medium), color(titleTone));
    paintLine(painter, title.translated(0, coverEdge / 2), row.detail, textFont(TextStyle::caption2),
              color(Tone::secondary, isEmptyFolder ? 0.75 : 1));
}

} // namespace

QRect SidebarDelegate::coverRect(const QRect &row)
{
    return {row.left() + contentInset, row.top() + (row.height() - coverEdge) / 2, coverEdge, coverEdge};
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // 50 for a row with a cover and 32 for the others. The width of 0 asks for no room, since
    // paintLine() fits the text to what it gets.
    return {0, m_model.at(index).hasCover() ? coverEdge + 14 : 32};
}

void SidebarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const SidebarRow &row = m_model.at(index);
    const bool isSelected = option.state.testFlag(QStyle::State_Selected);
    // testFlags() wants both flags, so a focus that came by mouse draws no outline.
    const bool showsFocus =
        option.state.testFlags(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange);
    const QRect plate = option.rect.adjusted(rowMargin, 1, -rowMargin, -1);
    const QRect content = option.rect.adjusted(contentInset, 0, -contentInset, 0);

    painter->save();
    // The current row can be unselected, as when Tab enters the list; its outline still shows the focus.
    if (isSelected || showsFocus)
        paintRounded(*painter, plate, 8, isSelected ? color(Surface::selection) : QColor(Qt::transparent),
                     showsFocus ? color(Tone::accent, 0.6) : QColor());
    else if (option.state.testFlag(QStyle::State_MouseOver) && row.kind != SidebarRow::heading)
        paintRounded(*painter, plate, 8, color(Tone::primary, 0.05));

    // A selected folder keeps its title in the primary tone; a selected collection, system folder
    // or single-titles row turns to the accent.
    const Tone tone = isSelected && row.kind != SidebarRow::folder ? Tone::accent : Tone::primary;
    if (row.hasCover()) {
        paintCoverRow(*painter, option.rect, row, tone);
    } else if (row.kind == SidebarRow::heading) {
        // Taking 10 off the top centres the text 5 below the middle, which sets the heading apart
        // from the rows above it.
        paintLine(*painter, content.adjusted(2, 10, 0, 0), row.title,
                  textFont(TextStyle::caption, QFont::DemiBold), color(Tone::secondary));
    } else {
        // Centred at 18 from the content's edge, the middle of a cover. The title after it starts
        // at 14 + 45 = 59, the same x as a title beside a cover (14 + 35 + 10).
        paintSymbol(*painter, QRect(content.left() + 10, content.top(), 16, content.height()),
                    row.kind == SidebarRow::systemFolder ? "folder" : "music.note.list",
                    color(isSelected ? Tone::accent : Tone::secondary));
        paintLine(*painter, content.adjusted(coverEdge + 9, 0, 0, 0), row.title, textFont(TextStyle::body),
                  color(tone));
    }
    painter->restore();
}

bool SidebarDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // The index is checked before the model is asked for its row.
    if (event->type() != QEvent::ToolTip || !index.isValid() || !m_model.at(index).hasCover())
        return false;
    const SidebarRow &row = m_model.at(index);
    const bool isOverCover = row.kind == SidebarRow::folder && coverRect(option.rect).contains(event->pos());
    QToolTip::showText(event->globalPos(),
                       isOverCover ? "Cover online suchen oder lokal für alle Tracks dieses Ordners speichern"
                                   : plainToolTip(row.title + '\n' + row.detail),
                       view->viewport(), option.rect);
    return true;
}

} // namespace brumelo
