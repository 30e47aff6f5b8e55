/*
 * Draws named SVG symbols in one colour, as icons or straight into a painter. Both ways end in
 * `symbolPixmap`, which renders a symbol once per name, size and colour and then takes it from
 * Qt's pixmap cache. Icons hold a tone and look up its colour at each paint.
 */
#include "widgets/look/Icons.h"

#include "base/Text.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// Q_INIT_RESOURCE works only outside a namespace.
static void linkSymbols()
{
    Q_INIT_RESOURCE(symbols);
}

namespace brumelo {

namespace {

QPixmap symbolPixmap(const QString &symbol, int edge, const QColor &tint)
{
    const QString key = formatted("symbol %1 %2 %3", symbol, edge, tint.rgba());
    QPixmap pixmap;
    // Without an area there is nothing to render, and the null pixmap is returned.
    if (edge <= 0 || QPixmapCache::find(key, &pixmap))
        return pixmap;

    linkSymbols();
    QSvgRenderer renderer(":/symbols/" + symbol);
    Q_ASSERT_X(renderer.isValid(), qPrintable(symbol), "is missing from symbols.txt");
    pixmap = QPixmap(edge, edge);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    // The painter must let go of the pixmap before it is passed on.
    painter.end();

    pixmap = tinted(pixmap, tint);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

class SymbolEngine : public QIconEngine
{
public:
    SymbolEngine(QString symbol, Tone tone) : m_symbol(std::move(symbol)), m_tone(tone) {}

    QIconEngine *clone() const override { return new SymbolEngine(m_symbol, m_tone); }
    QString iconName() override { return m_symbol; }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        paintSymbol(*painter, rect, m_symbol, tint(mode));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        return symbolPixmap(m_symbol, std::min(size.width(), size.height()), tint(mode));
    }

private:
    QColor tint(QIcon::Mode mode) const { return color(mode == QIcon::Disabled ? Tone::tertiary : m_tone); }

    QString m_symbol;
    Tone m_tone;
};

} // namespace

QIcon symbolIcon(const QString &symbol, Tone tone)
{
    return symbol.isEmpty() ? QIcon() : QIcon(new SymbolEngine(symbol, tone));
}

void paintSymbol(QPainter &painter, const QRect &rect, const QString &symbol, const QColor &tint)
{
    const int edge = std::min(rect.width(), rect.height());
    // Centres the largest square: 20 by 16 gives an edge of 16, moved 2 to the right. At density
    // 1.5 it is rendered with 24 pixels, so it stays sharp.
    const QRect square(rect.x() + (rect.width() - edge) / 2, rect.y() + (rect.height() - edge) / 2, edge,
                       edge);
    painter.drawPixmap(square,
                       symbolPixmap(symbol, qRound(edge * painter.device()->devicePixelRatioF()), tint));
}

QPixmap tinted(QPixmap pixmap, const QColor &tint)
{
    QPainter painter(&pixmap);
    // Keeps the alpha of what is there and replaces its colour, so soft edges survive.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), tint);
    painter.end();
    return pixmap;
}

} // namespace brumelo
