/*
 * Holds the colours and type sizes and puts them into effect for the whole application.
 * `applyLook` stores the chosen appearance first, and each later call of `color` picks its shade
 * by it, both for the palette and when `Style` paints. The tables are indexed by the enumerations
 * of the header, so a new enumerator needs its entry at the same position.
 */
#include "widgets/look/Theme.h"

#include "widgets/look/Style.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLibraryInfo>
#include <QPainter>
#include <QToolTip>
#include <QTranslator>

namespace brumelo {

namespace {

// The palettes are built from this once, so changing it alone would recolour what `Style` paints
// but not what Qt takes from the palette.
Appearance currentAppearance = Appearance::light;

struct Shades
{
    QRgb light;
    QRgb dark;

    // The table values carry no alpha. `QColor` ignores that part when built from a `QRgb`, so the
    // result is opaque.
    QColor current() const { return currentAppearance == Appearance::light ? light : dark; }
};

// In the order of the enumerations.
constexpr Shades tones[] = {{0x1d2027, 0xeceef2}, {0x626875, 0xa3a9b5}, {0x9096a1, 0x737986},
                            {0x2563d9, 0x6ea2ff}, {0x1a7f46, 0x52c785}, {0xb45f06, 0xf0a54a},
                            {0xcc2f35, 0xff7a7a}};
constexpr Shades surfaces[] = {{0xf6f7f9, 0x212328}, {0xeceef2, 0x1a1c20}, {0xffffff, 0x292c32},
                               {0xffffff, 0x383c44}, {0xe1e3e8, 0x373a42}, {0xcdd1d9, 0x4b505a},
                               {0xdbe7fd, 0x2e4266}};
// In points, one for each `TextStyle` in its order.
constexpr double pointSizes[] = {18, 16, 13.5, 11.5, 9.75, 9.75, 9.25, 9, 8.5, 8};

QPalette makePalette()
{
    // This constructor derives the remaining roles from the two colours; the lines below replace
    // those that matter here.
    QPalette palette(color(Surface::control), color(Surface::window));
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, color(Tone::primary));
        // Has to follow the line above, which sets the role for all groups, the disabled one
        // included.
        palette.setColor(QPalette::Disabled, role, color(Tone::tertiary));
    }
    palette.setColor(QPalette::Base, color(Surface::content));
    palette.setColor(QPalette::AlternateBase, Shades{0xf8f9fb, 0x2d3037}.current());
    palette.setColor(QPalette::ToolTipBase, color(Surface::control));
    palette.setColor(QPalette::PlaceholderText, color(Tone::tertiary));
    palette.setColor(QPalette::Link, color(Tone::accent));
    palette.setColor(QPalette::LinkVisited, color(Tone::accent));
    palette.setColor(QPalette::Mid, color(Surface::border));
    // A soft selection keeps every tone legible on it.
    palette.setColor(QPalette::Highlight, color(Surface::selection));
    palette.setColor(QPalette::HighlightedText, color(Tone::primary));
    return palette;
}

void speakGerman()
{
    // Numbers and dates turn German even if the translation below can't be loaded; then just Qt's
    // own texts stay untranslated.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto *translator = new QTranslator(qApp);
    if (translator->load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

/// Shift+F10 opens the focused control's context menu, as the Menu key does; many keyboards have no
/// Menu key.
class ContextMenuShortcut : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        QWidget *focused = QApplication::focusWidget();
        // As a filter on the application, this sees the same key press for the window and again
        // for each parent it is passed to. Acting on the focused widget alone opens one menu.
        if (event->type() != QEvent::KeyPress || !focused || watched != focused)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Compares for equality, so Ctrl+Shift+F10 passes through.
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
            return false;
        // In a text field this is the text cursor; by default, a widget answers with a line
        // through its middle.
        const QPoint position = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menuRequest(QContextMenuEvent::Keyboard, position, focused->mapToGlobal(position));
        QApplication::sendEvent(focused, &menuRequest);
        // The key press ends here, even if the widget has no context menu.
        return true;
    }
};

} // namespace

Appearance desktopAppearance()
{
    // Judges by the window colour of the current palette, which `applyLook` replaces with its own.
    return QApplication::palette().window().color().lightness() < 128 ? Appearance::dark : Appearance::light;
}

void applyLook(Appearance appearance)
{
    // Comes first, because the style and palettes below get their colours through it.
    currentAppearance = appearance;
    speakGerman();
    QApplication::setStyle(new Style);
    QApplication::setPalette(makePalette());
    QToolTip::setPalette(makePalette());
    QApplication::setFont(textFont(TextStyle::body));
    // One static filter for all calls: installing the same object again does not make it run
    // twice.
    static auto *const contextMenuShortcut = new ContextMenuShortcut;
    qApp->installEventFilter(contextMenuShortcut);
}

QColor color(Tone tone, double opacity)
{
    QColor result = tones[static_cast<int>(tone)].current();
    result.setAlphaF(static_cast<float>(opacity));
    return result;
}

QColor color(Surface surface)
{
    return surfaces[static_cast<int>(surface)].current();
}

QFont textFont(TextStyle style)
{
    // Relies on the order of the enumeration: whatever stands before `headline` is a title.
    const auto weight = style < TextStyle::headline    ? QFont::Bold
                        : style == TextStyle::headline ? QFont::DemiBold
                                                       : QFont::Normal;
    return textFont(style, weight);
}

QFont textFont(TextStyle style, QFont::Weight weight)
{
    QFont font("Inter");
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setPointSizeF(pointSizes[static_cast<int>(style)]);
    font.setWeight(weight);
    return font;
}

// Keeps the size and weight of the style and swaps only the family.
QFont monospacedFont(TextStyle style)
{
    QFont font = textFont(style);
    font.setFamily("monospace");
    font.setStyleHint(QFont::Monospace);
    return font;
}

void paintRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &fill,
                  const QColor &outline)
{
    // A pen is centred on its path, so half of it would lie outside `rect`. With the inset, an
    // edge at 0 is drawn along 0.5 and covers exactly 0 to 1. A transparent fill with a valid
    // outline draws the line alone.
    const double inset = outline.isValid() ? 0.5 : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline.isValid() ? QPen(outline) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

} // namespace brumelo
