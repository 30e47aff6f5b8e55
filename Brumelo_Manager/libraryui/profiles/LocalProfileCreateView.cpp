/*
 * Collects a name, a source card and a storage folder, and passes them to the library as one
 * profile creation. The picker and the folder functions store the choices in m_sourceID and
 * m_storageBase, and refresh() redraws the form from these and from the library's state. submit()
 * starts createFrom() and closes the sheet if that succeeds; after a failure the sheet stays open
 * with its input.
 */
#include "libraryui/profiles/LocalProfileCreateView.h"

#include "base/Text.h"
#include "library/LibraryError.h"
#include "libraryui/LibraryContext.h"
#include "libraryui/profiles/CardChoices.h"
#include "platform/host/HostWording.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Progress.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

namespace {

/// Bound to the library, so that it outlives the sheet.
Task<> createFrom(LibraryModel &library, QString name, QString sourceID,
                  std::optional<ChosenFolder> storageBase)
{
    // Stays empty when no card was chosen, which asks the library for an empty profile.
    std::optional<Path> source;
    if (!sourceID.isEmpty()) {
        // The card is looked up again here, as it may have been removed since it was picked. In
        // that case the creation fails, rather than quietly making an empty profile.
        const auto card = chosenCard(library, sourceID);
        if (!card)
            throw LibraryError(LibraryError::invalidSyncTarget);
        source = card->url;
    }
    co_await library.createProfile(name, source, storageBase);
}

} // namespace

LocalProfileCreateView::LocalProfileCreateView(AppModel &app, QWidget *parent)
    : Sheet("Lokales Profil erstellen", parent),
      m_app(app),
      m_name(textField("Profilname", "Neue Brumelo-Box")),
      m_source(new Picker("Startinhalt")),
      m_location(pathLabel()),
      m_chooseFolder(button({}, "folder", [this] { chooseStorageFolder().detach(); })),
      m_defaultLocation(button("Standardort", "arrow.uturn.backward", [this] { setStorageBase({}); })),
      m_progress(new ProgressRow),
      m_create(defaultAction(button("Profil erstellen", [this] { submit().detach(); })))
{
    auto *location = column(
        {
            label("Speicherort"),
            m_location,
            row({m_chooseFolder, m_defaultLocation, stretch()}),
            paragraph("Im ausgewählten Ordner wird „Brumelo Manager Profiles“ für dieses Profil angelegt.",
                      TextStyle::caption2),
        },
        {.spacing = 6});
    setContent(
        column(
            {
                title(windowTitle()),
                paragraph(hostText(
                    "Das Profil speichert eine eigene Kopie der Brumelo-Karteninhalte auf diesem Mac.")),
                formSection({}, {formRow("Profilname", m_name), formRow("Startinhalt", expanding(m_source)),
                                 location}),
                m_progress,
                row({stretch(), cancelButton(), m_create}),
            },
            {.spacing = 16}),
        540);

    connect(m_name, &QLineEdit::textChanged, this, &LocalProfileCreateView::refresh);
    connect(m_source, &Picker::picked, this,
            [this](const QVariant &value) { m_sourceID = value.toString(); });
    // Volumes change the list of sources, and the two sync signals change the progress row and
    // whether the create button is enabled.
    for (const auto signal :
         {&LibraryModel::volumesChanged, &LibraryModel::isSyncingChanged, &LibraryModel::syncProgressChanged})
        connect(&app.library(), signal, this, &LocalProfileCreateView::refresh);
    refresh();
    m_name->selectAll();
    m_name->setFocus();
}

void LocalProfileCreateView::refresh()
{
    const LibraryModel &library = m_app.library();
    // The choices are rebuilt on each refresh, so the selection has to be set again after them
    // from m_sourceID.
    m_source->setChoices(cardChoices(library, "Leere Bibliothek", "Von %1 kopieren · %2"));
    m_source->setValue(m_sourceID);

    m_location->setText(toText(pathOf(m_storageBase).value_or(profilesRootURL(profileStorageBaseURL()))));
    m_chooseFolder->setText(m_storageBase ? "Ordner ändern…" : "Anderen Ordner auswählen…");
    m_defaultLocation->setVisible(m_storageBase.has_value());

    // m_isCreating covers this sheet's own run from the click on, also before the library reports
    // that it is syncing.
    const bool isBusy = m_isCreating || library.isSyncing();
    m_progress->setVisible(isBusy);
    m_progress->setText(library.syncProgress().isEmpty() ? "Profil wird erstellt…" : library.syncProgress());
    m_create->setEnabled(!isBusy && !isBlank(m_name->text()));
}

Task<> LocalProfileCreateView::chooseStorageFolder()
{
    const FilePanel panel{.mode = FilePanel::openFolder,
                          .title = "Speicherort für dieses Profil auswählen",
                          .prompt = "Diesen Ordner verwenden"};
    if (const auto folder = co_await choosePath(this, panel))
        setStorageBase(folder);
}

void LocalProfileCreateView::setStorageBase(std::optional<Path> base)
{
    // The path is stored together with its file system. An empty base goes back to the default
    // location.
    m_storageBase = chosenFolder(base);
    refresh();
}

Task<> LocalProfileCreateView::submit()
{
    // Set before the first suspension, so that the refresh disables the create button and a second
    // click can't start another creation.
    m_isCreating = true;
    refresh();
    // The name field stays editable during the creation, so the text is taken once and used for
    // both the profile and the success message.
    const QString name = m_name->text();
    if (co_await reportOutcome(m_app, createFrom(m_app.library(), name, m_sourceID, m_storageBase),
                               formatted("Lokales Profil %1 erstellt", name)))
        accept();
    m_isCreating = false;
    refresh();
}

} // namespace brumelo
