#pragma once

#include "widgets/look/Theme.h"

#include <QIcon>

namespace brumelo {

/// The picture for a symbol name of symbols.txt, sharp at any size. An empty name gives no icon.
QIcon symbolIcon(const QString &symbol, Tone tone = Tone::primary);

/// Paints a symbol into the middle of `rect`, as large as fits.
void paintSymbol(QPainter &painter, const QRect &rect, const QString &symbol, const QColor &tint);

/// `pixmap` with all that is visible of it in one colour.
QPixmap tinted(QPixmap pixmap, const QColor &tint);

} // namespace brumelo
