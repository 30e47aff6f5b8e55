#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brumelo {

inline constexpr char userAgent[] = "BrumeloManager/1.0 (macOS music library manager)";

/// Percent-encoded for a query or a form. "+" stays, and so reaches the service as a separator.
QByteArray queryValue(const QString &text);

/// Percent-encoded as exactly one segment of a path; nothing for a text that cannot be one.
std::optional<QByteArray> pathSegment(const QString &text);

} // namespace brumelo
