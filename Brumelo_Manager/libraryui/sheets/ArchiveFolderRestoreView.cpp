/*
 * Lets the user pick the number under which an archived collection returns as a folder, then runs
 * the restore. The state is m_choice, m_selectedFreeNumber and the cached m_freeNumbers; input and
 * library signals change it and call refresh, which derives the widgets from it. targetNumber is
 * the single place that decides whether the state yields a valid target: it enables the button and
 * is asked again when the restore starts. If the original number is occupied, the occupant can
 * move to a free number to make way.
 */
#include "libraryui/sheets/ArchiveFolderRestoreView.h"

#include "base/Text.h"
#include "libraryui/LibraryContext.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Pickers.h"
#include "widgets/controls/Progress.h"

#include <QRadioButton>

namespace brumelo {

namespace {

using enum ArchiveRestoreChoice;

// Gives the lowest number, since the callers pass ascending lists, and nothing for an empty list.
std::optional<int> firstOf(const std::vector<int> &numbers)
{
    return numbers.empty() ? std::nullopt : std::optional(numbers.front());
}

QString numberText(std::optional<int> number)
{
    return number ? numberedFolderName(*number) : "nicht verfügbar";
}

// The collection is taken by value, so the coroutine keeps its own copy across the await and
// doesn't need the sheet's m_folder. The app is only referenced and must outlive the run. An
// exception from the library passes through to the awaiting caller, and no status is set.
Task<> restore(AppModel &app, UnassignedMusicFolder collection, int target, std::optional<int> occupantNumber)
{
    const QString name = collection.displayName();
    // A false result means that the copy was made but the archive source remained. This message
    // goes first, so in that case the status doesn't mention a moved occupant.
    if (!co_await app.library().restoreArchiveFolder(collection, target, occupantNumber))
        app.setStatus(formatted(
            "„%1“ wurde kopiert; die Archivquelle blieb erhalten und kann manuell entfernt werden", name));
    else if (occupantNumber)
        app.setStatus(
            formatted("„%1“ in Ordner %2 wiederhergestellt; bisheriger Ordner liegt jetzt in Ordner %3", name,
                      numberText(target), numberText(occupantNumber)));
    else
        app.setStatus(formatted("„%1“ in Ordner %2 wiederhergestellt", name, numberText(target)));
}

} // namespace

// The initializers depend on the order of declaration. The former number is read from m_folder
// because the parameter has already been moved from, and choiceSection fills m_options, which must
// therefore exist before m_choices.
ArchiveFolderRestoreView::ArchiveFolderRestoreView(AppModel &app, UnassignedMusicFolder folder,
                                                   QWidget *parent)
    : Sheet("Archivsammlung wiederherstellen", parent),
      m_app(app),
      m_folder(std::move(folder)),
      m_originalNumber(m_folder.formerNumber()),
      m_freeNumbers(app.library().freeFolderNumbers()),
      m_choices(choiceSection()),
      m_moveNote(caption()),
      m_numberTitle(label()),
      m_number(new Picker({})),
      m_numberRow(box(row({m_numberTitle, expanding(m_number)}, {.spacing = 12}))),
      m_noNumber(new SymbolLabel("exclamationmark.triangle", "Keine freie Ordnernummer verfügbar",
                                 TextStyle::body, Tone::warning)),
      m_noNumberAdvice(caption(
          "Es ist keine freie Ordnernummer verfügbar. Archiviere zuerst einen anderen Ordner, um Platz zu schaffen.",
          Tone::warning)),
      m_progress(new ProgressRow),
      m_restore(defaultAction(button("Wiederherstellen", [this] { startRestore().detach(); })))
{
    setContent(
        column(
            {title(windowTitle()), panel(summary()), m_noNumber, m_choices, m_moveNote, m_numberRow,
             caption(
                 "Es werden nur freie oder leere Zielordner angeboten. Dateien und eigener Name eines verschobenen Ordners bleiben erhalten. Die Archivquelle wird erst nach erfolgreicher Wiederherstellung entfernt."),
             m_noNumberAdvice, m_progress, row({stretch(), cancelButton(), m_restore})},
            {.spacing = 16}),
        560);

    connect(m_number, &Picker::picked, this, [this](const QVariant &number) {
        m_selectedFreeNumber = number.toInt();
        refresh();
    });
    // Free numbers are cached, so they must be fetched again when the library changes. The
    // selected number is left as it is; if it is no longer free, targetNumber returns nothing and
    // the button is disabled.
    connect(&app.library(), &LibraryModel::contentsChanged, this, [this] {
        m_freeNumbers = m_app.library().freeFolderNumbers();
        refresh();
    });
    follow(
        app.library(), this, [this] { refresh(); }, &LibraryState::scanStateChanged,
        &LibraryState::isSyncingChanged, &LibraryState::syncProgressChanged);
    // Must come before the first refresh, which checks the radio button of m_choice and shows the
    // selected number.
    applyDefaultChoice();
    refresh();
}

bool ArchiveFolderRestoreView::isFree(std::optional<int> number) const
{
    // The binary search needs m_freeNumbers in ascending order. A missing number counts as not
    // free.
    return number && std::ranges::binary_search(m_freeNumbers, *number);
}

const MusicFolder *ArchiveFolderRestoreView::originalFolderOccupant() const
{
    return m_originalNumber ? m_app.library().folder(*m_originalNumber) : nullptr;
}

std::vector<int> ArchiveFolderRestoreView::selectableFreeNumbers() const
{
    std::vector<int> numbers = m_freeNumbers;
    // With free numbers 3, 7 and 9 and the original number 7, this leaves 3 and 9. Without an
    // original number the comparison matches nothing and the list stays whole.
    std::erase(numbers, m_originalNumber);
    return numbers;
}

std::optional<int> ArchiveFolderRestoreView::targetNumber() const
{
    // Each case checks against the current free numbers, because they may have changed since the
    // choice was made. Nothing is returned when the choice can't be carried out.
    switch (m_choice) {
    case original:
        return isOriginalNumberFree() ? m_originalNumber : std::nullopt;
    case nextFree:
        return firstOf(m_freeNumbers);
    case chooseFree:
        return isFree(m_selectedFreeNumber) && m_selectedFreeNumber != m_originalNumber ? m_selectedFreeNumber
                                                                                        : std::nullopt;
    // Here the selected number is for the occupant, not for the collection. If folder 5 is
    // occupied and 8 is selected, the target is 5 and the occupant goes to 8; if 8 is no longer
    // free, there is no target.
    case moveOccupied:
        return isOriginalNumberOccupied() && isFree(m_selectedFreeNumber) ? m_originalNumber : std::nullopt;
    }
    Q_UNREACHABLE();
}

QString ArchiveFolderRestoreView::freeNumberLabel(int number) const
{
    // A number also counts as free while an empty folder has it, so the label tells such a folder
    // from a new one.
    const MusicFolder *empty = m_app.library().folder(number);
    return empty ? formatted("%1 · leerer Ordner (%2)", numberText(number), empty->displayName())
                 : formatted("%1 · neuer Ordner", numberText(number));
}

QLayout *ArchiveFolderRestoreView::summary() const
{
    return column(
        {headline(m_folder.displayName())->elided(),
         caption(formatted(m_folder.tracks.size() == 1
                               ? "%1 Track · wird als 001.mp3 abgelegt"
                               : "%1 Tracks · werden als 001.mp3, 002.mp3 usw. abgelegt",
                           m_folder.tracks.size())),
         m_originalNumber ? caption("Ursprüngliche Ordnernummer: " + numberText(m_originalNumber)) : nullptr},
        {.spacing = 5, .margins = sides(14, 12)});
}

QWidget *ArchiveFolderRestoreView::choiceSection()
{
    QVBoxLayout *options = column({headline("Wiederherstellung")});
    for (const ArchiveRestoreChoice choice : {original, nextFree, moveOccupied, chooseFree}) {
        options->addWidget(m_options[choice] = new QRadioButton);
        connect(m_options[choice], &QRadioButton::toggled, this, [this, choice](bool isChecked) {
            // The signal also comes for the button being switched off, which is ignored.
            // Exchanging the choice first and refreshing only on a real change keeps the
            // setChecked call in refreshChoices from starting another refresh.
            if (isChecked && std::exchange(m_choice, choice) != choice)
                refresh();
        });
    }
    return box(options);
}

void ArchiveFolderRestoreView::applyDefaultChoice()
{
    // Moving an occupied folder is never the default; the user has to choose it. The preselected
    // number leaves out the original one and may be empty if no other is free.
    m_choice = isOriginalNumberFree() ? original : nextFree;
    m_selectedFreeNumber = firstOf(selectableFreeNumbers());
}

void ArchiveFolderRestoreView::refresh()
{
    const LibraryModel &library = m_app.library();
    m_noNumber->setVisible(m_freeNumbers.empty());
    m_noNumberAdvice->setVisible(m_freeNumbers.empty());
    refreshChoices();
    refreshNumberPicker();
    m_progress->setVisible(library.isSyncing());
    m_progress->setText(library.syncProgress().isEmpty() ? "Kopiere und prüfe Dateien…"
                                                         : library.syncProgress());
    // Blocks a start without a valid target and while the library is syncing or loading.
    m_restore->setEnabled(targetNumber() && !library.isSyncing() && !library.isLoading());
}

void ArchiveFolderRestoreView::refreshChoices()
{
    // The first two options exclude each other: either the original number is free or the next
    // free one is offered. Moving needs an occupant, and choosing needs a free number besides the
    // original.
    const auto offer = [this](ArchiveRestoreChoice choice, bool isOffered, const QString &text) {
        m_options[choice]->setText(text);
        m_options[choice]->setVisible(isOffered);
    };
    offer(original, isOriginalNumberFree(),
          formatted("An ursprünglicher Stelle (%1)", numberText(m_originalNumber)));
    offer(nextFree, !isOriginalNumberFree(),
          formatted("In nächste freie Nummer (%1)", numberText(firstOf(m_freeNumbers))));
    offer(moveOccupied, isOriginalNumberOccupied(), "Belegten Ordner verschieben und hier einsetzen");
    offer(chooseFree, !selectableFreeNumbers().empty(), "Andere freie Nummer wählen…");
    m_options[m_choice]->setChecked(true);
    m_choices->setVisible(!m_freeNumbers.empty());
}

void ArchiveFolderRestoreView::refreshNumberPicker()
{
    // The occupant is set only while moving is chosen. It decides the note, the row's title and,
    // together with chooseFree, whether the picker is visible.
    const MusicFolder *occupant = m_choice == moveOccupied ? originalFolderOccupant() : nullptr;
    m_moveNote->setTextOrHide(
        occupant
            ? formatted(
                  "Ordner %1 („%2“) wird auf eine freie Nummer verschoben. Die Archivsammlung erhält danach Ordner %1.",
                  numberText(m_originalNumber), occupant->displayName())
            : QString());
    m_numberRow->setVisible(occupant || m_choice == chooseFree);
    m_numberTitle->setText(occupant ? "Neue Nummer für bestehenden Ordner" : "Freie Nummer");
    m_number->setAccessibleName(m_numberTitle->text());

    std::vector<Picker::Choice> choices;
    for (const int number : selectableFreeNumbers())
        choices.push_back({freeNumberLabel(number), number});
    // The choices are replaced before the value is set, so that the value is applied to the new
    // list. Without a selection the value is 0.
    m_number->setChoices(choices);
    m_number->setValue(m_selectedFreeNumber.value_or(0));
}

Task<> ArchiveFolderRestoreView::startRestore()
{
    // Target and occupant number are fixed before the await, so later changes in the sheet don't
    // affect a running restore. Without a target nothing starts, and the sheet is accepted only if
    // the outcome is reported as success.
    const auto target = targetNumber();
    const auto occupantNumber = m_choice == moveOccupied ? m_selectedFreeNumber : std::nullopt;
    if (target && co_await reportOutcome(m_app, restore(m_app, m_folder, *target, occupantNumber)))
        accept();
}

} // namespace brumelo
