#include "app/onboarding/ProfileStep.h"

#include "library/profiles/StorageLocations.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

ProfileStep::ProfileStep(Onboarding &onboarding)
    : m_onboarding(onboarding),
      m_title(label({}, TextStyle::title3)),
      m_name(named(textField("Profilname"), "profileName")),
      m_storagePath(pathLabel()->wrapping(2)),
      m_chooseFolder(button({}, "folder", [this] { chooseStorageFolder().detach(); })),
      m_standardPlace(
          button("Standardort", "arrow.uturn.backward", [this] { m_onboarding.setStorageBaseURL({}); }))
{
    auto *storage = column({
        label("Speicherort"),
        m_storagePath,
        row({m_chooseFolder, m_standardPlace, stretch()}),
        paragraph(
            "Der Standardort liegt in deinem Benutzerordner. Ein eigener Ordner kann auch auf einem externen Laufwerk liegen.",
            TextStyle::caption2),
    });
    setLayout(column(
        {
            m_title,
            paragraph(
                "Die SD-Karte bleibt unverändert. Änderungen, Tags und Importe bearbeitest du zuerst in der lokalen Kopie; die echte Karte wird erst beim Synchronisieren beschrieben.",
                TextStyle::callout),
            formSection({}, {formRow("Profilname", m_name), storage}),
            new SymbolLabel(
                "arrow.triangle.2.circlepath",
                "Der Assistent kopiert die vorhandenen Kartendateien nur einmal. Danach arbeitest du lokal und kannst die SD-Karte gezielt synchronisieren.",
                TextStyle::caption, Tone::secondary),
            stretch(),
        },
        {.spacing = 14}));

    connect(m_name, &QLineEdit::textChanged, &onboarding, &Onboarding::setProfileName);
    connect(&onboarding, &Onboarding::changed, this, &ProfileStep::refresh);
    refresh();
}

void ProfileStep::refresh()
{
    m_title->setText(m_onboarding.sourceURL() ? "Lokale Profilkopie anlegen" : "Ein leeres Profil anlegen");
    if (m_name->text() != m_onboarding.profileName())
        m_name->setText(m_onboarding.profileName());

    const auto &chosen = m_onboarding.storageBaseURL();
    m_storagePath->setText(toText(chosen ? *chosen : profilesRootURL(profileStorageBaseURL())));
    m_chooseFolder->setText(chosen ? "Ordner ändern…" : "Anderen Ordner wählen…");
    m_standardPlace->setVisible(chosen.has_value());
}

Task<> ProfileStep::chooseStorageFolder()
{
    const FilePanel panel{.mode = FilePanel::openFolder,
                          .title = "Speicherort für lokale Profile auswählen",
                          .prompt = "Diesen Ordner verwenden"};
    if (const auto folder = co_await choosePath(this, panel))
        m_onboarding.setStorageBaseURL(folder);
}

} // namespace brumelo
