/*
 * Shows plain text that can shorten or wrap to the room it gets, and symbols alone or beside such
 * text. `Label` keeps the whole text in `m_text`, while the `QLabel` beneath it holds what is
 * shown. `showText` derives the one from the other, and runs again when the text, the width or the
 * font changes. Size hints are computed from the whole text and the tooltip shows it, so
 * shortening loses nothing.
 */
#include "widgets/controls/Label.h"

#include "base/Assign.h"
#include "widgets/Layout.h"
#include "widgets/look/Icons.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

namespace brumelo {

namespace {

QString onOneLine(QString text)
{
    return text.replace('\n', ' ');
}

} // namespace

Label::Label(const QString &text, TextStyle style, Tone tone) : m_style(style)
{
    setTextFormat(Qt::PlainText);
    setFont(textFont(style));
    setTone(tone);
    setText(text);
}

void Label::setText(const QString &text)
{
    if (assign(m_text, text)) {
        showText();
        // Two long texts can shorten to the same shown text, and `QLabel` would then notice no
        // change, though the size hint has one.
        updateGeometry();
    }
}

// A label hidden before it has a parent counts as hidden on purpose and would stay so when its
// parent is shown. Clearing that mark lets it appear together with the parent.
void Label::setTextOrHide(const QString &text)
{
    setText(text);
    // Showing a widget that has no parent yet would open it as a window.
    if (text.isEmpty() || parentWidget())
        setVisible(!text.isEmpty());
    else
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
}

void Label::setTone(Tone tone)
{
    QPalette toned = palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        toned.setColor(role, color(tone));
        // Has to follow the line above, which sets the colour for all states, the disabled one
        // included.
        toned.setColor(QPalette::Disabled, role, color(Tone::tertiary));
    }
    setPalette(toned);
}

Label *Label::elided(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    setWordWrap(false);
    showText();
    return this;
}

Label *Label::wrapping(int mostLines)
{
    m_mostLines = mostLines;
    m_elideMode = Qt::ElideNone;
    setWordWrap(true);
    // When lines are cut off, the text has to start at the top, or a vertically centred one would
    // lose its first lines too. The horizontal alignment is kept.
    if (mostLines > 0)
        setAlignment((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    return this;
}

Label *Label::selectable()
{
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    return this;
}

Label *Label::centered()
{
    setAlignment(Qt::AlignCenter);
    return this;
}

// Like `monospaced`, this builds the font anew from `m_style`, so the later of the two calls
// decides.
Label *Label::weight(QFont::Weight weight)
{
    setFont(textFont(m_style, weight));
    return this;
}

Label *Label::monospaced(bool isMonospaced)
{
    setFont(isMonospaced ? monospacedFont(m_style) : textFont(m_style));
    return this;
}

QSize Label::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    if (m_elideMode != Qt::ElideNone) {
        // Measures the whole text, not the shown one: a label once shortened would otherwise never
        // ask for its room back. The difference of the two widths is what margins and frame take
        // up.
        size.setWidth(fontMetrics().horizontalAdvance(onOneLine(m_text)) + 2 + width()
                      - contentsRect().width());
    } else if (wordWrap()) {
        // QLabel asks for a squarish block, which makes a short text in a row wrap needlessly.
        const int lineWidth = std::min(fontMetrics().size(0, m_text).width() + 2, 560);
        // A text 300 wide asks for 302 and stays on one line; one 900 wide asks for 560 and the
        // height it needs when wrapped there.
        size = {lineWidth, heightForWidth(lineWidth)};
    }
    return size;
}

QSize Label::minimumSizeHint() const
{
    const QSize size = QLabel::minimumSizeHint();
    const bool givesWay = m_elideMode != Qt::ElideNone || wordWrap();
    // Text that can shorten or wrap may be squeezed to 24 pixels, or to its own width if that is
    // less, so that it does not hold its window open.
    return givesWay ? QSize(std::min(sizeHint().width(), 24), size.height()) : size;
}

int Label::heightForWidth(int width) const
{
    const int height = QLabel::heightForWidth(width);
    // With three lines at most and a line spacing of 16, the limit is 3 * 17 = 51: a text 80 high
    // is cut to 51, one 32 high stays as it is.
    return m_mostLines > 0 ? std::min(height, m_mostLines * (fontMetrics().lineSpacing() + 1)) : height;
}

bool Label::event(QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
        showText();
    // A tooltip that was set on purpose goes first. Otherwise the whole text is shown, and only
    // where some of it is missing.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isCut()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), plainToolTip(m_text), this);
        return true;
    }
    return QLabel::event(event);
}

bool Label::isCut() const
{
    // The height comes from `QLabel`, since the one of this class is already limited and would
    // hide the cut.
    return QLabel::text() != m_text || (m_mostLines > 0 && QLabel::heightForWidth(width()) > height());
}

void Label::showText()
{
    const bool isElided = m_elideMode != Qt::ElideNone;
    QLabel::setText(
        isElided ? fontMetrics().elidedText(onOneLine(m_text), m_elideMode, contentsRect().width()) : m_text);
}

QString plainToolTip(const QString &text)
{
    // A name such as "<b>Mix</b>" is escaped, so that the tags are seen instead of bold text.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

Label *label(const QString &text, TextStyle style, Tone tone)
{
    return new Label(text, style, tone);
}

Label *title(const QString &text)
{
    return paragraph(text, TextStyle::title2, Tone::primary);
}

Label *headline(const QString &text)
{
    return label(text, TextStyle::headline);
}

Label *paragraph(const QString &text, TextStyle style, Tone tone)
{
    return label(text, style, tone)->wrapping();
}

Label *caption(const QString &text, Tone tone)
{
    return paragraph(text, TextStyle::caption, tone);
}

Label *pathLabel(const QString &path, TextStyle style, Tone tone)
{
    return label(path, style, tone)->monospaced()->selectable()->wrapping(3);
}

SymbolView::SymbolView(const QString &symbol, Tone tone, int size) : m_symbol(symbol), m_tone(tone)
{
    setFixedSize(size, size);
}

void SymbolView::setSymbol(const QString &symbol, Tone tone)
{
    m_symbol = symbol;
    m_tone = tone;
    update();
}

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Without a symbol nothing is painted, but the fixed size still keeps its place.
    if (!m_symbol.isEmpty())
        paintSymbol(painter, rect(), m_symbol, color(isEnabled() ? m_tone : Tone::tertiary));
}

// `m_label` is declared before `m_symbol` and so made first, as the symbol takes its size from the
// label's font. At a font height of 18 the symbol is 16 wide and 18 high, as high as one line.
SymbolLabel::SymbolLabel(const QString &symbol, const QString &text, TextStyle style, Tone tone)
    : m_label(paragraph(text, style, tone)),
      m_symbol(new SymbolView(symbol, tone, m_label->fontMetrics().height() - 2))
{
    m_symbol->setFixedHeight(m_label->fontMetrics().height());
    m_label->setAlignment(Qt::AlignTop);
    setLayout(row({aligned(m_symbol, Qt::AlignTop), expanding(m_label)}, {.spacing = 7}));
    // Concerns the pair as a whole: in a widget taller than the text, both stand in the vertical
    // middle, while the symbol stays at the first line.
    layout()->setAlignment(Qt::AlignVCenter);
}

void SymbolLabel::setSymbol(const QString &symbol, Tone tone)
{
    m_symbol->setSymbol(symbol, tone);
    m_label->setTone(tone);
}

} // namespace brumelo
