#pragma once

#include "library/model/LibraryState.h"
#include "libraryui/RowsModel.h"

namespace brumelo {

struct SidebarRow
{
    enum Kind { heading, folder, systemFolder, singleTitles, collection };

    Kind kind;
    QString title;
    /// The second line of a folder or collection.
    QString detail = {};
    /// Nothing when there are no tracks.
    std::optional<Path> coverURL = {};

    /// What names a folder, a system folder and a collection.
    int number = 0;
    QString name = {};
    Path url = {};

    bool hasCover() const { return kind == folder || kind == collection; }
    bool isShownBy(const LibraryState &library) const;
    void show(LibraryState &library) const;
};

/// The two tabs of the sidebar, in the stored order.
std::vector<SidebarRow> cardRows(const LibraryState &library);
std::vector<SidebarRow> archiveRows(const LibraryState &library);

class SidebarModel : public RowsModel<SidebarRow>
{
public:
    using RowsModel::RowsModel;

    int columnCount(const QModelIndex & = {}) const override { return 1; }
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};

} // namespace brumelo
