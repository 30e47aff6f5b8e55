#pragma once

#include <QString>
#include <QUuid>

#include <optional>

namespace brumelo {

/// The form that files and names carry: upper case, without braces.
QString uuidText(const QUuid &uuid);
QString newUuidText();

/// Accepts exactly the 36-character form, in any case.
std::optional<QUuid> parseUuid(const QString &text);

} // namespace brumelo
