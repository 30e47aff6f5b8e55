#pragma once

#include "sync/card/SyncPreview.h"

#include <QListView>

#include <span>

class QStandardItemModel;

namespace brumelo {

/// One row for each change: its kind, on which side it lies, its path and its size.
class SyncChangeList : public QListView
{
    Q_OBJECT

public:
    SyncChangeList();

    void setChanges(std::span<const LibrarySyncChange> changes);

private:
    QStandardItemModel *m_model;
};

} // namespace brumelo
