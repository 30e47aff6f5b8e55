#pragma once

#include <QString>

/// Names that differ only in how their letters are encoded look alike. These tell them apart.
namespace brumelo {

/// "U+0308".
QString codePointText(char32_t codePoint);

/// " (ä als U+0061 U+0308)", for the characters that `name` writes otherwise than `other`, which
/// looks the same; nothing where the two are not such a pair.
QString spellingNote(const QString &name, const QString &other);

} // namespace brumelo
