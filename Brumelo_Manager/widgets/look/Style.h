/*
 * Declares the widget style and the role that sets push buttons apart. The role lives on the
 * widget, not in the style, so one `Style` object serves the whole application and asks for the
 * role whenever it paints or measures a button.
 */
#pragma once

#include <QProxyStyle>

namespace brumelo {

/// How a push button stands out. The functions of Buttons.h set it.
enum class ButtonRole { normal, prominent, destructive, prominentDestructive, link };

// A null button, or one that never got a role, counts as `normal`.
ButtonRole roleOf(const QWidget *button);
// `button` must not be null. Schedules a repaint, so the new colours show without further calls.
void setRole(QWidget *button, ButtonRole role);

/// Flat, rounded controls in the colours of Theme.h, on top of Fusion.
class Style : public QProxyStyle
{
public:
    // A minimum: `sizeFromContents` goes beyond it for large fonts.
    static constexpr int controlHeight = 28;
    static constexpr int cornerRadius = 6;

    Style();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contents,
                           const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};

} // namespace brumelo
