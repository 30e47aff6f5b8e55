/*
 * Paints and measures the application's widgets. Qt calls the overrides of `Style`, which pick a
 * free function above them by element and pass what they don't handle on to Fusion. A push
 * button's role is stored as a dynamic property on the widget, and both painting and sizing read
 * it back through `roleOf`. Sizes are tied across functions: the space that `sizeFromContents`,
 * `subControlRect` and `pixelMetric` grant has to match what the paint functions use, so change
 * them together.
 */
#include "widgets/look/Style.h"

#include "widgets/look/Icons.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace brumelo {

namespace {

// Key of the dynamic property that `setRole` writes and `roleOf` reads.
constexpr char roleProperty[] = "buttonRole";
// Used by `titleWidth` to measure and by `paintButtonTitle` to draw; if the two differ, titles sit
// off centre or get elided.
constexpr int iconGap = 6;
// Holds the 10 pixel arrow with 3 free pixels on either side. `sizeFromContents` adds it and
// `paintButtonTitle` takes it off again.
constexpr int menuArrowWidth = 16;

// Filled controls carry white text, so they keep the deep colours in the dark palette too.
const QColor filledAccent(0x2b6ae0);
const QColor filledDanger(0xd0383e);

bool has(const QStyleOption *option, QStyle::StateFlag flag)
{
    return option->state.testFlag(flag);
}

// Qt sets the second flag when the focus last moved by keyboard, so a button that was merely
// clicked shows no ring.
bool showsFocus(const QStyleOption *option)
{
    return has(option, QStyle::State_HasFocus) && has(option, QStyle::State_KeyboardFocusChange);
}

bool isFilled(ButtonRole role)
{
    return role == ButtonRole::prominent || role == ButtonRole::prominentDestructive;
}

/// Darkens or lightens a control under the pointer.
void paintTouch(const QStyleOption *option, QPainter &painter)
{
    // A checked button looks like one held down. The overlay uses the primary text colour, which
    // is dark in the light palette and light in the dark one, so one call serves both.
    const bool isDown = has(option, QStyle::State_Sunken) || has(option, QStyle::State_On);
    if (has(option, QStyle::State_Enabled) && (isDown || has(option, QStyle::State_MouseOver)))
        paintRounded(painter, option->rect, Style::cornerRadius, color(Tone::primary, isDown ? 0.12 : 0.05));
}

void paintFocus(const QStyleOption *option, QPainter &painter, Tone tone = Tone::accent)
{
    if (showsFocus(option)) {
        // The ring is two nested outlines: a full one on the edge and a half-strength one a pixel
        // further in, whose radius is smaller by one so that the curves stay parallel.
        paintRounded(painter, option->rect, Style::cornerRadius, Qt::transparent, color(tone));
        paintRounded(painter, option->rect.adjusted(1, 1, -1, -1), Style::cornerRadius - 1, Qt::transparent,
                     color(tone, 0.5));
    }
}

// Paints in layers: body, then the pointer overlay, then the focus ring on top. The title is not
// included; `paintButtonTitle` draws it afterwards.
void paintButton(const QStyleOption *option, QPainter &painter, ButtonRole role)
{
    // A link has no body and no pointer overlay, just the ring.
    if (role == ButtonRole::link)
        return paintFocus(option, painter);
    // Disabled comes first, so filled roles lose their fill too. `paintTouch` then adds nothing,
    // as it checks for the enabled state itself.
    if (!has(option, QStyle::State_Enabled))
        paintRounded(painter, option->rect, Style::cornerRadius, color(Tone::primary, 0.03),
                     color(Surface::separator));
    else if (isFilled(role))
        paintRounded(painter, option->rect, Style::cornerRadius,
                     role == ButtonRole::prominent ? filledAccent : filledDanger);
    else
        paintRounded(painter, option->rect, Style::cornerRadius, color(Surface::control),
                     color(Surface::border));
    paintTouch(option, painter);
    // An accent ring would hardly show around an accent fill, so filled buttons get one in the
    // text colour.
    paintFocus(option, painter, isFilled(role) ? Tone::primary : Tone::accent);
}

QColor titleColor(const QStyleOption *option, ButtonRole role)
{
    // Being disabled overrides the role, which matches the pale body that `paintButton` gives each
    // disabled button with a body.
    if (!has(option, QStyle::State_Enabled))
        return color(Tone::tertiary);
    if (isFilled(role))
        return Qt::white;
    return color(role == ButtonRole::destructive ? Tone::danger
                 : role == ButtonRole::link      ? Tone::accent
                                                 : Tone::primary);
}

// Width of icon, gap and text without padding. The gap counts only between two parts: a 14 pixel
// icon with 50 pixels of text gives 14 + 6 + 50 = 70, the icon alone 14. The mnemonic flag leaves
// the "&" of a shortcut out of the width.
int titleWidth(const QStyleOptionButton *button)
{
    const int textWidth =
        button->text.isEmpty() ? 0 : button->fontMetrics.size(Qt::TextShowMnemonic, button->text).width();
    const int iconWidth = button->icon.isNull() ? 0 : button->iconSize.width();
    return iconWidth + (iconWidth && textWidth ? iconGap : 0) + textWidth;
}

/// `flat` buttons, as in a list of actions, start at the left.
void paintButtonTitle(const QStyleOptionButton *button, QPainter &painter, ButtonRole role)
{
    const QColor tint = titleColor(button, role);
    // A link gets no padding because `sizeFromContents` grants it just 2 pixels beyond its title.
    const int padding = role == ButtonRole::link ? 0 : button->text.isEmpty() ? 4 : 8;
    QRect area = button->rect.adjusted(padding, 0, -padding, 0);
    // The arrow's strip is cut off before centring, so the title is centred in what remains.
    if (button->features & QStyleOptionButton::HasMenu) {
        area.setRight(area.right() - menuArrowWidth);
        paintSymbol(painter, QRect(area.right() + 4, area.top(), 10, area.height()), "chevron.down", tint);
    }
    // A title of 70 pixels in an area of 84 moves 7 to the right. When the title is wider than the
    // area, the maximum with 0 keeps its start visible, and the text is elided at its end. Flat
    // buttons without text are centred as well.
    if (!(button->features & QStyleOptionButton::Flat) || button->text.isEmpty())
        area.setLeft(area.left() + std::max(0, (area.width() - titleWidth(button)) / 2));
    if (!button->icon.isNull()) {
        const QSize size = button->iconSize;
        // Asking for the pixmap at the device's pixel ratio keeps it sharp on scaled screens,
        // while the target rectangle stays in logical pixels.
        const QPixmap icon = button->icon.pixmap(size, painter.device()->devicePixelRatioF());
        const QPoint corner(area.left(), area.top() + (area.height() - size.height()) / 2);
        painter.drawPixmap(QRect(corner, size), tinted(icon, tint));
        area.setLeft(area.left() + size.width() + iconGap);
    }
    // The flag drops the "&" without underlining the next letter, in line with
    // `SH_UnderlineShortcut` in `styleHint`.
    const int flags = Qt::AlignVCenter | Qt::TextHideMnemonic | Qt::TextSingleLine;
    painter.save();
    painter.setPen(tint);
    // The extra pixel lets a text through that is one pixel wider than the area, instead of
    // eliding it.
    painter.drawText(
        area, flags,
        button->fontMetrics.elidedText(button->text, Qt::ElideRight, area.width() + 1, Qt::TextShowMnemonic));
    painter.restore();
}

void paintField(const QStyleOption *option, QPainter &painter)
{
    const QColor fill = has(option, QStyle::State_Enabled) ? color(Surface::content) : color(Surface::window);
    // Unlike a button, a field shows its focus after a mouse click too, since the user is about to
    // type there.
    const QColor outline = has(option, QStyle::State_HasFocus) ? color(Tone::accent) : color(Surface::border);
    paintRounded(painter, option->rect, Style::cornerRadius, fill, outline);
}

// Draws check boxes and radio buttons in a 16 pixel square, the size that `pixelMetric` reports
// for indicators. A radius of 8 turns the square into a circle.
void paintIndicator(const QStyleOption *option, QPainter &painter, bool isRound)
{
    const QRect box = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(16, 16), option->rect);
    const int radius = isRound ? 8 : 4;
    if (has(option, QStyle::State_On) || has(option, QStyle::State_NoChange)) {
        paintRounded(painter, box, radius,
                     has(option, QStyle::State_Enabled) ? filledAccent : color(Tone::tertiary));
        // A partly checked box has `State_NoChange` instead of `State_On` and gets the minus. The
        // inset of 5 leaves a dot of 6 pixels in a radio button.
        const char *mark = isRound ? "circle.fill" : has(option, QStyle::State_On) ? "checkmark" : "minus";
        const int inset = isRound ? 5 : 1;
        paintSymbol(painter, box.adjusted(inset, inset, -inset, -inset), mark, Qt::white);
    } else {
        paintRounded(painter, box, radius, color(Surface::control),
                     color(Tone::tertiary, has(option, QStyle::State_Enabled) ? 1 : 0.4));
    }
}

