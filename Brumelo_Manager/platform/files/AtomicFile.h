#pragma once

#include "platform/files/File.h"
#include "platform/files/TemporaryItem.h"

namespace brumelo {

/// Writes a file under a hidden name beside its target. Only `commit` touches the target, so a reader
/// or a power cut sees either the old file or the new one.
class AtomicFile
{
public:
    /// A target that exists passes its permissions on, unless `access` is `ownerOnly`.
    explicit AtomicFile(Path target, Access access = Access::shared,
                        const QString &siblingPrefix = ".brumelo-write-");

    File &content() { return m_content; }

    /// Flushes the content, renames it over the target and flushes the file and the folder.
    void commit();

private:
    Path m_target;
    TemporaryItem m_sibling;
    File m_content;
};

} // namespace brumelo
