/*
 * Lays out the editing screen and connects its tools to the RegionEditor and its document. The
 * tools change the editor or the document, and refresh() then reads the state back into the
 * widgets when the editor signals a change. The playhead has a lighter path of its own, which
 * updates only the split button.
 */
#include "editor/views/ProjectView.h"

#include "editor/project/ChosenTracks.h"
#include "editor/views/FlowLayout.h"
#include "editor/views/RegionList.h"
#include "editor/views/SourcePickers.h"
#include "widgets/Form.h"
#include "widgets/controls/EmptyState.h"
#include "widgets/controls/Progress.h"
#include "widgets/look/Style.h"

namespace brumelo {

// header() and toolbar() run while the layout is put together and set the widget pointers. The
// focus proxy, the connections and the first refresh() need them and so come after.
ProjectView::ProjectView(AppModel &app, RegionEditor &editor, EditorExport &exporter, QWidget *exportPanel,
                         const Exits &exits)
    : m_app(app),
      m_editor(editor),
      m_loadingRow(new ProgressRow),
      m_regionList(new RegionList(editor)),
      m_emptyState(new EmptyState("Keine Audiodateien", "waveform",
                                  "Füge eine oder mehrere Audiodateien hinzu, um den Schnitt zu beginnen."))
{
    m_loadingRow->setContentsMargins(16, 10, 16, 0);
    setLayout(column(
        {
            header(exits),
            divider(),
            column({toolbar(exporter)}, {.margins = sides(16, 8)}),
            divider(),
            m_loadingRow,
            expanding(m_regionList),
            expanding(m_emptyState),
            divider(),
            exportPanel,
        },
        {.spacing = 0}));

    // The name is what a project opens with, also for a screen reader; the view itself has no name.
    setFocusProxy(m_name);
    connect(&editor, &RegionEditor::changed, this, &ProjectView::refresh);
    // The position changes constantly during playback, and of all the tools only splitting depends
    // on it.
    connect(&editor.playback(), &EditorPlayback::positionChanged, this, &ProjectView::enableSplitting);
    refresh();
}

QLayout *ProjectView::header(const Exits &exits)
{
    m_name = named(textField("Projektname", {}, "Projektname"), "projectName");
    m_name->setFont(textFont(TextStyle::title3));
    m_name->setMaximumWidth(520);
    // textEdited comes only from the user's typing, not from setText(), so refresh() can write the
    // name without sending it back to the document.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &name) { m_editor.document()->setProjectName(name); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { m_editor.document()->scheduleAutosave(); });

    return row(
        {
            expanding(column({m_name, caption("Schnitte teilen das Audio in geordnete Abschnitte.")},
                             {.spacing = 4}),
                      100),
            stretch(),
            aligned(button("Projekte", "square.grid.2x2", exits.showProjectBrowser), Qt::AlignTop),
            aligned(button("Bibliothek", "chevron.left", exits.close), Qt::AlignTop),
        },
        {.margins = {16, 12, 16, 8}});
}

QLayout *ProjectView::toolbar(EditorExport &exporter)
{
    // The handler reads the button's state at the click, so the button itself carries the wish to
    // switch on or off.
    m_cutSwitch = button("Schneiden aktiv", "scissors",
                         [this] { m_editor.setCutToolEnabled(m_cutSwitch->isChecked()); });
    m_cutSwitch->setCheckable(true);
    // As wide as its longer title, so that switching it moves no other tool into the next line.
    setRole(m_cutSwitch, ButtonRole::prominentDestructive);
    // Measured while the button has its longer title and its prominent role; refresh() may change
    // both afterwards.
    m_cutSwitch->setMinimumWidth(m_cutSwitch->sizeHint().width());
    m_splitButton =
        button("Abschnitt teilen", "scissors", [this] { m_editor.splitSelectedRegionAtPlayhead(); });
    m_removeButton =
        destructive(button("Abschnitt entfernen", "trash", [this] { m_editor.removeSelectedRegion(); }));
    // The handler keeps a reference to the exporter, which must therefore outlive this view. The
    // box takes its state from the exporter once, here, and refresh() does not touch it.
    QCheckBox *keepOriginals =
        toggle("Originale behalten", [&exporter](bool keep) { exporter.setKeepOriginals(keep); });
    keepOriginals->setChecked(exporter.keepOriginals());

    // FlowLayout puts its last widget at the right edge, so the position of keepOriginals in this
    // list matters.
    return new FlowLayout({
        button("Aus Musikbibliothek…", "music.note.list", [this] { addLibraryTracks(); }),
        button("Externe Dateien…", "plus", [this] { addFiles().detach(); }),
        m_cutSwitch,
        m_splitButton,
        m_removeButton,
        keepOriginals,
    });
}

void ProjectView::addLibraryTracks()
{
    // The document is looked up when the tracks are chosen, not when the picker opens.
    const auto libraryTracksChosen = [this](const MusicTracks &tracks) {
        m_editor.document()->addSources(urlsOf(tracks), titleMap(tracks)).detach();
    };
    (new AudioEditorLibraryPicker(m_app, libraryTracksChosen, this))->present();
}

// Files from disk come without library titles, hence the empty map.
Task<> ProjectView::addFiles()
{
    const Paths files = co_await chooseAudioFiles(this);
    m_editor.document()->addSources(files, {}).detach();
}

void ProjectView::refresh()
{
    const ProjectDocument &document = *m_editor.document();
    // Writes the name only if it differs, as setText() would move the cursor to the end while the
    // user is typing in the middle.
    if (m_name->text() != document.projectName())
        m_name->setText(document.projectName());

    const bool isCutting = m_editor.cutToolEnabled();
    m_cutSwitch->setChecked(isCutting);
    m_cutSwitch->setText(isCutting ? "Schneiden aktiv" : "Schneiden");
    m_cutSwitch->setToolTip(isCutting ? "Schneidemodus aktiv: In die Wellenform klicken, um dort zu teilen"
                                      : "Schneidemodus einschalten");
    setRole(m_cutSwitch, isCutting ? ButtonRole::prominentDestructive : ButtonRole::normal);
    enableSplitting();
    m_removeButton->setEnabled(m_editor.selectedRegion());

    m_loadingRow->setText(document.progress());
    m_loadingRow->setVisible(document.isLoading());
    // The region list and the empty state share one place, and exactly one of them is visible.
    m_regionList->setVisible(!document.regions().empty());
    m_emptyState->setVisible(document.regions().empty());
}

// Called by refresh() and on each move of the playhead, so it does nothing but this one check.
void ProjectView::enableSplitting()
{
    m_splitButton->setEnabled(m_editor.canSplitAtPlayhead());
}

} // namespace brumelo