// A strip over the full width of `rect`, centred vertically. The centre is taken in floating
// point, as that of a `QRect` is rounded to whole pixels: a height of 28 and a thickness of 4 give
// 12 to 16.
QRectF trackIn(const QRect &rect, double thickness)
{
    return {static_cast<double>(rect.left()), QRectF(rect).center().y() - thickness / 2,
            static_cast<double>(rect.width()), thickness};
}

// `handle` comes from `subControlRect`, so the knob is painted where Qt looks for it when the
// mouse is pressed.
void paintSlider(const QStyleOption *option, QPainter &painter, const QRect &handle)
{
    const bool isEnabled = has(option, QStyle::State_Enabled);
    QRectF track = trackIn(option->rect, 4);
    paintRounded(painter, track, 2, color(Tone::primary, 0.14));
    const QRectF knob(QRectF(handle).center().x() - 7.5, track.center().y() - 7.5, 15, 15);
    // The filled part ends at the middle of the knob, which is painted later and hides that end.
    track.setRight(knob.center().x());
    if (isEnabled)
        paintRounded(painter, track, 2, filledAccent);
    paintRounded(painter, knob, 7.5, isEnabled ? QColor(Qt::white) : color(Surface::window),
                 showsFocus(option) ? color(Tone::accent)
                 : isEnabled        ? color(Tone::tertiary)
                                    : color(Surface::border));
    // One thin line alone is hard to spot on so small a knob.
    if (showsFocus(option))
        paintRounded(painter, knob.adjusted(1, 1, -1, -1), 6.5, color(Tone::accent, 0.25),
                     color(Tone::accent));
}

