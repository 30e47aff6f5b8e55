/*
 * Covers how editor projects are stored and listed, how an open document saves itself, and how
 * chosen tracks lead to a name or to existing projects. A document saves a short while after a
 * change, and also when it is closed, so the tests wait for signals or let time pass before they
 * look at the disk. Reading sources runs in the background and can outlast the document's owner,
 * which is why several tests let go of the document first and await the read afterwards.
 */
#include "base/Uuid.h"
#include "editor/project/ChosenTracks.h"
#include "platform/files/Files.h"
#include "support/base/Expectations.h"
#include "support/base/Waiting.h"
#include "support/editor/Tones.h"
#include "support/platform/Sandbox.h"

#include <QSignalSpy>

namespace brumelo::test {
namespace {

using testing::ElementsAre;

EditorProject sampleProject(const QString &name, int year = 2024)
{
    // 1/3, 0.1 + 0.2 and 0.1F show any digit lost in storing. The "/./" in the path matters for
    // matching tracks further down.
    const EditorSource source{QUuid::createUuid(), "/Hörbuch/./a.mp3", 1.0 / 3, {0.1F, 0, 1.7F}};
    return {QUuid::createUuid(),
            name,
            {source},
            {{QUuid::createUuid(), source.id, 0.1, 0.1 + 0.2, "„Eins“"}},
            QDate(year, 1, 1).startOfDay(Qt::UTC)};
}

EditorProject onlyStoredProject()
{
    // at(0) throws when nothing is stored, so a missing project fails the test instead of reading
    // past the end.
    return loadStoredEditorProjects().at(0).project;
}

MusicTrack track(const Path &url, const QString &title = {}, const QString &album = {})
{
    MusicTrack track;
    track.url = url;
    track.title = title;
    track.album = album;
    return track;
}

TEST(ProjectStore, ReadsBackExactlyAndKeepsTheOldFileWhenASaveFails)
{
    const EditorProject project = sampleProject("Märchen");
    saveEditorProject(project);
    EditorProject broken = project;
    // JSON has no form for NaN, so this save must throw. The earlier file has to survive, with no
    // half-written one beside it.
    broken.regions[0].start = NAN;
    EXPECT_THROW(saveEditorProject(broken), Error);

    EXPECT_THAT(treeOf(editorProjectsDirectory()), ElementsAre(uuidText(project.id) + ".json"));
    const EditorProject stored = onlyStoredProject();
    EXPECT_TRUE(stored.sources == project.sources);
    EXPECT_TRUE(stored.regions == project.regions);
    EXPECT_EQ(stored.updatedAt, project.updatedAt);
}

TEST(ProjectStore, ListsReadableProjectsNewestFirst)
{
    EXPECT_TRUE(loadStoredEditorProjects().empty());
    // The closing brace is left off, so that each file below can add its own ending.
    const QByteArray start =
        R"({"id":"0a1b2c3d-0000-4000-8000-00000000000a","name":"Fremd","sources":[],"regions":[])";
    const Path folder = editorProjectsDirectory();
    // Three files carry the name "Fremd", but the list shows it once. An additional key or a file
    // name that is not the id does not keep a project out.
    makeFile(folder / "anders.json", start + R"(,"updatedAt":1.5,"mehr":true})");
    makeFile(folder / "gross.JSON", start + R"(,"updatedAt":1})");
    makeFile(folder / "ohne Datum.json", start + "}");
    makeFile(folder / "text.json", "kein JSON");
    saveEditorProject(sampleProject("Alt", 2020));
    saveEditorProject(sampleProject("Neu", 2025));

    QStringList names;
    for (const StoredEditorProject &stored : loadStoredEditorProjects())
        names << stored.project.name;
    EXPECT_THAT(names, ElementsAre("Neu", "Alt", "Fremd"));
}

TEST(ProjectDocument, SavesABurstOnceAndAPendingChangeWhenItIsClosed)
{
    auto document = ProjectDocument::create("A");
    const QSignalSpy saved(document.get(), &ProjectDocument::saved);
    // The empty name at the end is not accepted, so "D" is what gets stored.
    for (const char *name : {"B", "C", "D", ""})
        document->setProjectName(name);
    ASSERT_TRUE(waitUntil([&] { return !saved.isEmpty(); }));
    // Gives a second save time to appear; counting right after the first signal would prove
    // nothing.
    settle();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(onlyStoredProject().name, "D");

    document->setProjectName("E");
    // The change to "E" is still waiting to be saved here, and closing the document must write it.
    document.reset();
    EXPECT_EQ(onlyStoredProject().name, "E");
}

TEST(ProjectDocument, ADeletedProjectStaysDeleted)
{
    auto document = ProjectDocument::create("A");
    document->saveProject();
    // Leaves a change unsaved, and the next line starts a read. Both would write the project again
    // after another document has deleted it, unless the first one notices.
    document->setProjectName("B");
    auto reading = document->addSources({makeTones(scratch("a.wav"), {300})}, {});

    const StoredEditorProject stored = loadStoredEditorProjects().at(0);
    ProjectDocument::open(stored)->deleteProject(stored.url);
    await(std::move(reading));
    document.reset();
    EXPECT_TRUE(loadStoredEditorProjects().empty());
}

TEST(ProjectDocument, ReportsAFailedAutosaveOnceUntilASaveSucceeds)
{
    const auto document = ProjectDocument::create("A");
    const QSignalSpy failed(document.get(), &ProjectDocument::failed);
    const auto edit = [&] {
        document->setProjectName(document->projectName() + "x");
        // Long enough for the autosave to have run, so a failure has been reported by the time the
        // count is read.
        await(delay(std::chrono::milliseconds(500)));
        settle();
    };
    for (const int expected : {1, 2}) {
        removeQuietly(editorProjectsDirectory());
        // A plain file now stands where the folder should be, so saving cannot work. Two edits
        // fail but give one report. The successful save at the end of the turn allows a new
        // report, hence 1 and then 2.
        makeFile(editorProjectsDirectory());
        edit();
        edit();
        EXPECT_EQ(failed.count(), expected);
        removeItem(editorProjectsDirectory());
        edit();
        EXPECT_EQ(onlyStoredProject().name, document->projectName());
    }
}

TEST(ProjectDocument, NeverStoresAPlaceholderAndFinishesReadingAfterItIsLeft)
{
    const Path file = makeTones(scratch("a.wav"), {300, 500, 700});
    auto document = ProjectDocument::create("A");
    std::optional<EditorProject> whileReading;
    // Saves at the very moment the region appears, before its file has been read. The slot holds a
    // plain pointer, so it does not become another owner of the document released below.
    QObject::connect(document.get(), &ProjectDocument::regionAdded, [&, reader = document.get()] {
        reader->saveProject();
        whileReading = onlyStoredProject();
    });
    // Both paths lead to the same file, so only one region may result.
    auto reading = document->addSources({file, scratch("x/../a.wav")}, {{file, "Titel"}});
    document.reset();
    await(std::move(reading));

    // value() throws if the signal never came, so the test cannot pass without that early save.
    EXPECT_TRUE(whileReading.value().sources.empty());
    EXPECT_TRUE(whileReading.value().regions.empty());
    const EditorProject stored = onlyStoredProject();
    ASSERT_EQ(stored.regions.size(), 1U);
    EXPECT_EQ(stored.regions[0].end, 3);
    EXPECT_EQ(stored.regions[0].title, "Titel");
}

TEST(ChosenTracks, SuggestAProjectName)
{
    const QString general = "Neues Audio-Projekt";
    // A shared album is taken as it stands, with its blank; different albums give the general
    // name. With a blank album the trimmed title counts, and without a title the file name does.
    // "-3" and "003" contain no letters and are not used as names.
    const std::vector<std::pair<MusicTracks, QString>> cases{
        {{}, general},
        {{track("/1.mp3", "a", "Album "), track("/2.mp3", "b", "Album ")}, "Album "},
        {{track("/1.mp3", "a", "Eins"), track("/2.mp3", "b", "Zwei")}, general},
        {{track("/1.mp3", " Lied ", "  ")}, "Lied"},
        {{track("/1.mp3", "-3")}, general},
        {{track("/003.mp3")}, general},
        {{track("/Mond.mp3")}, "Mond"},
    };
    for (const auto &[tracks, name] : cases)
        EXPECT_EQ(suggestedProjectName(tracks), name);
}

TEST(ChosenTracks, MatchOnlyProjectsThatHaveThemAll)
{
    const std::vector<StoredEditorProject> projects{{{}, sampleProject("A")}};
    // The stored path is "/Hörbuch/./a.mp3", so paths are compared by where they lead and not
    // letter by letter.
    EXPECT_EQ(projectsMatchingSelection(projects, {track("/Hörbuch/a.mp3")}).size(), 1U);
    EXPECT_TRUE(projectsMatchingSelection(projects, {track("/Hörbuch/a.mp3"), track("/b.mp3")}).empty());
    // An empty selection would be contained in every project, yet it must match none.
    EXPECT_TRUE(projectsMatchingSelection(projects, {}).empty());
}

} // namespace
} // namespace brumelo::test
