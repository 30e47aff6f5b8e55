#pragma once

#include <QString>

namespace brumelo::formatter {

/// Removes ".Spotlight-V100" or ".fseventsd" from the root of a removable volume; that there is none
/// is a success. Follows no link and enters no other mount. Throws `FormatError`.
void removeProtectedSystemDirectory(const QString &volumePath, const QString &expectedUUID,
                                    const QString &directoryName);

} // namespace brumelo::formatter
