/*
 * Fills the side pane with either the card's folders or the archive's collections. Which of them
 * is shown depends on a remembered setting and on the active profile, and showsArchive is the one
 * place that decides it. Changes of the tab or the sorting are first written to the settings, and
 * refresh then rebuilds title, notes and list from them. The clean button has its own refresh, so
 * that a change of scan state does not rebuild the list.
 */
#include "libraryui/browser/LibrarySidebar.h"

#include "libraryui/LibrarySettings.h"
#include "libraryui/LibrarySheets.h"
#include "libraryui/browser/FolderOrder.h"
#include "libraryui/browser/SidebarList.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"
#include "widgets/controls/Pickers.h"

namespace brumelo {

namespace {

using namespace librarySettings;

// Puts the given label into a tinted panel. The caller keeps the label to change its text later,
// and shows or hides the panel returned here.
QWidget *warningNote(const QString &symbol, const QString &title, Label *text)
{
    auto *heading = new SymbolLabel(symbol, title, TextStyle::subheadline, Tone::warning);
    heading->label()->weight(QFont::DemiBold);
    return panel(column({heading, text}, {.spacing = 4, .margins = all(10)}), 8)->tinted(Tone::warning, 0.1);
}

} // namespace

// The notes, the footer and their contents depend on the order of declaration: each label or
// button is declared before the container built from it.
LibrarySidebar::LibrarySidebar(const LibraryContext &context)
    : m_context(context),
      m_title(label({}, TextStyle::title3)),
      m_sort(named(flat(menuButton({}, "arrow.up.arrow.down",
                                   dynamicMenu([this](QMenu *menu) { fillSortMenu(menu); }))),
                   "sort")),
      m_createFolder(symbolButton("plus", "Ordner anlegen",
                                  [this] { m_context.perform(m_context.library.createFolder()); })),
      m_mediaTab(new SegmentedPicker("Medienbereich", {"SD-Karte", "Archiv"})),
      m_storageError(caption()->wrapping(5)),
      m_storageErrorNote(
          warningNote("externaldrive.badge.exclamationmark", "Archiv nicht erreichbar", m_storageError)),
      m_migrationWarning(caption()->selectable()),
      m_migrationWarningNote(warningNote("exclamationmark.triangle.fill", "Archivpfade müssen geprüft werden",
                                         m_migrationWarning)),
      m_emptyArchive(paragraph("Das Archiv ist leer.")->centered()),
      m_list(new SidebarList(context)),
      m_clean(
          button("Karte bereinigen…", "sparkles", [this] { m_context.sheets.prepareCleanCard().detach(); })),
      m_footer(box(column({divider(), row({m_clean}, {.margins = sides(10, 0)})}, {.margins = {0, 0, 0, 8}})))
{
    m_emptyArchive->setContentsMargins(0, 16, 0, 0);
    setLayout(
        column({row({m_title, stretch(), m_sort, m_createFolder}, {.spacing = 2, .margins = {16, 12, 10, 0}}),
                column({m_mediaTab, m_storageErrorNote, m_migrationWarningNote, m_emptyArchive},
                       {.margins = sides(10, 0)}),
                expanding(column({expanding(m_list), m_footer}, {.spacing = 0}))}));

    connect(m_mediaTab, &SegmentedPicker::picked, this, [this](int index) { setMediaTab(index == 1); });
    connect(&context.sheets, &LibrarySheets::isFinishingCleanChanged, this,
            &LibrarySidebar::refreshCleanButton);
    connect(&context.library, &LibraryModel::scanStateChanged, this, &LibrarySidebar::refreshCleanButton);
    follow(
        context.library, this, [this] { refresh(); }, &LibraryState::contentsChanged,
        &LibraryState::rootChanged, &LibraryState::storageProblemsChanged);
    refresh();
    refreshCleanButton();
}

bool LibrarySidebar::showsArchive() const
{
    // Without an active profile the card is shown whatever the setting says. The setting itself is
    // kept, so the archive comes back with a profile.
    return m_context.library.activeProfileID() && mediaTab.get() == "otherMedia";
}

void LibrarySidebar::setMediaTab(bool isArchive)
{
    // Has to come first, because refresh and the choice below read the setting through
    // showsArchive.
    mediaTab.remember(isArchive ? "otherMedia" : "sdCard");
    refresh();
    m_list->scrollToTop();

    LibraryModel &library = m_context.library;
    // The selection belongs to the view that is being left.
    library.setSelectedTrackIDs({});
    const auto &collections = library.unassignedFolders();
    // Asks showsArchive and not isArchive, since without a profile the card stays. An empty
    // archive is shown with no collection selected.
    if (showsArchive())
        library.showArchive(collections.empty() ? std::nullopt : std::optional(collections.front().url));
    else if (library.selectedFolder())
        library.showFolder(library.selectedFolder());
    else if (!library.folders().empty())
        library.showFolder(sortedItems(library.folders(), FolderOrder::stored()).front()->number);
    else if (!library.systemFolders().empty())
        library.showSystemFolder(library.systemFolders().front().name);
    else
        library.showFolder(std::nullopt);
}

void LibrarySidebar::fillSortMenu(QMenu *menu)
{
    // A snapshot from when the menu is filled. It decides the check mark and the direction that
    // the last entry switches to.
    const FolderOrder order = FolderOrder::stored();
    const auto addOption = [&](const QString &title, const QString &option) {
        addEntry(menu, title, order.option == option ? "checkmark" : "", [this, option] {
            folderSortOption.remember(option);
            refresh();
        });
    };

    addHeading(menu, showsArchive() ? "Sammlungen sortieren nach" : "Sortieren nach");
    // Collections have no number. If "number" is still stored, no entry is checked in the archive,
    // and sortedItems orders collections by title.
    if (!showsArchive())
        addOption("Ordnernummer", "number");
    addOption("Name", "name");
    addOption("Größe", "size");
    addOption("Änderungsdatum", "modified");
    menu->addSeparator();
    // Names the direction that a click leads to, not the current one. Option and direction are
    // shared by card and archive.
    addEntry(menu, order.isAscending ? "Absteigend sortieren" : "Aufsteigend sortieren",
             order.isAscending ? "arrow.down" : "arrow.up", [this, order] {
                 folderSortAscending.remember(!order.isAscending);
                 refresh();
             });
}

void LibrarySidebar::refresh()
{
    const LibraryModel &library = m_context.library;
    const bool isArchive = showsArchive();
    m_title->setText(isArchive ? "Archiv" : "Ordner");
    m_sort->setToolTip(isArchive ? "Sammlungen sortieren" : "Ordner sortieren");
    m_sort->setAccessibleName(m_sort->toolTip());
    m_createFolder->setVisible(!isArchive);
    m_footer->setVisible(!isArchive);
    // Without a profile there is no archive to switch to, so the tabs disappear.
    m_mediaTab->setVisible(library.activeProfileID().has_value());
    m_mediaTab->setCurrentIndex(isArchive ? 1 : 0);

    m_storageError->setText(library.unassignedStorageError().value_or(""));
    // Both notes concern the archive and stay hidden on the card, though their texts are set in
    // either case.
    m_storageErrorNote->setVisible(isArchive && library.unassignedStorageError());
    m_migrationWarning->setText(library.archivePathMigrationWarning().value_or(""));
    m_migrationWarningNote->setVisible(isArchive && library.archivePathMigrationWarning());

    std::vector<SidebarRow> rows = isArchive ? archiveRows(library) : cardRows(library);
    // An archive that cannot be reached is not called empty, since the error note already explains
    // the missing rows. This test must come before the rows are moved into the list.
    m_emptyArchive->setVisible(isArchive && rows.empty() && !library.unassignedStorageError());
    m_list->setAccessibleName(m_title->text());
    m_list->setRows(std::move(rows));
}

// Runs on scanStateChanged and isFinishingCleanChanged, the signals for the two states it reads.
void LibrarySidebar::refreshCleanButton()
{
    m_clean->setEnabled(!m_context.library.isLoading() && !m_context.sheets.isFinishingClean());
}

} // namespace brumelo
