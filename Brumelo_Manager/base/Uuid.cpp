/*
 * Writes UUIDs in one upper-case form and accepts a text only if it matches that form when written
 * again.
 */
#include "base/Uuid.h"

namespace brumelo {

QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString newUuidText()
{
    return uuidText(QUuid::createUuid());
}

std::optional<QUuid> parseUuid(const QString &text)
{
    // For unreadable text this gives a null UUID, and it also takes braces. Comparing the text
    // written back rejects both.
    const QUuid uuid = QUuid::fromString(text);
    return uuidText(uuid) == text.toUpper() ? std::optional(uuid) : std::nullopt;
}

} // namespace brumelo