void paintProgress(const QStyleOptionProgressBar *bar, QPainter &painter)
{
    QRectF track = trackIn(bar->rect, 6);
    paintRounded(painter, track, 3, color(Tone::primary, 0.12));
    const double range = static_cast<double>(bar->maximum) - bar->minimum;
    // An empty range, which Qt uses for a busy bar, would divide by zero and shows the bare track.
    // So does a bar that was reset, whose progress lies below the minimum. For 50 in a range of 0
    // to 200, a track of 300 is filled up to 75.
    if (range > 0 && bar->progress > bar->minimum) {
        track.setWidth(track.width() * (bar->progress - bar->minimum) / range);
        paintRounded(painter, track, 3, filledAccent);
    }
}

} // namespace

// No widget, or one without the property, gives 0, which has to stay `ButtonRole::normal`.
ButtonRole roleOf(const QWidget *button)
{
    return static_cast<ButtonRole>(button ? button->property(roleProperty).toInt() : 0);
}

void setRole(QWidget *button, ButtonRole role)
{
    button->setProperty(roleProperty, static_cast<int>(role));
    // A changed dynamic property does not repaint the widget by itself.
    button->update();
}

// The key makes `QProxyStyle` create Fusion as its base style, whatever the desktop would choose.
Style::Style() : QProxyStyle("Fusion") {}

