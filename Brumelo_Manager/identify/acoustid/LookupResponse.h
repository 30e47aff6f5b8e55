#pragma once

#include "identify/acoustid/AcoustIDMatch.h"
#include "platform/web/Http.h"

namespace brumelo {

/// The matches in an answer of the lookup service, best first. Throws an `AcoustIDError` for any
/// answer that is not a success.
std::vector<AcoustIDMatch> readLookupResponse(const HttpResponse &response);

} // namespace brumelo
