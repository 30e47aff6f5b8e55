#pragma once

#include "base/Path.h"

#include <QByteArray>

#include <stop_token>

namespace brumelo {

/// The 32 bytes of the file's SHA-256, read in chunks.
QByteArray fileDigest(const Path &url, const std::stop_token &stop = {});

} // namespace brumelo
