#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brumelo {

/// How the web clients name themselves, with the host that they run on.
QByteArray userAgent();

/// Percent-encoded for a query or a form. "+" stays, and so reaches the service as a separator.
QByteArray queryValue(const QString &text);

/// Percent-encoded as exactly one segment of a path; nothing for a text that cannot be one.
std::optional<QByteArray> pathSegment(const QString &text);

} // namespace brumelo
