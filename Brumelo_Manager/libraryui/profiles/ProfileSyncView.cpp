/*
 * Compares one profile with a mounted card and offers what follows from the result: filling in
 * missing local files or applying the profile to the card. The central state is m_preview: without
 * it the sheet offers a comparison, with it the follow-up actions. compare() fills it, and
 * recover(), a different choice of card or the loss of the previewed card empties it again.
 * Changes go through setPreview() and setWorking(), which end in refresh(), so the controls follow
 * the state. followCards() watches the volumes and starts a new comparison by itself when a card
 * appears where the previewed one was.
 */
#include "libraryui/profiles/ProfileSyncView.h"

#include "base/Assign.h"
#include "base/Text.h"
#include "libraryui/LibraryContext.h"
#include "libraryui/profiles/CardChoices.h"
#include "libraryui/profiles/SyncPreviewPanel.h"
#include "sync/card/CardSync.h"
#include "widgets/Layout.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/EmptyState.h"
#include "widgets/controls/Progress.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

namespace {

// These two are bound to the application, so that they end and report after the sheet has closed.

Task<std::optional<LibrarySyncPreview>> previewOrReport(AppModel &app, QUuid profileID,
                                                        BrumeloMountedVolume volume)
{
    // A failure is reported here and becomes nullopt, so compare() can pass the result straight to
    // setPreview() and the sheet falls back to its state without a preview.
    try {
        co_return co_await previewSync(app.library(), profileID, volume);
    } catch (const std::exception &error) {
        app.reportError(error);
        co_return std::nullopt;
    }
}

Task<> recoverFiles(AppModel &app, LibrarySyncPreview preview, QString profileName)
{
    const int count = co_await recoverMissingLocalFiles(app.library(), preview);
    // Sets its own status text, as the count is known only here; recover() therefore gives
    // reportOutcome() no success message. A count of 0 has its own text, 1 takes the singular and
    // 2 or more the plural.
    app.setStatus(count == 0 ? "Keine fehlenden lokalen Dateien mehr vorhanden"
                             : formatted(count == 1 ? "%1 Datei in Profil %2 ergänzt"
                                                    : "%1 Dateien in Profil %2 ergänzt",
                                         count, profileName));
}

QWidget *introduction()
{
    return box(column(
        {
            stretch(),
            aligned(new SymbolView("arrow.left.arrow.right", Tone::tertiary, 36), Qt::AlignHCenter),
            caption(
                "Die Vorschau vergleicht Dateigröße und Änderungszeit. Sie liest keine kompletten Audiodateien ein und belastet große SD-Karten dadurch deutlich weniger.")
                ->centered(),
            stretch(),
        },
        {.spacing = 14, .margins = sides(150, 0)}));
}

Task<bool> confirmSync(QWidget *parent, const LibrarySyncPreview &preview)
{
    // Builds its texts before it returns the task of confirm(), while the referenced preview is
    // still valid. The singular wording is for exactly one removal, so a sync that deletes nothing
    // reads "0 Einträge".
    return confirm(
        parent, "Lokales Profil auf SD-Karte anwenden?",
        formatted(
            preview.removalCount() == 1
                ? "Die SD-Karte „%1“ wird an das lokale Profil angeglichen. %2 Eintrag, der im Profil fehlt, wird auf der SD-Karte gelöscht. MP3-Tags bleiben in den Dateien und werden mit synchronisiert. Cover bleiben im lokalen Profil; eingebettete Cover werden beim Schreiben von der SD-Karte entfernt. Der erste Sync kann vorhandene Cover einmalig entfernen. Titel im Archiv werden nicht auf die Karte kopiert."
                : "Die SD-Karte „%1“ wird an das lokale Profil angeglichen. %2 Einträge, die im Profil fehlen, werden auf der SD-Karte gelöscht. MP3-Tags bleiben in den Dateien und werden mit synchronisiert. Cover bleiben im lokalen Profil; eingebettete Cover werden beim Schreiben von der SD-Karte entfernt. Der erste Sync kann vorhandene Cover einmalig entfernen. Titel im Archiv werden nicht auf die Karte kopiert.",
            preview.targetName, preview.removalCount()),
        {.title = preview.requiresRebinding ? "Neu zuordnen und anwenden" : "Auf SD anwenden",
         .isDestructive = true});
}

} // namespace

