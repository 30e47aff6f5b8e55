/*
 * Turns the user's actions on regions into edits of the open ProjectDocument, and drives the
 * preview to match. An edit copies the region list, changes the copy and hands it back whole
 * through setRegions; the document's own signals then reach the views through this object. The
 * selection is kept as an id, so it survives reordering and is looked up again on each use.
 */
#include "editor/RegionEditor.h"

#include "base/Assign.h"
#include "editor/project/Regions.h"

namespace brumelo {

// Starting with an empty document means that m_document can be used without a null check, so
// setDocument must not be given null either.
RegionEditor::RegionEditor() : m_document(ProjectDocument::create({})) {}

void RegionEditor::setDocument(std::shared_ptr<ProjectDocument> document)
{
    // Others may still share the old document and keep it alive. Left connected, it would go on
    // changing the selection here.
    m_document->disconnect(this);
    m_document = std::move(document);
    const ProjectDocument *sender = m_document.get();
    connect(sender, &ProjectDocument::changed, this, &RegionEditor::changed);
    connect(sender, &ProjectDocument::loadingChanged, this, &RegionEditor::changed);
    connect(sender, &ProjectDocument::saved, this, &RegionEditor::saved);
    connect(sender, &ProjectDocument::failed, this, &RegionEditor::failed);
    connect(sender, &ProjectDocument::regionAdded, this, &RegionEditor::selectRegion);
    connect(sender, &ProjectDocument::sourceRefused, this, &RegionEditor::selectFirstRegion);
    selectFirstRegion();
    // selectRegion stays silent when the id is unchanged, as between two empty projects, so the
    // new document is announced in any case.
    emit changed();
}

const EditorSource *RegionEditor::sourceOf(const EditorRegion &region) const
{
    return withID(m_document->sources(), region.sourceID);
}

void RegionEditor::setCutToolEnabled(bool isEnabled)
{
    if (assign(m_cutToolEnabled, isEnabled))
        emit changed();
}

void RegionEditor::selectRegion(QUuid id)
{
    if (assign(m_selectedRegionID, id))
        emit changed();
}

void RegionEditor::selectFirstRegion()
{
    selectRegion(regions().empty() ? QUuid() : regions().front().id);
}

void RegionEditor::changeRegion(QUuid id, const std::function<void(EditorRegion &)> &change)
{
    EditorRegions edited = regions();
    if (EditorRegion *region = withID(edited, id))
        change(*region);
    // An unknown id hands back the list as it was.
    m_document->setRegions(edited);
}

void RegionEditor::setRegionTitle(QUuid id, const QString &title)
{
    changeRegion(id, [&](EditorRegion &region) { region.title = title; });
}

void RegionEditor::trimRegionStart(QUuid id, double time)
{
    changeRegion(id, [&](EditorRegion &region) { region = withStart(region, time); });
}

void RegionEditor::trimRegionEnd(QUuid id, double time)
{
    changeRegion(id, [&](EditorRegion &region) { region = withEnd(region, sourceOf(region), time); });
}

void RegionEditor::resetRegion(QUuid id)
{
    changeRegion(id, [this](EditorRegion &region) {
        // Without its source the full length is unknown, and the region stays as it is. With a
        // source of 200 seconds, a region from 30 to 60 becomes 0 to 200.
        if (const EditorSource *source = sourceOf(region)) {
            region.start = 0;
            region.end = source->duration;
        }
    });
}

void RegionEditor::removeSelectedRegion()
{
    EditorRegions edited = regions();
    if (std::erase_if(edited,
                      [this](const EditorRegion &region) { return region.id == m_selectedRegionID; })) {
        m_document->setRegions(edited);
        // The removed id no longer matches a region, so the selection moves to the first one left,
        // or to a null id.
        selectFirstRegion();
    }
}

void RegionEditor::splitRegion(QUuid id, double time)
{
    EditorRegions edited = regions();
    const auto region = std::ranges::find(edited, id, &EditorRegion::id);
    if (region == edited.end())
        return;
    // No parts means that the region cannot be cut at this time; it is then only selected.
    const auto parts = splitAt(*region, time);
    if (!parts)
        return selectRegion(id);
    *region = parts->first;
    // The first part is written before this, because inserting may invalidate the iterator.
    edited.insert(region + 1, parts->second);
    m_document->setRegions(edited);
    // The second part can be found only after setRegions has stored it. This selects it and moves
    // the playhead to the cut, and a running preview plays on from there.
    seekInRegion(parts->second.id, time);
}

bool RegionEditor::canSplitAtPlayhead() const
{
    const EditorRegion *region = selectedRegion();
    // Both borders are excluded, as a cut there would leave an empty part: for a region from 10 to
    // 20, 15 is accepted but 10 and 20 are not.
    return region && m_playback.position() > region->start && m_playback.position() < region->end;
}

void RegionEditor::splitSelectedRegionAtPlayhead()
{
    splitRegion(m_selectedRegionID, m_playback.position());
}

void RegionEditor::moveRegion(int index, int step)
{
    // Both places are checked, so moving index 0 by -1 does nothing. The two regions trade places,
    // so a step beyond 1 would not shift those in between.
    if (!hasIndex(index) || !hasIndex(index + step))
        return;
    EditorRegions edited = regions();
    std::swap(edited[index], edited[index + step]);
    m_document->setRegions(edited);
}

bool RegionEditor::canJoinWithNext(int index) const
{
    // canJoinWithPrevious passes index - 1, so -1 arrives here for the first region and is
    // refused.
    return hasIndex(index) && hasIndex(index + 1) && areContiguous(regions()[index], regions()[index + 1]);
}

void RegionEditor::joinWithNext(int index)
{
    if (!canJoinWithNext(index))
        return;
    EditorRegions edited = regions();
    // The joined region takes the first one's place before the second is erased; its id is then
    // the one to select.
    edited[index] = joined(edited[index], edited[index + 1]);
    edited.erase(edited.begin() + index + 1);
    m_document->setRegions(edited);
    selectRegion(edited[index].id);
}

void RegionEditor::playRegion(QUuid id)
{
    const EditorRegion *region = withID(regions(), id);
    if (!region)
        return;
    selectRegion(id);
    if (const EditorSource *source = sourceOf(*region))
        m_playback.play(source->path, region->start, region->end);
}

void RegionEditor::seekInRegion(QUuid id, double time)
{
    const EditorRegion *region = withID(regions(), id);
    if (!region)
        return;
    selectRegion(id);
    if (const EditorSource *source = sourceOf(*region))
        m_playback.cue(source->path, std::min(std::max(region->start, time), region->end), region->end);
}

void RegionEditor::togglePreview()
{
    if (m_playback.isPlaying())
        return m_playback.togglePlayPause();
    const EditorRegion *region = selectedRegion();
    if (const EditorSource *source = region ? sourceOf(*region) : nullptr) {
        const double position = m_playback.position();
        // The end is excluded, so a preview that stopped there starts over. For a region from 10
        // to 20, position 15 plays on from 15, while 20 goes back to 10.
        const bool isInside = position >= region->start && position < region->end;
        m_playback.play(source->path, isInside ? position : region->start, region->end);
    }
}

} // namespace brumelo
