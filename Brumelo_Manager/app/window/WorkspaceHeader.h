#pragma once

#include "library/LibraryModel.h"
#include "widgets/controls/Label.h"

namespace brumelo {

class ContentButton;
class Spinner;

/// The strip above every section: what the user is working on, and which volumes are mounted.
class WorkspaceHeader : public QWidget
{
    Q_OBJECT

public:
    explicit WorkspaceHeader(const LibraryModel &library);

private:
    void refreshSummary();
    void refreshVolumeStatus();
    void showMountedVolumes();

    const LibraryModel &m_library;

    QWidget *m_summary;
    SymbolView *m_workspaceSymbol;
    Label *m_workspaceTitle;
    Label *m_workspaceDetail;

    ContentButton *m_statusButton;
    Spinner *m_spinner;
    SymbolView *m_statusSymbol;
    Label *m_statusTitle;
    Label *m_statusDetail;
    SymbolView *m_chevron;
};

} // namespace brumelo