ProfileSyncView::ProfileSyncView(AppModel &app, const LibraryProfile &profile, QWidget *parent)
    : Sheet("Profil vergleichen und reparieren", parent),
      m_app(app),
      m_profileID(profile.id),
      m_profileName(profile.name),
      m_target(new Picker("Zielkarte")),
      m_targetRow(
          box(row({label("Zielkarte"), expanding(m_target),
                   button("Aktualisieren", "arrow.clockwise", [&app] { app.library().refreshVolumes(); })}))),
      m_introduction(introduction()),
      m_noCard(new EmptyState("Keine SD-Karte gefunden", "sdcard",
                              "Schließe eine Karte an und aktualisiere die Laufwerksliste.")),
      m_previewPanel(new SyncPreviewPanel),
      m_progress(new ProgressRow),
      m_compare(prominent(button("Vergleich starten", [this] { compare().detach(); }))),
      m_chooseAnother(button("Andere Karte wählen",
                             [this] {
                                 // Ends a pending wait as well. Otherwise followCards() could
                                 // start a comparison at the next volume change, although the user
                                 // wants to choose a card.
                                 m_awaitsCard = false;
                                 setPreview({});
                             })),
      m_recover(
          button("Fehlende lokale Dateien ergänzen…", "arrow.down.to.line", [this] { recover().detach(); })),
      m_apply(prominent(button({}, "arrow.up.to.line", [this] { confirmAndApply().detach(); }))),
      m_done(prominent(button("Fertig", [this] { accept(); })))
{
    setContent(
        column(
            {
                title(windowTitle()),
                paragraph(formatted(
                    "Vergleiche „%1“ mit einer SD-Karte. Du kannst fehlende lokale Dateien ergänzen oder das lokale Profil ausdrücklich auf die Karte anwenden. Titel im Archiv bleiben dabei nur lokal.",
                    profile.name)),
                m_targetRow,
                expanding(m_introduction),
                expanding(m_noCard),
                expanding(m_previewPanel),
                m_progress,
                row({stretch(), cancelButton("Schließen"), m_compare, m_chooseAnother, m_recover, m_apply,
                     m_done}),
            },
            {.spacing = 14}),
        QSize(840, 600));

    // A single candidate is preselected, but not yet compared. With none or several, the choice is
    // left to the user.
    if (const auto candidates = candidateVolumes(app.library()); candidates.size() == 1)
        m_selectedVolumeID = toText(candidates.front().url);
    connect(m_target, &Picker::picked, this, [this](const QVariant &value) {
        m_awaitsCard = false;
        // The preview belongs to the card chosen before, so a new choice drops it. Picking the
        // same card again keeps it.
        if (assign(m_selectedVolumeID, value.toString()))
            setPreview({});
    });
    // Connected ahead of refresh() for the same signal. Qt calls slots in the order of connection,
    // so the controls are redrawn after an outdated preview has been dropped.
    connect(&app.library(), &LibraryModel::volumesChanged, this, &ProfileSyncView::followCards);
    for (const auto signal :
         {&LibraryModel::volumesChanged, &LibraryModel::isSyncingChanged, &LibraryModel::syncProgressChanged})
        connect(&app.library(), signal, this, &ProfileSyncView::refresh);
    refresh();
}

void ProfileSyncView::refresh()
{
    const LibraryModel &library = m_app.library();
    const bool isBusy = m_isWorking || library.isSyncing();
    m_target->setChoices(cardChoices(library, "SD-Karte auswählen", "%1 · %2"));
    // While the chosen card is absent, the picker shows the empty choice, but m_selectedVolumeID
    // keeps the mount point. A card that is mounted there later is thus selected again, which
    // followCards() relies on.
    m_target->setValue(selectedVolume() ? m_selectedVolumeID : QString());
    m_targetRow->setEnabled(!isBusy);

    const bool hasCandidates = !candidateVolumes(library).empty();
    // Exactly one of the three areas is visible: the panel if there is a preview, otherwise the
    // introduction or the hint about a missing card.
    m_introduction->setVisible(!m_preview && hasCandidates);
    m_noCard->setVisible(!m_preview && !hasCandidates);
    m_previewPanel->setVisible(m_preview.has_value());
    m_progress->setVisible(isBusy);
    m_progress->setText(library.syncProgress().isEmpty() ? "Bitte warten…" : library.syncProgress());
    refreshActions(isBusy);
}

