/*
 * Turns a LibrarySyncPreview into a summary panel. setPreview may be called repeatedly: it
 * rewrites the counts, hands at most mostRows changes to the list and then sets the visibility of
 * the notes for the new preview. The change list and the box for "no differences" share one place
 * in the layout, and exactly one of them is visible after each call. Files that stay on the card
 * are not part of the changes; they get their own note, built from the helpers at the top.
 */
#include "libraryui/profiles/SyncPreviewPanel.h"

#include "base/Text.h"
#include "library/CardLayout.h"
#include "libraryui/profiles/SyncChangeList.h"
#include "widgets/Layout.h"
#include "widgets/controls/Label.h"

#include <algorithm>

namespace brumelo {

namespace {

// Upper limit for the rows handed to the list; the remainder line tells how many changes lie
// beyond it.
constexpr std::size_t mostRows = 500;

Label *countLabel()
{
    return label({}, TextStyle::caption)->weight(QFont::DemiBold);
}

/// As many as the list has rows with the operation's tag, folders included.
int rowCount(const LibrarySyncPreview &preview, LibrarySyncOperation operation)
{
    // Counts in all of preview.changes, not just in the displayed part, so the three totals stay
    // right when the list is cut.
    return static_cast<int>(std::ranges::count(preview.changes, operation, &LibrarySyncChange::operation));
}

/// "„mp3“ und „advert“".
QString quoted(const QStringList &names)
{
    return u'„' + names.join("“ und „") + u'“';
}

/// The system folders whose announcements stay, in the card's spelling.
QString keptFolderNames(const LibrarySyncPreview &preview)
{
    QStringList names;
    // Looks for the first kept entry in each system folder, so a folder is named once however many
    // files it holds, and not at all if it holds none. The comparison uses the folded name, but
    // the text takes the first path section as the entry spells it.
    for (const char *folder : systemFolderNames) {
        const auto isInFolder = [&](const LibrarySyncChange &entry) {
            return foldedName(entry.path.section(u'/', 0, 0)) == QLatin1String(folder);
        };
        if (const auto entry = std::ranges::find_if(preview.keptOnCard, isInFolder);
            entry != preview.keptOnCard.end())
            names << entry->path.section(u'/', 0, 0);
    }
    return quoted(names);
}

/// Whether a recovery can take the announcements, and what keeps it from doing so.
QString takingIntoProfile(const LibrarySyncPreview &preview)
{
    // Local files that bear a system folder's name block taking over that folder's contents.
    // Without such files one sentence is enough; with them the text names the files and mentions
    // the recovery only if some kept files can still be taken.
    const qsizetype leftOut = preview.leftOut.size();
    if (leftOut == 0)
        return "„Fehlende lokale Dateien ergänzen…“ übernimmt sie ins Profil.";
    QString text = formatted(
        leftOut == 1
            ? "Die Datei %1 des lokalen Profils trägt den Namen des Ordners: Sie wird nicht übertragen, und was er enthält, lässt sich erst ins Profil übernehmen, wenn sie umbenannt ist."
            : "Die Dateien %1 des lokalen Profils tragen die Namen der Ordner: Sie werden nicht übertragen, und was diese enthalten, lässt sich erst ins Profil übernehmen, wenn sie umbenannt sind.",
        quoted(preview.leftOut));
    // The other folder's announcements can come.
    if (preview.recoverableKeptFileCount() > 0)
        text += " „Fehlende lokale Dateien ergänzen…“ übernimmt die übrigen ins Profil.";
    return text;
}

QLayout *withSymbol(const QString &symbol, Label *count)
{
    return row({new SymbolView(symbol, Tone::primary, 14), count}, {.spacing = 5});
}

} // namespace

// The initializers build on each other: m_changesFrame wraps m_changes, and m_noDifferences wraps
// m_noDifferencesLabel. Members are initialized in the order of their declaration, so the header
// must keep each inner widget before its frame.
SyncPreviewPanel::SyncPreviewPanel()
    : m_target(caption()->elided(Qt::ElideMiddle)->selectable()),
      m_localOnly(countLabel()),
      m_cardOnly(countLabel()),
      m_changed(countLabel()),
      m_bindingNote(new SymbolLabel({}, {}, TextStyle::caption)),
      m_changes(new SyncChangeList),
      m_changesFrame(panel(column({m_changes}, {.margins = all(4)}))),
      m_remainder(label({}, TextStyle::caption2, Tone::secondary)),
      m_noDifferencesLabel(new SymbolLabel(
          "checkmark.circle", "Keine Unterschiede bei Pfad, Dateigröße und Änderungszeit gefunden.",
          TextStyle::caption, Tone::success)),
      m_noDifferences(box(column({m_noDifferencesLabel, stretch()}))),
      m_keptNote(new SymbolLabel("speaker.wave.2", {}, TextStyle::caption, Tone::secondary))
{
    auto *summary = column(
        {
            m_target,
            row({withSymbol("internaldrive", m_localOnly), withSymbol("sdcard", m_cardOnly),
                 withSymbol("exclamationmark.circle", m_changed), stretch()},
                {.spacing = 18}),
            caption(
                "Vergleich anhand von Pfad, Dateigröße und Änderungszeit. Es wurden keine vollständigen Audiodateien gelesen und nichts auf die SD-Karte geschrieben."),
        },
        {.margins = sides(14, 11)});
    // Both m_changesFrame and m_noDifferences expand, but setPreview shows only one of them, which
    // then takes the free height.
    setLayout(column({panel(summary), m_bindingNote, expanding(m_changesFrame), m_remainder,
                      expanding(m_noDifferences), m_keptNote},
                     {.spacing = 10}));
}

void SyncPreviewPanel::setPreview(const LibrarySyncPreview &preview, const QString &profileName)
{
    m_target->setText(formatted("Ziel: %1 · %2", preview.targetName, preview.targetURL));
    m_localOnly->setText(formatted("%1 nur lokal", rowCount(preview, LibrarySyncOperation::added)));
    m_cardOnly->setText(formatted("%1 nur auf SD", rowCount(preview, LibrarySyncOperation::removed)));
    m_changed->setText(formatted("%1 abweichend", rowCount(preview, LibrarySyncOperation::updated)));
    showBindingNote(preview, profileName);

    // The span refers to preview.changes without copying. Of 650 changes the first 500 are shown
    // and leftOut is 150; with 500 or fewer, leftOut is 0 and the remainder line is hidden.
    const auto displayedChanges =
        std::span(preview.changes).first(std::min(preview.changes.size(), mostRows));
    const std::size_t leftOut = preview.changes.size() - displayedChanges.size();
    m_changes->setChanges(displayedChanges);
    m_changesFrame->setVisible(!preview.changes.empty());
    // Only the label inside is hidden when files are kept on the card. The box itself stays
    // visible, so its stretch still fills the space that the list would take.
    m_noDifferences->setVisible(preview.changes.empty());
    // Announcements that only the card has are a difference, though the sync leaves them.
    m_noDifferencesLabel->setVisible(preview.keptFileCount() == 0);
    const char *remainder = leftOut == 1 ? "%1 weiterer Eintrag ist in der Vorschau enthalten."
                                         : "Weitere %1 Einträge sind in der Vorschau enthalten.";
    m_remainder->setTextOrHide(leftOut > 0 ? formatted(remainder, leftOut) : QString());
    showKeptNote(preview);
}

void SyncPreviewPanel::showBindingNote(const LibrarySyncPreview &preview, const QString &profileName)
{
    // A rebinding outranks a first binding, so its warning appears even if both flags are set. If
    // neither is set, the branch below still writes a text, but the note is hidden.
    m_bindingNote->setVisible(preview.requiresRebinding || preview.requiresBinding);
    if (preview.requiresRebinding) {
        m_bindingNote->setSymbol("exclamationmark.triangle.fill", Tone::warning);
        m_bindingNote->setText(formatted(
            "Diese SD-Karte ist bisher einem anderen Profil zugeordnet. Die Bestätigung ordnet „%1“ dieser Karte neu zu.",
            profileName));
    } else {
        m_bindingNote->setSymbol("info.circle", Tone::secondary);
        // Without a volume UUID the text promises no lasting assignment and asks for a check of
        // the target path at each sync instead.
        m_bindingNote->setText(
            preview.targetUUID
                ? "Mit der Bestätigung wird dieses Profil dauerhaft dieser SD-Karte zugeordnet."
                : "Die Karte stellt keine Volume-UUID bereit. Bitte prüfe den Zielpfad bei jedem Abgleich sorgfältig.");
    }
}

void SyncPreviewPanel::showKeptNote(const LibrarySyncPreview &preview)
{
    const int count = preview.keptFileCount();
    // With nothing kept, the note is hidden and keeps its old text. Returning here also keeps
    // keptFolderNames from running without entries, which would yield a pair of empty quotation
    // marks.
    m_keptNote->setVisible(count > 0);
    if (count == 0)
        return;
    const QString kept =
        count == 1
            ? formatted(
                  "Die Ansage der Box in %1 bleibt auf der SD-Karte, weil das lokale Profil dort keine Dateien enthält.",
                  keptFolderNames(preview))
            : formatted(
                  "Die %1 Ansagen der Box in %2 bleiben auf der SD-Karte, weil das lokale Profil dort keine Dateien enthält.",
                  count, keptFolderNames(preview));
    // The second sentence comes from takingIntoProfile, so the reason for keeping the files and
    // the way to take them over stand in one note.
    m_keptNote->setText(kept + u' ' + takingIntoProfile(preview));
}

} // namespace brumelo
