/*
 * Lists the stored projects and starts new ones, from nothing, from library tracks or from audio
 * files. Every way to a new project leads through promptNewProject() to startNewProject(), which
 * hands the document out with opened(). Saving, renaming and deleting run through changeStore(),
 * which rebuilds the list or reports the error with failed(). The rows are not kept up to date one
 * by one: reloadStoredProjects() clears them and builds them again from the store.
 */
#include "editor/views/ProjectBrowser.h"

#include "base/Text.h"
#include "editor/project/ChosenTracks.h"
#include "editor/views/ProjectNamePrompt.h"
#include "editor/views/SourcePickers.h"
#include "widgets/Form.h"
#include "widgets/controls/EmptyState.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

namespace {

// The stored time is turned into local time before it is formatted, and the month's name follows
// the user's locale.
QString infoLine(const EditorProject &project)
{
    return formatted("%1 Quelldatei(en) · %2 Abschnitte · zuletzt geändert %3", project.sources.size(),
                     project.regions.size(),
                     QLocale().toString(project.updatedAt.toLocalTime(), "d. MMM yyyy, HH:mm"));
}

} // namespace

// The list starts empty. It is filled when the browser is shown, not here.
ProjectBrowser::ProjectBrowser(AppModel &app, MusicTracks initialTracks, Action onClose)
    : m_app(app),
      m_initialTracks(std::move(initialTracks)),
      m_storedRows(column({})),
      m_count(named(label({}, TextStyle::body, Tone::secondary), "projectCount"))
{
    QWidget *header =
        screenHeader("Audioeditor", "Neues Projekt starten oder ein gespeichertes Projekt fortsetzen.");
    header->layout()->setContentsMargins({});
    // Tests the member, as the parameter has been moved from. With tracks at hand the selection
    // panel takes the place of the start buttons.
    auto *content = column(
        {
            row({expanding(header),
                 aligned(button("Zur Musikbibliothek", "chevron.left", std::move(onClose)), Qt::AlignTop)}),
            m_initialTracks.empty() ? LayoutItem(startButtons()) : selectionPanel(),
            expanding(column(
                {row({headline("Gespeicherte Projekte"), stretch(), m_count}), expanding(m_storedRows)},
                {.spacing = 10})),
        },
        // The title stands where the library's stood, so that it does not jump on opening the editor.
        {.spacing = 20, .margins = {20, 12, 20, 24}});
    setLayout(column({scrolling(content)}));
}

QWidget *ProjectBrowser::selectionPanel()
{
    QStringList titles;
    for (const MusicTrack &track : m_initialTracks)
        titles.append(displayTitle(track));
    // Created only here, so without a selection the pointer stays null, and reloadStoredProjects()
    // takes that as the sign to leave out the matches.
    m_matchingRows = column({});
    return panel(column(
                     {
                         headline("Ausgewählte Tracks"),
                         paragraph(titles.join(" · "))->wrapping(2),
                         m_matchingRows,
                         prominent(
                             button("Neues Projekt mit Auswahl…", "plus",
                                    [this] { promptNewProject(urlsOf(m_initialTracks), m_initialTracks); })),
                     },
                     {.spacing = 10, .margins = all(16)}))
        ->tinted(Tone::accent);
}

QLayout *ProjectBrowser::startButtons()
{
    // Two steps: the picker gives the tracks, then the name prompt opens with their paths and with
    // the tracks themselves, which supply the titles and the suggested name.
    const auto pickTracks = [this] {
        const auto chosen = [this](const MusicTracks &tracks) { promptNewProject(urlsOf(tracks), tracks); };
        (new AudioEditorLibraryPicker(m_app, chosen, this))->present();
    };
    return row({
        prominent(button("Neues Projekt…", "plus", [this] { promptNewProject({}, {}); })),
        button("Tracks aus der Musikbibliothek…", "music.note.list", pickTracks),
        button("Audiodateien hinzufügen…", "doc.badge.plus",
               [this] { promptNewProjectFromFiles().detach(); }),
        stretch(),
    });
}

// Builds the card for one project. The buttons and the context menu share the same three actions,
// so both ways do the same.
QWidget *ProjectBrowser::projectRow(const StoredEditorProject &stored, const QString &symbol, Tone tone)
{
    // The actions capture by value and so hold their own copy of the project. The caller's list is
    // gone once the reload ends, long before a click.
    const Action openProject = [=, this] { emit opened(ProjectDocument::open(stored)); };
    const Action rename = [=, this] { promptRenameProject(stored); };
    const Action remove = [=, this] { requestDeleteProject(stored).detach(); };

    auto *texts = column({label(stored.project.name, TextStyle::headline)->elided(),
                          label(infoLine(stored.project), TextStyle::caption, Tone::secondary)->elided()},
                         {.spacing = 2});
    QPushButton *open = prominent(button("Öffnen", "arrow.right", openProject));
    QPushButton *renameButton = symbolButton("pencil", "Projekt umbenennen", rename);
    QPushButton *removeButton = destructive(symbolButton("trash", "Projekt löschen", remove));
    // The buttons have the same names in every row; the description tells a screen reader which
    // project they belong to.
    for (QPushButton *control : {open, renameButton, removeButton})
        control->setAccessibleDescription(stored.project.name);
    auto *buttons = row({open, renameButton, removeButton}, {.spacing = 6});
    Panel *card = panel(row({new SymbolView(symbol, tone, 22), expanding(texts), buttons},
                            {.spacing = 12, .margins = sides(14, 10)}));

    // The card is the menu's parent, so the menu goes when a reload removes the card.
    auto *menu = new QMenu(card);
    addEntry(menu, "Projekt öffnen", "arrow.right", openProject);
    addEntry(menu, "Projekt umbenennen…", "pencil", rename);
    addDeleteEntry(menu, "Projekt löschen…", remove);
    card->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position within the card, but popup() needs it on the screen.
    connect(card, &QWidget::customContextMenuRequested, menu,
            [card, menu](QPoint position) { menu->popup(card->mapToGlobal(position)); });
    return named(card, "projectRow", stored.project.name);
}

