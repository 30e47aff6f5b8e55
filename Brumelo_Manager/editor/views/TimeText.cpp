/*
 * Turns seconds into the texts shown in the editor, and typed text back into seconds.
 */
#include "editor/views/TimeText.h"

#include "base/Text.h"

#include <QLocale>

#include <cmath>

namespace brumelo {

QString shortTimeText(double seconds)
{
    return clockText(seconds, 2);
}

QString editorTimeText(double seconds)
{
    // Rounding once, before splitting, carries over correctly: 59.9996 becomes 60000 ms and
    // "01:00.000", not "00:60.000".
    const qint64 milliseconds = std::llround(displayableLength(seconds) * 1000);
    const qint64 hours = milliseconds / 3'600'000;
    const QString text =
        formatted("%1:%2.%3", zeroPadded(milliseconds / 60'000 % 60, 2),
                  zeroPadded(milliseconds / 1000 % 60, 2), zeroPadded(milliseconds % 1000, 3));
    return hours > 0 ? formatted("%1:%2", zeroPadded(hours, 2), text) : text;
}

QString timeFieldText(double seconds)
{
    return decimalText(seconds, 2).replace('.', QLocale().decimalPoint());
}

// Under a German locale "3,95" and "3.95" both reach parseDecimal as "3.95".
std::optional<double> parseTimeField(const QString &text)
{
    return parseDecimal(text.trimmed().replace(QLocale().decimalPoint(), "."));
}

} // namespace brumelo
