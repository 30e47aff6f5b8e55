#pragma once

#include "library/LibraryModel.h"

#include <QFrame>

class QVBoxLayout;

namespace brumelo {

/// Lists the volumes that may be cards. A click outside closes and deletes it.
class MountedVolumesPopover : public QFrame
{
    Q_OBJECT

public:
    MountedVolumesPopover(const LibraryModel &library, QWidget *parent);

private:
    void refresh();

    const LibraryModel &m_library;
    QVBoxLayout *m_rows;
};

} // namespace brumelo