// Reloads on each showing, so that changes made to a project in the meantime appear in the list.
void ProjectBrowser::showEvent(QShowEvent *)
{
    reloadStoredProjects();
}

// Reads the store once and uses the result for the count, the full list and the matches, so that
// the three agree.
void ProjectBrowser::reloadStoredProjects()
{
    const std::vector<StoredEditorProject> storedProjects = loadStoredEditorProjects();
    m_count->setText(QString::number(storedProjects.size()));

    clear(m_storedRows);
    for (const StoredEditorProject &stored : storedProjects)
        append(m_storedRows, projectRow(stored, "waveform", Tone::secondary));
    if (storedProjects.empty()) {
        append(m_storedRows,
               expanding(new EmptyState(
                   "Noch keine Projekte", "waveform",
                   "Erstelle ein Projekt, um Audiodateien zu trimmen oder in Abschnitte zu teilen.")));
    } else {
        // Takes up the spare height, so that a few rows stay at the top instead of spreading out.
        append(m_storedRows, stretch());
    }

    if (!m_matchingRows)
        return;
    clear(m_matchingRows);
    // A project found here appears twice on the screen, in the selection panel and among the
    // stored projects.
    const auto matching = projectsMatchingSelection(storedProjects, m_initialTracks);
    if (!matching.empty())
        append(m_matchingRows, caption("Diese Auswahl ist bereits in einem Projekt enthalten:"));
    for (const StoredEditorProject &stored : matching)
        append(m_matchingRows, projectRow(stored, "arrow.uturn.backward.circle", Tone::accent));
}

// If no file is chosen, no name is asked for. Files bring no tracks, so the project starts without
// titles from the library.
Task<> ProjectBrowser::promptNewProjectFromFiles()
{
    const Paths files = co_await chooseAudioFiles(this);
    if (!files.empty())
        promptNewProject(files, {});
}

void ProjectBrowser::promptNewProject(const Paths &files, const MusicTracks &tracks)
{
    // Copies the files and tracks, since the name is committed only after this method's arguments
    // may be gone.
    const auto create = [=, this](const QString &name) { startNewProject(name, files, titleMap(tracks)); };
    (new ProjectNamePrompt("Neues Projekt", suggestedProjectName(tracks), create, this))->present();
}

// Hands the document out first, then saves it and at last adds the sources. If the save throws an
// Error, changeStore() reports it and returns, so the sources are still added to the open
// document.
void ProjectBrowser::startNewProject(const QString &name, const Paths &files, const TitleMap &titles)
{
    const auto document = ProjectDocument::create(name);
    emit opened(document);
    changeStore([&] { document->saveProject(); });
    document->addSources(files, titles).detach();
}

// The document is opened only once the new name is committed; cancelling the prompt leaves the
// store untouched.
void ProjectBrowser::promptRenameProject(const StoredEditorProject &stored)
{
    const auto rename = [=, this](const QString &name) {
        changeStore([&] { ProjectDocument::open(stored)->rename(name); });
    };
    (new ProjectNamePrompt("Projekt umbenennen", stored.project.name, rename, this))->present();
}

// Takes the project by value, because the coroutine waits for the answer and a reference to the
// row's copy might not last that long.
Task<> ProjectBrowser::requestDeleteProject(StoredEditorProject stored)
{
    const bool isConfirmed = co_await confirm(
        this, "Projekt löschen?",
        "Es wird nur die gespeicherte Editor-Konfiguration gelöscht. Quelldateien und Audiodateien bleiben erhalten.",
        {.title = "Projekt löschen", .isDestructive = true});
    if (isConfirmed)
        changeStore([&] { ProjectDocument::open(stored)->deleteProject(stored.url); });
}

// The change has to finish before it returns, as the reload follows at once and only errors thrown
// here are caught. An Error from the reload is reported in the same way; after a failed change the
// list stays as it was.
void ProjectBrowser::changeStore(const Action &change)
{
    try {
        change();
        reloadStoredProjects();
    } catch (const Error &error) {
        emit failed(error.message());
    }
}

} // namespace brumelo
