#pragma once

#include <QColor>
#include <QFont>

class QPainter;
class QRectF;

namespace brumelo {

enum class Appearance { light, dark };

/// What the desktop asks for. Call it before `applyLook`.
Appearance desktopAppearance();

/// Gives the application its style, palette, font, German standard texts and Shift+F10 for context
/// menus, before any widget exists.
void applyLook(Appearance appearance);

/// The colours of text and symbols.
enum class Tone { primary, secondary, tertiary, accent, success, warning, danger };

/// The colours of areas and lines.
enum class Surface { window, sidebar, content, control, separator, border, selection };

QColor color(Tone tone, double opacity = 1);
QColor color(Surface surface);

/// The type scale. The titles are bold and `headline` is semibold.
enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    body,
    callout,
    subheadline,
    caption,
    caption2
};

QFont textFont(TextStyle style);
QFont textFont(TextStyle style, QFont::Weight weight);
QFont monospacedFont(TextStyle style);

/// An antialiased rounded rectangle, with a one-pixel outline inside `rect` when one is given.
void paintRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &fill,
                  const QColor &outline = {});

} // namespace brumelo
