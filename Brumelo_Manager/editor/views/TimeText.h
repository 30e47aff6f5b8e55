#pragma once

#include <QString>

#include <optional>

namespace brumelo {

/// Whole minutes and seconds: "62:05".
QString shortTimeText(double seconds);

/// To the millisecond, with hours where there are any: "01:02:05.250".
QString editorTimeText(double seconds);

/// Seconds as the time fields show them: "3,95".
QString timeFieldText(double seconds);

/// A finite number with the locale's decimal mark or a point; nothing for any other text.
std::optional<double> parseTimeField(const QString &text);

} // namespace brumelo
