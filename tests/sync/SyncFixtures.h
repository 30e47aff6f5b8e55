#pragma once

#include "library/LibraryError.h"
#include "platform/files/Files.h"
#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/platform/Sandbox.h"
#include "sync/card/SyncPreview.h"

namespace brumelo::test {

inline QString textOf(LibraryError::Case errorCase, const QString &detail = {})
{
    return LibraryError(errorCase, detail).message();
}

template <typename T>
QString failureOf(Task<T> task)
{
    return errorOf([&] { await(std::move(task)); });
}

/// "~" for an update, "+" for an addition, "-" for a removal, then the path; folders end in "/".
inline QStringList summaryOf(const LibrarySyncChanges &changes)
{
    QStringList lines;
    for (const LibrarySyncChange &change : changes)
        lines << "~+-"[static_cast<int>(change.operation)] + change.path + (change.isDirectory ? "/" : "");
    return lines;
}

} // namespace brumelo::test
