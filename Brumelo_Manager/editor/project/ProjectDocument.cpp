/*
 * Holds the live state of a project and gets it to disk. Edits go through commitChange, which
 * takes a snapshot and restarts a timer; when the timer fires, the snapshot is written in the
 * background. Direct saves and deletion run at once, and the numbers they share with the autosaves
 * let the writer drop whatever comes too late. Added files appear first as placeholders, which
 * snapshots leave out until their waveform has been read. A registry of weak pointers leads from a
 * project's id to its open document.
 */
#include "editor/project/ProjectDocument.h"

#include "base/Assign.h"
#include "base/Text.h"
#include "editor/project/Waveform.h"
#include "platform/files/Files.h"

#include <QCoreApplication>
#include <QMetaMethod>

#include <mutex>

namespace brumelo {

namespace {

constexpr std::chrono::milliseconds autosaveDelay(350);
constexpr double placeholderDuration = 1;

// Weak pointers, so the registry keeps no document alive; the destructor takes the entry out.
std::map<QUuid, std::weak_ptr<ProjectDocument>> &documents()
{
    static std::map<QUuid, std::weak_ptr<ProjectDocument>> byProjectID;
    return byProjectID;
}

void removeSource(EditorProject &project, const QUuid &id)
{
    std::erase_if(project.sources, [&](const EditorSource &source) { return source.id == id; });
    // Regions go with their source, as they would otherwise point to an id that no longer exists.
    std::erase_if(project.regions, [&](const EditorRegion &region) { return region.sourceID == id; });
}

} // namespace

/// Keeps an autosave that is slow to start from undoing a later save or a deletion.
class ProjectDocument::Writer
{
public:
    void change(quint64 number, const std::function<void()> &action)
    {
        const std::scoped_lock lock(m_mutex);
        // If autosave 5 starts only after save 6 is through, it is dropped here and the newer file
        // stays.
        if (number < m_latest)
            return;
        action();
        // Not reached when the action throws, so a failed save does not shut out an older one
        // still on its way.
        m_latest = number;
    }

private:
    std::mutex m_mutex;
    quint64 m_latest = 0;
};

ProjectDocument::ProjectDocument(EditorProject project)
    : m_project(std::move(project)), m_writer(std::make_shared<Writer>())
{
    m_autosaveTimer.setSingleShot(true);
    m_autosaveTimer.setInterval(autosaveDelay);
    connect(&m_autosaveTimer, &QTimer::timeout, this, [this] { autosave().detach(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ProjectDocument::finishAutosave);
}

ProjectDocument::~ProjectDocument()
{
    // From here on no listener is called on a half-destroyed document, and a failure in the last
    // save goes to reportUnhandledError.
    disconnect();
    finishAutosave();
    documents().erase(m_project.id);
}

std::shared_ptr<ProjectDocument> ProjectDocument::registered(EditorProject project)
{
    std::shared_ptr<ProjectDocument> document(new ProjectDocument(std::move(project)));
    documents()[document->projectID()] = document;
    return document;
}

std::shared_ptr<ProjectDocument> ProjectDocument::create(const QString &name)
{
    return registered({.id = QUuid::createUuid(), .name = name});
}

std::shared_ptr<ProjectDocument> ProjectDocument::open(const StoredEditorProject &stored)
{
    if (const auto found = documents().find(stored.project.id); found != documents().end()) {
        const auto document = found->second.lock();
        // A deleted document that is still held somewhere may save again once it is reopened; with
        // the flag set, autosaves would stay off.
        document->m_isDeleted = false;
        return document;
    }
    // The file may have been saved again since it was listed.
    const auto present = loadEditorProject(stored.url);
    return registered(present && present->id == stored.project.id ? *present : stored.project);
}

void ProjectDocument::setProjectName(const QString &name)
{
    if (assign(m_project.name, name))
        commitChange();
}

void ProjectDocument::setSources(EditorSources sources)
{
    if (assign(m_project.sources, std::move(sources)))
        commitChange();
}

void ProjectDocument::setRegions(EditorRegions regions)
{
    if (assign(m_project.regions, std::move(regions)))
        commitChange();
}

Task<> ProjectDocument::addSources(Paths files, TitleMap titles)
{
    if (files.empty())
        co_return;
    // Declared first and so destroyed last: the document outlives the queue turn and the exit step
    // below.
    const auto self = shared_from_this();
    // A count and not a flag, as several runs can wait in the queue and loading ends with the last
    // of them.
    ++m_loadingRuns;
    const auto idle = onExit(this, [this] {
        --m_loadingRuns;
        emit loadingChanged();
    });
    emit loadingChanged();

    // The check for known files has to come after this wait. Only then does a second run see what
    // the first has added, and a file in both is added once.
    const SerialQueue::Turn turn = co_await m_loadingQueue.enter();
    for (const Path &file : files) {
        const Path identity = standardized(file);
        const auto isThisFile = [&](const EditorSource &source) {
            return standardized(source.path) == identity;
        };
        if (m_isDeleted || std::ranges::any_of(sources(), isThisFile))
            continue;
        co_await addSource(file, titles.contains(identity) ? titles.at(identity) : fileStem(file));
    }
}

Task<> ProjectDocument::addSource(Path file, QString title)
{
    m_progress = formatted("Wellenform wird gelesen: %1", fileName(file));
    emit loadingChanged();

    const QUuid sourceID = QUuid::createUuid();
    const QUuid regionID = QUuid::createUuid();
    // Marked before it joins the project, so that a snapshot taken during the reading leaves it
    // out.
    m_placeholders.insert(sourceID);
    m_project.sources.push_back({sourceID, file, placeholderDuration, {}});
    m_project.regions.push_back({regionID, sourceID, 0, placeholderDuration, title});
    emit changed();
    emit regionAdded(regionID);

    try {
        const EditorSource source = co_await inBackground([=] { return readWaveform(file, sourceID); });
        // Looked up again by id, as the lists may have been replaced or the entry removed during
        // the wait.
        if (EditorSource *placeholder = withID(m_project.sources, sourceID))
            *placeholder = source;
        // Only the end is set, from the placeholder's 1 to the real length; a title or start
        // edited meanwhile is kept.
        if (EditorRegion *region = withID(m_project.regions, regionID))
            region->end = source.duration;
    } catch (const std::exception &error) {
        removeSource(m_project, sourceID);
        emit sourceRefused();
        report(formatted("%1: %2", fileName(file), messageOf(error)));
    }
    // Has to come before commitChange, whose snapshot would otherwise still leave the new source
    // out.
    m_placeholders.remove(sourceID);
    commitChange();
}

void ProjectDocument::scheduleAutosave()
{
    if (m_isDeleted || m_project.name.isEmpty())
        return;
    m_unsaved = snapshot();
    // Starting again resets the delay, so a burst of edits is written once, 350 ms after the last.
    m_autosaveTimer.start();
}

void ProjectDocument::saveProject()
{
    write(snapshot());
}

void ProjectDocument::write(const EditorProject &project)
{
    // If this throws, the lines below are skipped and a pending autosave remains due.
    m_writer->change(++m_saveCount, [&] { saveEditorProject(project); });
    m_autosaveTimer.stop();
    m_lastSaveFailed = false;
}

void ProjectDocument::rename(const QString &name)
{
    const QString formerName = std::exchange(m_project.name, name);
    // The name has to be in place before saving, as the snapshot is taken from the project; a
    // throw puts the former one back.
    auto undo = qScopeGuard([&] { m_project.name = formerName; });
    saveProject();
    undo.dismiss();
    emit changed();
}

void ProjectDocument::deleteProject(const Path &url)
{
    // Deletion takes a number as well, so an autosave begun earlier cannot bring the file back.
    m_writer->change(++m_saveCount, [&] { removeItem(url); });
    m_autosaveTimer.stop();
    m_isDeleted = true;
}

EditorProject ProjectDocument::snapshot() const
{
    EditorProject project = m_project;
    project.updatedAt = QDateTime::currentDateTimeUtc();
    for (const QUuid &id : m_placeholders)
        removeSource(project, id);
    return project;
}

Task<> ProjectDocument::autosave()
{
    const auto self = shared_from_this();
    try {
        // The number is taken here and not in the background, so it reflects the order of the
        // requests. The task works on copies and does not touch the document.
        co_await inBackground([writer = m_writer, number = ++m_saveCount, project = m_unsaved] {
            writer->change(number, [&] { saveEditorProject(project); });
        });
        m_lastSaveFailed = false;
        emit saved();
    } catch (const std::exception &error) {
        // Only the first of several failures in a row is reported; a successful save resets this.
        if (!std::exchange(m_lastSaveFailed, true))
            report(messageOf(error));
    }
}

void ProjectDocument::finishAutosave()
{
    // A failed save counts as due although its timer has run out, which gives it one more try at
    // the end.
    const bool isDue = m_autosaveTimer.isActive() || m_lastSaveFailed;
    if (!isDue || m_isDeleted)
        return;
    try {
        write(m_unsaved);
    } catch (const Error &error) {
        if (!std::exchange(m_lastSaveFailed, true))
            report(error.message());
    }
}

void ProjectDocument::commitChange()
{
    scheduleAutosave();
    emit changed();
}

void ProjectDocument::report(const QString &message)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&ProjectDocument::failed)))
        emit failed(message);
    else
        reportUnhandledError(message);
}

} // namespace brumelo