// A case that returns has replaced Fusion's drawing; one that breaks out of the switch hands the
// element on to Fusion.
void Style::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                          const QWidget *widget) const
{
    switch (element) {
    case PE_PanelButtonCommand:
        return paintButton(option, *painter, roleOf(widget));
    case PE_PanelButtonTool:
        // Auto-raise tool buttons have no body until the pointer is over them or they are pressed
        // or checked.
        return has(option, State_AutoRaise) ? paintTouch(option, *painter)
                                            : paintButton(option, *painter, ButtonRole::normal);
    case PE_PanelLineEdit:
        // A line edit without a frame reports a line width of 0 and is left to Fusion.
        // `subElementRect` makes the same distinction.
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            frame && frame->lineWidth > 0)
            return paintField(option, *painter);
        break;
    case PE_Frame:
        return paintRounded(*painter, option->rect, 0, Qt::transparent, color(Surface::separator));
    case PE_FrameFocusRect:
        // Returns in either case, so that Fusion's own focus rectangle never appears.
        if (has(option, State_KeyboardFocusChange))
            paintRounded(*painter, option->rect, 4, Qt::transparent, color(Tone::accent, 0.7));
        return;
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
    case PE_IndicatorRadioButton:
        return paintIndicator(option, *painter, element == PE_IndicatorRadioButton);
    case PE_PanelMenu:
        painter->fillRect(option->rect, color(Surface::content));
        return paintRounded(*painter, option->rect, 0, Qt::transparent, color(Surface::border));
    case PE_PanelScrollAreaCorner:
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void Style::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                        const QWidget *widget) const
{
    switch (element) {
    case CE_PushButton: {
        const auto *button = static_cast<const QStyleOptionButton *>(option);
        // A flat button gets just the overlay and the ring. A link takes the other branch even
        // when flat, so that it never shows the overlay.
        if ((button->features & QStyleOptionButton::Flat) && roleOf(widget) != ButtonRole::link) {
            paintTouch(option, *painter);
            paintFocus(option, *painter);
        } else {
            paintButton(option, *painter, roleOf(widget));
        }
        return paintButtonTitle(button, *painter, roleOf(widget));
    }
    case CE_ProgressBar:
        return paintProgress(static_cast<const QStyleOptionProgressBar *>(option), *painter);
    case CE_HeaderSection:
    case CE_HeaderEmptyArea:
        // Header areas are filled first and then share the line along the bottom edge with the
        // empty part of the menu bar.
        painter->fillRect(option->rect, color(Surface::content));
        [[fallthrough]];
    case CE_MenuBarEmptyArea:
        // Moving the top down by the height less one leaves the last pixel row: of 28 rows, row
        // 27.
        return painter->fillRect(option->rect.adjusted(0, option->rect.height() - 1, 0, 0),
                                 color(Surface::separator));
    case CE_HeaderLabel: {
        // The option is const, so a copy carries the changes. Without `State_On`, `QCommonStyle`
        // does not set the title in bold when cells of its column are selected.
        QStyleOptionHeader header = *static_cast<const QStyleOptionHeader *>(option);
        header.palette.setColor(QPalette::ButtonText, color(Tone::secondary));
        header.state &= ~State_On;
        // Naming `QCommonStyle` skips both this override and Fusion's version. The elements it
        // draws in turn still come back to this style through the proxy.
        return QCommonStyle::drawControl(element, &header, painter, widget);
    }
    case CE_MenuBarItem:
        // The highlight stops 3 pixels above the bottom, clear of the separator line that is drawn
        // next; the label comes last.
        if (has(option, State_Selected))
            paintRounded(*painter, option->rect.adjusted(0, 2, 0, -3), 4, color(Tone::primary, 0.1));
        drawControl(CE_MenuBarEmptyArea, option, painter, widget);
        return QCommonStyle::drawControl(element, option, painter, widget);
    case CE_Splitter:
        return painter->fillRect(option->rect, color(Surface::separator));
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                               const QWidget *widget) const
{
    switch (control) {
    case CC_ComboBox: {
        // A combo box has `State_On` while its list is open, and `paintButton` would show that as
        // pressed. Copying just the base part of the option is enough, because only the state and
        // the rectangle are read.
        QStyleOption closed = *option;
        closed.state &= ~State_On;
        paintButton(&closed, *painter, ButtonRole::normal);
        // Starts 20 pixels from the right edge, inside the 24 that `subControlRect` keeps free of
        // text.
        const QRect arrow(option->rect.right() - 20, option->rect.top(), 12, option->rect.height());
        return paintSymbol(*painter, arrow, "chevron.up.chevron.down",
                           titleColor(option, ButtonRole::normal));
    }
    case CC_ScrollBar: {
        // Only the slider is painted, without groove or arrows. An inset of 3 on both sides of the
        // 12 pixel bar leaves a thumb of 6, and a radius of 3 rounds its ends fully.
        const QRect slider = subControlRect(control, option, SC_ScrollBarSlider, widget);
        const double opacity = has(option, State_MouseOver) || has(option, State_Sunken) ? 0.4 : 0.22;
        return paintRounded(*painter, slider.adjusted(3, 3, -3, -3), 3, color(Tone::primary, opacity));
    }
    case CC_Slider:
        return paintSlider(option, *painter, subControlRect(control, option, SC_SliderHandle, widget));
    default:
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

QSize Style::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                              const QWidget *widget) const
{
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    // Controls grow with large fonts: a font height of 20 gives 30 instead of 28. Only this line
    // allows for a missing option; the cases for push buttons and menu items need one.
    const int height = std::max(controlHeight, option ? option->fontMetrics.height() + 10 : 0);
    switch (type) {
    case CT_PushButton: {
        const auto *button = static_cast<const QStyleOptionButton *>(option);
        if (roleOf(widget) == ButtonRole::link)
            return {titleWidth(button) + 2, option->fontMetrics.height() + 4};
        const int width =
            titleWidth(button) + (button->features & QStyleOptionButton::HasMenu ? menuArrowWidth : 0);
        // An icon of 14 without text makes a square of 28. With text, a title of 70 gives 94 and
        // one of 30 gives the minimum of 64.
        return {button->text.isEmpty() ? width + 14 : std::max(width + 24, 64),
                std::max(height, button->iconSize.height() + 12)};
    }
    case CT_ComboBox:
        return {size.width() + 12, height};
    case CT_LineEdit:
    case CT_HeaderSection:
        return {size.width(), height};
    // Separators keep Fusion's size, as the full height would leave a gap between the groups.
    case CT_MenuItem:
        return static_cast<const QStyleOptionMenuItem *>(option)->menuItemType
                       == QStyleOptionMenuItem::Separator
                   ? size
                   : QSize(size.width() + 8, height - 2);
    case CT_ProgressBar:
        return {size.width(), 10};
    default:
        return size;
    }
}

QRect Style::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                            const QWidget *widget) const
{
    // The 24 pixels on the right hold the arrow that `drawComplexControl` paints.
    if (control == CC_ComboBox && part == SC_ComboBoxEditField)
        return option->rect.adjusted(8, 1, -24, -1);
    if (control != CC_ScrollBar)
        return QProxyStyle::subControlRect(control, option, part, widget);

    // Scroll bars have no arrows: lay one out whose arrows lie outside the widget.
    QStyleOptionSlider longer = *static_cast<const QStyleOptionSlider *>(option);
    // A vertical bar 200 high is laid out as if it were 224, with arrows of 12 at both ends. The
    // groove then spans 12 to 212, and shifting it back by 12 makes that 0 to 200. `arrow` has to
    // equal the extent that the base style uses for its arrow buttons.
    const int arrow = pixelMetric(PM_ScrollBarExtent, option, widget);
    const QPoint shift = longer.orientation == Qt::Horizontal ? QPoint(arrow, 0) : QPoint(0, arrow);
    longer.rect.setBottomRight(longer.rect.bottomRight() + 2 * shift);
    return QProxyStyle::subControlRect(control, &longer, part, widget).translated(-shift);
}

QRect Style::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // Keeps the text away from the rounded outline that `paintField` draws.
    return element == SE_LineEditContents && frame && frame->lineWidth > 0 ? rect.adjusted(5, 0, -5, 0)
                                                                           : rect;
}

int Style::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ButtonIconSize:
        return 14;
    // The indicators match the box of `paintIndicator`, and the slider sizes give the knob of 15
    // pixels its room.
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
    case PM_SliderLength:
    case PM_SliderThickness:
        return 16;
    case PM_ScrollBarExtent:
        return 12;
    case PM_MenuVMargin:
    case PM_MenuHMargin:
    case PM_MenuBarHMargin:
        return 4;
    case PM_SplitterWidth:
        return 1;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int Style::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                     QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_EtchDisabledText:
    case SH_UnderlineShortcut:
        return false;
    // A left click on the track moves the handle straight there instead of by one page.
    case SH_Slider_AbsoluteSetButtons:
        return Qt::LeftButton;
    case SH_Table_GridLineColor:
        // The hint can only return an int, so the colour travels as its bits, and the table view
        // turns them back into a colour.
        return static_cast<int>(color(Surface::separator).rgba());
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace brumelo
