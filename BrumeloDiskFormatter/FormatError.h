#pragma once

#include <QString>

namespace brumelo::formatter {

/// Why a request failed. Its text travels back to the application.
struct FormatError
{
    enum Case {
        /// The system's disk tools refused; `detail` is their explanation.
        diskutil,
        invalidTarget,
        targetChanged,
        notRemovable,
        unsupportedCapacity,
        cannotInspectDisk,
        mountFailed,
        cleanupInvalidTarget,
        cleanupNotRemovable,
        directoryNotAllowed,
        directoryStillPresent,
        /// `detail` describes an error of the file system.
        fileSystem,
    };

    Case errorCase;
    QString detail = {};

    QString text() const;
};

} // namespace brumelo::formatter