void ProfileSyncView::refreshActions(bool isBusy)
{
    const bool isRebinding = m_preview && m_preview->requiresRebinding;
    // Matching files alone don't mean that nothing is left to do. With no changes but
    // requiresBinding set, the apply button is still shown, and the done button stays hidden.
    const bool hasWork =
        m_preview && (!m_preview->changes.empty() || m_preview->requiresBinding || isRebinding);

    m_compare->setVisible(!m_preview);
    m_chooseAnother->setVisible(m_preview.has_value());
    m_recover->setVisible(m_preview && m_preview->recoverableFileCount() > 0);
    m_apply->setVisible(hasWork);
    m_apply->setText(isRebinding ? "Profil auf SD neu zuordnen…" : "Lokales Profil auf SD anwenden…");
    m_done->setVisible(m_preview && !hasWork);

    m_compare->setEnabled(!isBusy && selectedVolume());
    for (QPushButton *action : {m_chooseAnother, m_recover, m_apply})
        action->setEnabled(!isBusy);
}

void ProfileSyncView::followCards()
{
    // A card copied for a second box has the same volume UUID, and may take the place of the previewed
    // one with other tracks under the same names. What comes in its place is compared anew.
    if (m_preview && !isPreviewedCardMounted()) {
        m_awaitsCard = true;
        setPreview({});
    }
    // Waits until a card is mounted at the chosen mount point and neither this sheet nor the
    // library is busy, so two operations don't overlap.
    if (m_awaitsCard && !m_preview && !m_isWorking && !m_app.library().isSyncing() && selectedVolume()) {
        // Cleared before the comparison starts, so that a failed one isn't repeated at each later
        // volume change.
        m_awaitsCard = false;
        compare().detach();
    }
}

// Requires a preview, which followCards() checks first. Mount point and UUID must both match:
// another card can take over the same mount point, and the same UUID under another path isn't the
// target of this preview.
bool ProfileSyncView::isPreviewedCardMounted() const
{
    return std::ranges::any_of(m_app.library().mountedVolumes(), [&](const BrumeloMountedVolume &volume) {
        return volume.url == m_preview->targetURL && volume.volumeUUID == m_preview->targetUUID;
    });
}

std::optional<BrumeloMountedVolume> ProfileSyncView::selectedVolume() const
{
    return chosenCard(m_app.library(), m_selectedVolumeID);
}

void ProfileSyncView::setPreview(std::optional<LibrarySyncPreview> preview)
{
    m_preview = std::move(preview);
    // An empty preview leaves the panel's old content in place, as refresh() hides the panel.
    if (m_preview)
        m_previewPanel->setPreview(*m_preview, m_profileName);
    refresh();
}

void ProfileSyncView::setWorking(bool isWorking)
{
    m_isWorking = isWorking;
    refresh();
}

Task<> ProfileSyncView::compare()
{
    const auto volume = selectedVolume();
    if (!volume)
        co_return;
    setWorking(true);
    // The volume was copied before the wait, so the comparison keeps its card even if the volumes
    // change meanwhile. setPreview() refreshes while m_isWorking is still true, and the actions
    // become usable with the call after it.
    setPreview(co_await previewOrReport(m_app, m_profileID, *volume));
    setWorking(false);
}

Task<> ProfileSyncView::recover()
{
    setWorking(true);
    // After a success the preview no longer describes the local files, so it is dropped and the
    // user can compare anew. After a failure it stays, and recovery can be tried again.
    if (co_await reportOutcome(m_app, recoverFiles(m_app, m_preview.value(), m_profileName)))
        setPreview({});
    setWorking(false);
}

Task<> ProfileSyncView::confirmAndApply()
{
    // A copy, because followCards() may clear m_preview while the prompt is open. What gets
    // applied is then exactly what the user confirmed.
    const LibrarySyncPreview preview = m_preview.value();
    if (!co_await confirmSync(this, preview))
        co_return;
    setWorking(true);
    // Success closes the sheet. A failure keeps the preview and its actions for another try.
    if (co_await reportOutcome(
            m_app, applySync(m_app.library(), preview),
            formatted("Profil %1 mit %2 synchronisiert", m_profileName, preview.targetName)))
        accept();
    setWorking(false);
}

} // namespace brumelo
