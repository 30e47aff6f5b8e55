#pragma once

#include "base/Error.h"

namespace brumelo {

enum class AcoustIDErrorCase {
    invalidFingerprint,
    invalidResponse,
    http,
    service,
    settingsFile,
    missingClientKey
};

class AcoustIDError : public CasedError<AcoustIDErrorCase>
{
public:
    using Case = AcoustIDErrorCase;
    using enum Case;

    /// `detail` is the file name, status code or reason that the case's text includes.
    explicit AcoustIDError(Case errorCase, const QString &detail = {});
};

} // namespace brumelo
