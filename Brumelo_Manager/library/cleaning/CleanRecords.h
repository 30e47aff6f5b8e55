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
    /// The files among them and below them that may hold music, which nobody should lose unasked, with
    /// their paths from the root ("Hörspiele/001.mp3"), in the same order.
    QStringList mayHoldMusic;

    bool operator==(const CleanPreview &) const = default;
};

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
