#pragma once

#include "libraryui/LibraryContext.h"

#include <QWidget>

class QVBoxLayout;

namespace brumelo {

class EmptyState;

/// Opens a folder as a card, without a profile.
void openCard(const LibraryContext &context, const Path &root);

/// The mounted volumes, shown while no library is open.
class DriveList : public QWidget
{
    Q_OBJECT

public:
    explicit DriveList(const LibraryContext &context);

private:
    void refresh();

    LibraryContext m_context;
    std::vector<BrumeloMountedVolume> m_volumes;

    QWidget *m_spinner;
    QWidget *m_refresh;
    QVBoxLayout *m_rows;
    QWidget *m_list;
    EmptyState *m_emptyState;
};

} // namespace brumelo
