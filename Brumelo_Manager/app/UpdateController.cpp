#include "app/UpdateController.h"

#include "base/Text.h"
#include "platform/host/UserDefaults.h"
#include "widgets/dialogs/Prompts.h"

namespace brumelo {

namespace {

const Setting<bool> automaticChecks{"updates.automaticChecks", true};

Prompt offerOf(const Update &update, const Updater &updater)
{
    return {
        .title = "Ein Update ist verfügbar",
        .message = formatted(
            "Brumelo Manager %1 ist erschienen; du verwendest Version %2. Das Paket wird geladen, geprüft und mit dem Installationsprogramm des Systems geöffnet.",
            update.version.toString(), updater.currentVersion.toString()),
        .choices = {{.title = "Laden und installieren"}},
        .cancelTitle = "Später",
        .symbol = "app.update"};
}

Prompt upToDateNote(const Updater &updater)
{
    return {.title = "Die App ist auf dem neuesten Stand",
            .message =
                formatted("Brumelo Manager %1 ist die aktuelle Version.", updater.currentVersion.toString()),
            .cancelTitle = "OK",
            .symbol = "checkmark.circle"};
}

} // namespace

UpdateController::UpdateController(QWidget *window, std::optional<Updater> updater)
    : QObject(window), m_window(window), m_updater(std::move(updater))
{
    if (isConfigured() && automaticallyChecks())
        check(Occasion::startUp).detach();
}

void UpdateController::checkForUpdates()
{
    if (canCheckForUpdates())
        check(Occasion::request).detach();
}

bool UpdateController::automaticallyChecks() const
{
    return !isConfigured() || automaticChecks.get();
}

void UpdateController::setAutomaticallyChecks(bool isOn)
{
    automaticChecks.remember(isOn);
}

void UpdateController::setChecking(bool isChecking)
{
    m_isChecking = isChecking;
    emit changed();
}

/// At start-up the user hears only of an update, not of its absence or of being offline.
Task<> UpdateController::check(Occasion occasion)
{
    setChecking(true);
    const auto idle = onExit(this, [this] { setChecking(false); });
    bool isExpected = occasion == Occasion::request;
    try {
        const auto update = co_await findUpdate(*m_updater);
        if (update && co_await ask(m_window, offerOf(*update, *m_updater))) {
            isExpected = true;
            openInstaller(co_await downloadUpdate(*update));
        } else if (!update && isExpected) {
            co_await ask(m_window, upToDateNote(*m_updater));
        }
    } catch (const std::exception &error) {
        if (isExpected)
            alert(m_window, "Update fehlgeschlagen", messageOf(error)).detach();
    }
}

} // namespace brumelo
