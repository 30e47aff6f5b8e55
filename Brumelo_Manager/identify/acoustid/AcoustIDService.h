#pragma once

#include "base/Path.h"
#include "base/Task.h"
#include "identify/acoustid/AcoustIDMatch.h"

#include <QUrl>

namespace brumelo {

class AcoustIDService
{
public:
    explicit AcoustIDService(QUrl base = QUrl("https://api.acoustid.org")) : m_base(std::move(base)) {}

    /// The recordings that AcoustID knows for the file's fingerprint, best first. Throws an
    /// `AcoustIDError`, a `MediaToolError` or an `HttpError`.
    Task<std::vector<AcoustIDMatch>> lookup(Path fileURL, QString clientKey) const;

private:
    QUrl m_base;
};

} // namespace brumelo
