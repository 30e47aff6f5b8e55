#include "app/settings/Sections.h"
#include "base/Text.h"
#include "identify/acoustid/AcoustIDSettingsStore.h"
#include "widgets/Form.h"
#include "widgets/controls/Buttons.h"
#include "widgets/controls/Label.h"

namespace brumelo {

namespace {

class AcoustIDKeyEditor : public QWidget
{
public:
    AcoustIDKeyEditor()
        : m_key(named(textField("AcoustID-Anwendungsschlüssel", {}, "Schlüssel hier eingeben"),
                      "acoustIDClientKey")),
          m_save(button("Schlüssel speichern", "key", [this] { saveAcoustIDKey().detach(); })),
          m_message(caption())
    {
        m_key->setEchoMode(QLineEdit::Password);
        m_key->setMaximumWidth(440);
        m_key->setToolTip("Den eigenen Anwendungsschlüssel von AcoustID eingeben");
        setLayout(column({
            headline("Dein AcoustID-Anwendungsschlüssel"),
            m_key,
            caption("Füge hier den Schlüssel ein, den du bei AcoustID für deine Anwendung erhalten hast."),
            row({m_save, expanding(m_message)}, {.spacing = 12}),
        }));
        loadAcoustIDKey().detach();
    }

private:
    /// Saving the field before the stored key has arrived in it would remove that key.
    auto holdSaving()
    {
        m_save->setEnabled(false);
        return onExit(this, [this] { m_save->setEnabled(true); });
    }

    Task<> loadAcoustIDKey()
    {
        const auto held = holdSaving();
        try {
            const auto key = co_await AcoustIDSettingsStore::loadClientKey();
            if (!m_key->isModified())
                m_key->setText(key.value_or(""));
        } catch (const std::exception &error) {
            m_message->setText(messageOf(error));
        }
    }

    Task<> saveAcoustIDKey()
    {
        const auto held = holdSaving();
        const QString key = m_key->text();
        try {
            co_await AcoustIDSettingsStore::saveClientKey(key);
            m_key->setText(key.trimmed());
            m_message->setText(isBlank(key) ? "Schlüssel entfernt."
                                            : "Schlüssel im Schlüsselbund gespeichert.");
        } catch (const std::exception &error) {
            m_message->setText(messageOf(error));
        }
    }

    QLineEdit *m_key;
    QPushButton *m_save;
    Label *m_message;
};

} // namespace

QWidget *recognitionSection()
{
    return formSection(
        "Musikerkennung",
        {
            new AcoustIDKeyEditor,
            column(
                {caption(
                     "Registriere die App bei AcoustID und trage deinen Anwendungsschlüssel ein. Er wird im Schlüsselbund deines Benutzerkontos gespeichert."),
                 link("AcoustID-Anwendung registrieren", QUrl("https://acoustid.org/application"))},
                {.spacing = 4}),
        });
}

} // namespace brumelo
