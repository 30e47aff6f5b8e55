/*
 * Builds the widgets of the bar once and then updates them in place. Changes of the library lead
 * to `refresh`, which sets texts, visibility and enabled states and ends in `arrange`; a resize
 * goes straight to `arrange`. That step compares widths to put the toolbar beside the title, below
 * it, or into the actions menu. The menu works through the real buttons, so their state is kept in
 * one place.
 */
#include "libraryui/LibraryTopBar.h"

#include "base/Text.h"
#include "libraryui/DriveList.h"
#include "libraryui/LibrarySheets.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

namespace {

constexpr int widestTitle = 360;
// Serves as the maximum width of the button and again in the sum in `arrange`. The spacing and the
// side margin below are likewise used both for the layout and for the sum, so each pair has to
// stay equal.
constexpr int widestProfileButton = 220;
constexpr int buttonSpacing = 8;
constexpr int sideMargin = 20;

QString subtitleOf(const LibraryState &library)
{
    // The profile is asked first, so its name stands in place of the root path. The hint appears
    // only when there is neither a profile nor a root.
    if (const auto profile = library.activeProfile())
        return "Lokales Profil · " + profile->name;
    return library.rootURL() ? toText(*library.rootURL())
                             : "Wähle eine SD-Karte oder erstelle ein lokales Profil";
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here. The title
// block uses both labels, and the button box uses the three buttons, so those must stay declared
// before them.
LibraryTopBar::LibraryTopBar(const LibraryContext &context)
    : m_context(context),
      m_subtitle(caption()),
      m_size(label({}, TextStyle::caption, Tone::secondary)),
      m_titleBlock(box(column({label("Musikbibliothek", TextStyle::largeTitle),
                               row({m_subtitle, m_size, stretch()}, {.spacing = 2})},
                              {.spacing = 1}))),
      m_profiles(named(menuButton({}, "externaldrive.badge.person.crop",
                                  dynamicMenu([this](QMenu *menu) { fillProfileMenu(menu); })),
                       "profiles")),
      m_sync(button("Mit SD-Karte synchronisieren…", "arrow.triangle.2.circlepath",
                    [this] { m_context.sheets.syncActiveProfile(); })),
      m_editor(button("Audioeditor", "scissors",
                      [this] { m_context.sheets.openAudioEditor(selectedTracks(m_context.library)); })),
      m_openCard(button("SD-Karte direkt öffnen…", "externaldrive", [this] { chooseCardVolume().detach(); })),
      m_buttons(box(row({m_sync, m_editor, m_openCard}, {.spacing = buttonSpacing}))),
      m_actions(
          menuButton("Aktionen", "ellipsis", dynamicMenu([this](QMenu *menu) { fillActionsMenu(menu); })))
{
    m_titleBlock->setMaximumWidth(widestTitle);
    m_profiles->setMaximumWidth(widestProfileButton);
    m_openCard->setToolTip("Eine eingelegte SD-Karte direkt bearbeiten");
    m_layout = row({m_titleBlock, stretch(),
                    row({m_profiles, m_buttons, m_actions, stretch()}, {.spacing = buttonSpacing})},
                   {.spacing = 10, .margins = sides(sideMargin, 12)});
    setLayout(m_layout);

    // These signals cover what `refresh` reads. It is called once by hand below, and only after
    // `m_layout` is set, because it ends in `arrange`, which uses the layout.
    follow(
        context.library, this, [this] { refresh(); }, &LibraryState::rootChanged,
        &LibraryState::profilesChanged, &LibraryState::scanStateChanged, &LibraryState::isSyncingChanged);
    refresh();
}

void LibraryTopBar::resizeEvent(QResizeEvent *)
{
    arrange();
}

void LibraryTopBar::fillProfileMenu(QMenu *menu)
{
    LibraryModel &library = m_context.library;
    LibrarySheets &sheets = m_context.sheets;
    AppModel &app = m_context.app;
    if (!library.profiles().empty()) {
        addHeading(menu, "Lokale Profile");
        for (const LibraryProfile &profile : library.profiles()) {
            // The entry holds its own copy of the profile, so it does not depend on the library's
            // list staying unchanged while the menu is open.
            addEntry(menu, profile.name, profile.id == library.activeProfileID() ? "checkmark" : "",
                     [&app, profile] { openProfile(app, profile); });
        }
        menu->addSeparator();
    }
    addEntry(menu, "Einrichtung erneut anzeigen…", "sparkles", [&app] {
        app.setSection(AppModel::Section::library);
        app.setOnboardingPresented(true);
    });
    addEntry(menu, "Lokales Profil erstellen…", "plus", [&sheets] { sheets.createProfile(); });
    addEntry(menu, "Profile verwalten…", "slider.horizontal.3", [&sheets] { sheets.manageProfiles(); });
    // Renaming works on the profile captured here, while deleting looks up the active profile
    // again when it is chosen.
    if (const auto profile = library.activeProfile()) {
        addEntry(menu, "Profil umbenennen…", "pencil",
                 [&sheets, profile] { sheets.renameProfile(*profile); });
        addDeleteEntry(menu, "Profil löschen…", [&sheets] { sheets.deleteActiveProfile().detach(); });
    }
}

void LibraryTopBar::fillActionsMenu(QMenu *menu)
{
    for (QPushButton *button : {m_sync, m_editor, m_openCard}) {
        // The box is hidden whenever this menu is on offer, so `isVisible` would be false for all
        // three buttons. `isVisibleTo` tells whether a button would show if the box did, which
        // leaves out the synchronising button when no profile is active.
        if (button->isVisibleTo(m_buttons))
            menu->addAction(button->icon(), button->text(), button, &QPushButton::click)
                ->setEnabled(button->isEnabled());
    }
}

Task<> LibraryTopBar::chooseCardVolume()
{
    if (const auto root = co_await choosePath(
            this, {.mode = FilePanel::openFolder, .title = "Wähle das Volume der Brumelo-SD-Karte aus."}))
        openCard(m_context, *root);
}

void LibraryTopBar::refresh()
{
    const LibraryModel &library = m_context.library;
    const auto profile = library.activeProfile();
    const auto &size = library.librarySizeBytes();
    // A name loses its end when it is too long, but a path loses its middle, so that its start and
    // its last folder stay readable.
    m_subtitle->elided(profile ? Qt::ElideRight : Qt::ElideMiddle)->setText(subtitleOf(library));
    m_size->setTextOrHide(size ? formatted("· %1 MB", formatMegabytes(*size)) : QString());
    m_profiles->setText(profile ? plainTitle(profile->name) : "Profile");
    m_sync->setVisible(profile.has_value());
    // Synchronising is blocked by a scan and by a run already under way; the editor is blocked
    // only by a scan.
    m_sync->setEnabled(!library.isLoading() && !library.isSyncing());
    m_editor->setEnabled(!library.isLoading());
    // Comes last because the new profile name and a shown or hidden button change the size hints
    // measured there.
    arrange();
}

void LibraryTopBar::arrange()
{
    // The title counts with a fixed width, so that a changing subtitle never moves the toolbar.
    constexpr int titleRoom = 290;
    const int room = width() - 2 * sideMargin;
    const int toolbarWidth = std::min(m_profiles->sizeHint().width(), widestProfileButton) + buttonSpacing
                             + m_buttons->sizeHint().width();
    // Take a toolbar of 600. At a width of 1000 the room is 960, and 290 + 600 = 890 fits beside
    // the title. At 800 the room is 760, so the toolbar moves below. At 600 the room is 560, too
    // little even for the toolbar alone, and the buttons fold into the menu.
    m_layout->setDirection(titleRoom + toolbarWidth <= room ? QBoxLayout::LeftToRight
                                                            : QBoxLayout::TopToBottom);
    // The two conditions are exact opposites, so the buttons are reachable either directly or
    // through the menu, never both ways.
    m_buttons->setVisible(toolbarWidth <= room);
    m_actions->setVisible(toolbarWidth > room);
}

} // namespace brumelo
