#pragma once

#include "widgets/look/Theme.h"

#include <QLabel>

namespace brumelo {

/// Plain text, never markup, in the host's wording. The options chain:
///
///     label(name, TextStyle::headline)->elided(Qt::ElideMiddle)->selectable()
class Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(const QString &text = {}, TextStyle style = TextStyle::body, Tone tone = Tone::primary);

    /// The whole text, also while it is shown shortened.
    QString text() const { return m_text; }
    void setText(const QString &text);

    /// Sets the text, and hides the label while that is empty.
    void setTextOrHide(const QString &text);
    void setTone(Tone tone);

    /// One line that shortens to the room it gets; the tooltip then has the whole text.
    Label *elided(Qt::TextElideMode mode = Qt::ElideRight);
    Label *wrapping(int mostLines = 0);
    Label *selectable();
    Label *centered();
    Label *weight(QFont::Weight weight);
    /// Paths are monospaced; a sentence shown in their place is not.
    Label *monospaced(bool isMonospaced = true);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent *event) override;

private:
    /// Whether some of the text is not shown: elided, or below the last line that is.
    bool isCut() const;
    void showText();

    QString m_text;
    TextStyle m_style;
    Qt::TextElideMode m_elideMode = Qt::ElideNone;
    int m_mostLines = 0;
};

/// A tooltip that shows a name or tag as it is, even when it looks like markup.
QString plainToolTip(const QString &text);

/// One line.
Label *label(const QString &text = {}, TextStyle style = TextStyle::body, Tone tone = Tone::primary);

/// The title of a sheet.
Label *title(const QString &text);
Label *headline(const QString &text);

/// Wrapping text; `caption` is the small grey explanation under a control.
Label *paragraph(const QString &text = {}, TextStyle style = TextStyle::body, Tone tone = Tone::secondary);
Label *caption(const QString &text = {}, Tone tone = Tone::secondary);

/// A file-system path: monospaced, selectable, at most three lines.
Label *pathLabel(const QString &path = {}, TextStyle style = TextStyle::caption, Tone tone = Tone::secondary);

/// A symbol on its own.
class SymbolView : public QWidget
{
    Q_OBJECT

public:
    explicit SymbolView(const QString &symbol, Tone tone = Tone::primary, int size = 16);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol, Tone tone);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    Tone m_tone;
};

/// A symbol beside the first line of a wrapping text, both in one tone: a note, warning or result.
class SymbolLabel : public QWidget
{
    Q_OBJECT

public:
    SymbolLabel(const QString &symbol, const QString &text, TextStyle style = TextStyle::body,
                Tone tone = Tone::primary);

    Label *label() const { return m_label; }
    void setText(const QString &text) { m_label->setText(text); }
    void setSymbol(const QString &symbol, Tone tone);

private:
    Label *m_label;
    SymbolView *m_symbol;
};

} // namespace brumelo
