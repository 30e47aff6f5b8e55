#pragma once

#include "libraryui/LibraryContext.h"

#include <QStackedWidget>

namespace brumelo {

class EmptyState;
class TrackDurations;

/// The track table, or what stands in its place: a scan's error, or that there is no track.
class TrackArea : public QStackedWidget
{
    Q_OBJECT

public:
    TrackArea(const LibraryContext &context, TrackDurations &durations);

private:
    void refresh();

    LibraryModel &m_library;
    QWidget *m_table;
    EmptyState *m_emptyState;
};

} // namespace brumelo
