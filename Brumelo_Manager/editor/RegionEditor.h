#pragma once

#include "editor/EditorPlayback.h"
#include "editor/project/ProjectDocument.h"

namespace brumelo {

/// The project that the editor shows, with the selection, the cut mode and the preview: all that the
/// user does to regions. An operation on a region that is gone does nothing.
class RegionEditor : public QObject
{
    Q_OBJECT

public:
    RegionEditor();

    /// An unnamed, empty one until a project is opened.
    const std::shared_ptr<ProjectDocument> &document() const { return m_document; }
    void setDocument(std::shared_ptr<ProjectDocument> document);

    const EditorRegions &regions() const { return m_document->regions(); }
    EditorPlayback &playback() { return m_playback; }

    /// Null when there is none. Valid until the next change.
    const EditorRegion *selectedRegion() const { return withID(regions(), m_selectedRegionID); }
    const EditorSource *sourceOf(const EditorRegion &region) const;

    bool cutToolEnabled() const { return m_cutToolEnabled; }
    void setCutToolEnabled(bool isEnabled);

    void selectRegion(QUuid id);
    void setRegionTitle(QUuid id, const QString &title);
    void trimRegionStart(QUuid id, double time);
    void trimRegionEnd(QUuid id, double time);
    void resetRegion(QUuid id);
    void removeSelectedRegion();

    void splitRegion(QUuid id, double time);
    bool canSplitAtPlayhead() const;
    void splitSelectedRegionAtPlayhead();

    void moveRegion(int index, int step);
    bool canJoinWithPrevious(int index) const { return canJoinWithNext(index - 1); }
    bool canJoinWithNext(int index) const;
    void joinWithPrevious(int index) { joinWithNext(index - 1); }
    void joinWithNext(int index);

    void playRegion(QUuid id);
    void seekInRegion(QUuid id, double time);
    void scrubSelectedRegion(double time) { seekInRegion(m_selectedRegionID, time); }
    void togglePreview();

signals:
    /// The document or anything in it, the selection or the cut mode.
    void changed();
    void saved();
    void failed(const QString &message);

private:
    bool hasIndex(int index) const { return index >= 0 && index < std::ssize(regions()); }
    void changeRegion(QUuid id, const std::function<void(EditorRegion &)> &change);
    void selectFirstRegion();

    std::shared_ptr<ProjectDocument> m_document;
    EditorPlayback m_playback;
    QUuid m_selectedRegionID;
    bool m_cutToolEnabled = false;
};

} // namespace brumelo
