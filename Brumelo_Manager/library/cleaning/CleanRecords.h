#pragma once

#include "base/Path.h"

#include <QStringList>
#include <QUuid>

#include <optional>

namespace brumelo {

/// What cleaning would remove.
struct CleanPreview
{
    /// Names at the root, and names inside numbered folders.
    QStringList rootItems;
    QStringList malformedFiles;
    /// The entries of both lists, in that order.
    Paths removeURLs;

    bool operator==(const CleanPreview &) const = default;
};

/// Those of its entries that may hold music, which nobody should lose unasked: files that fsck.fat made
/// of lost clusters ("FSCK0000.REC") and MP3 files, as "01/Lied.mp3" where they lie in a folder.
QStringList entriesThatMayHoldMusic(const CleanPreview &preview);

struct CleanItemStatus
{
    enum Kind { permissionDenied, failed, deleted, deletedWithAdministrator, stillPresent };

    Kind kind;
    /// For `permissionDenied` and `failed`.
    QString reason = {};

    bool isDeleted() const { return kind == deleted || kind == deletedWithAdministrator; }

    bool operator==(const CleanItemStatus &) const = default;
};

struct CleanItemResult
{
    Path url;
    CleanItemStatus status;

    bool operator==(const CleanItemResult &) const = default;
};

struct CleanCardResult
{
    QUuid id = QUuid::createUuid();
    std::vector<CleanItemResult> items;
    /// Failures that concern no single entry.
    QStringList operationErrors;
    /// Which of ".Spotlight-V100" and ".fseventsd" are among the items.
    QStringList systemFoldersMayReappear;
    /// These two are filled in by whoever ejects the card afterwards.
    bool wasEjected = false;
    std::optional<QString> ejectError;

    bool isComplete() const;
    int deletedCount() const;
};

} // namespace brumelo
