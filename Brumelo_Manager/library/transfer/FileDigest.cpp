/*
 * Streams the file through SHA-256, from its start to the size it reports once open; `stop` can
 * end the reading.
 */
#include "library/transfer/FileDigest.h"

#include "base/Sha256.h"
#include "platform/files/File.h"

namespace brumelo {

QByteArray fileDigest(const Path &url, const std::stop_token &stop)
{
    const File file = File::openForReading(url);
    Sha256 hash;
    file.readChunks(0, file.size(), [&](QByteArrayView chunk) { hash.add(chunk); }, stop);
    return hash.finish();
}

} // namespace brumelo
