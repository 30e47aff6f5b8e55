#pragma once

#include "appmodel/AppModel.h"
#include "widgets/dialogs/Sheet.h"

class QTreeWidget;
class QTreeWidgetItem;

/// The two ways to choose sources.
namespace brumelo {

class Label;

/// Lists the tracks of the numbered folders and of the archive for ticking.
class AudioEditorLibraryPicker : public Sheet
{
    Q_OBJECT

public:
    /// `onChoose` gets the ticked tracks in the order of the list, after the sheet has closed.
    AudioEditorLibraryPicker(AppModel &app, std::function<void(MusicTracks)> onChoose, QWidget *parent);

private:
    void fill();
    QTreeWidgetItem *addSection(const QString &title);
    void addGroup(QTreeWidgetItem *section, const Path &url, const QString &title, const MusicTracks &tracks);
    void addTracks(QTreeWidgetItem *parent, const MusicTracks &tracks);
    void takeTick(const QTreeWidgetItem *item);
    void showCount();

    const LibraryModel &m_library;
    MusicTracks m_tracks;
    TrackIDs m_selectedTrackIDs;
    QSet<QString> m_openGroups;
    QTreeWidget *m_list;
    Label *m_emptyNote;
    Label *m_count;
    QPushButton *m_addButton;
};

/// Empty when the user cancelled.
Task<Paths> chooseAudioFiles(QWidget *parent);

} // namespace brumelo
