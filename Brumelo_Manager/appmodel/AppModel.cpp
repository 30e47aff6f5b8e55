/*
 * Holds the selected section, the status text, the latest error and the onboarding flag, and emits
 * a signal when what is shown changes. The status has two layers: the text that was set, and a
 * library activity that covers it after a delay. Handlers for scans, card arrivals and activities
 * feed these layers from the library's signals. Messages that may be outdated are replaced by
 * comparing text, so a newer message survives. The free functions wrap library work in such status
 * messages.
 */
#include "appmodel/AppModel.h"

#include "base/Assign.h"
#include "base/Text.h"
#include "library/profiles/StorageLocations.h"
#include "platform/host/UserDefaults.h"

namespace brumelo {

namespace {

const Setting<bool> onboardingCompleted{"onboarding.completed.v1", false};

// Also serves as the key by which noticeArrivedCards recognizes the message it may replace.
constexpr char cardRemovedStatus[] = "SD-Karte wurde entfernt";

// The texts are taken by value because the coroutine can outlive its caller's strings. On a scan
// error it says nothing, since followScan reports that.
Task<> settleScanStatus(AppModel &app, QString running, QString done)
{
    co_await app.library().scanFinished();
    if (!app.library().scanError())
        app.replaceStatus(running, done);
}

} // namespace

AppModel::AppModel(LibraryModel &library, CardModel &cards) : m_library(library), m_cards(cards)
{
    // A store that cannot be read belongs to a user who is set up, and must not be set up over.
    const bool isSetUp =
        !library.profiles().empty() || library.profileStorageError() || storedActiveProfileID.stored();
    // Must come before the flag is read below. It also keeps the assistant away if the profiles
    // are deleted later.
    if (isSetUp)
        onboardingCompleted.remember(true);
    m_isOnboardingPresented = !onboardingCompleted.get();
    connect(&library, &LibraryModel::leftoversRecovered, this, &AppModel::setStatus);
    m_activityDelay.setSingleShot(true);
    m_activityDelay.setInterval(500);
    m_activityDelay.callOnTimeout(this, [this] {
        // Reads the activity when the timer fires, so a command that followed within the delay
        // shows its own text.
        if (assign(m_shownActivity, m_library.activity()))
            emit statusChanged();
    });
    connect(&library, &LibraryState::activityChanged, this, &AppModel::followActivity);
    // A command may already be running, and the signal would not tell of it.
    followActivity();
    connect(&library, &LibraryModel::cardRemoved, this, [this] { setStatus(cardRemovedStatus); });
    // The stored profile's first scan may have begun already.
    m_wasScanning = library.isLoading();
    connect(&library, &LibraryState::scanStateChanged, this, &AppModel::followScan);
    connect(&library, &LibraryState::volumesChanged, this, &AppModel::noticeArrivedCards);
}

void AppModel::setSection(Section section)
{
    if (assign(m_section, section))
        emit sectionChanged();
}

void AppModel::setStatus(const QString &status)
{
    showStatus(status, false);
}

void AppModel::announce(const QString &status)
{
    showStatus(status, true);
}

void AppModel::showStatus(const QString &status, bool stands)
{
    // A copy, because status() returns a reference to the member that is overwritten next.
    // Comparing visible texts means that a change hidden beneath an activity emits nothing.
    const QString shown = this->status();
    m_status = status;
    m_statusStands = stands;
    if (this->status() != shown)
        emit statusChanged();
}

void AppModel::replaceStatus(const QString &former, const QString &status)
{
    if (m_status == former)
        setStatus(status);
}

void AppModel::followScan()
{
    // The exchange stores the new state and yields the old one, so this is true only on the step
    // from scanning to idle.
    const bool hasEnded = std::exchange(m_wasScanning, m_library.isLoading()) && !m_library.isLoading();
    if (!hasEnded || !m_library.rootURL())
        return;
    if (m_library.scanError()) {
        m_failedScanStatus = m_library.scanFailureTitle();
        setStatus(m_failedScanStatus);
    } else if (!m_failedScanStatus.isEmpty()) {
        // Clears the remembered failure in any case, but the status changes only if that failure
        // is still the text set last.
        replaceStatus(std::exchange(m_failedScanStatus, {}), "Bereit");
    }
}

void AppModel::noticeArrivedCards()
{
    // The known cards stay as they were until discovery ends, so an interim list can't make a card
    // look new.
    if (m_library.isDiscoveringVolumes())
        return;
    QStringList cards;
    std::optional<QString> arrived;
    for (const BrumeloMountedVolume &volume : m_library.mountedVolumes()) {
        if (!volume.looksLikeCard())
            continue;
        // Path and UUID together, so a different card mounted at the same path counts as new.
        cards << toText(volume.url) + '\n' + volume.volumeUUID.value_or(QString());
        if (!m_knownCards.contains(cards.last()) && !arrived)
            arrived = volume.name;
    }
    // Replacing the whole list forgets removed cards, which lets them count as arrived when they
    // return.
    m_knownCards = cards;
    if (arrived)
        replaceStatus(cardRemovedStatus, formatted("Brumelo-SD „%1“ erkannt", *arrived));
}

// With an activity starting at 0 ms, the text appears at 500 ms. A second one at 700 ms replaces
// it at once, and an empty one at 900 ms uncovers the set status. One that ends at 300 ms stops
// the timer and is never shown.
void AppModel::followActivity()
{
    const QString &activity = m_library.activity();
    if (activity.isEmpty())
        m_activityDelay.stop();
    else if (m_shownActivity.isEmpty() && !m_activityDelay.isActive())
        m_activityDelay.start();
    // One that follows another at once is shown at once.
    if (!m_shownActivity.isEmpty() && assign(m_shownActivity, activity))
        emit statusChanged();
}

void AppModel::reportError(const QString &message)
{
    m_errorMessage = message;
    m_showError = true;
    emit errorReported(message);
}

void AppModel::setOnboardingPresented(bool isPresented)
{
    // Outside the change test, so closing is remembered even if the flag was already false.
    if (!isPresented)
        onboardingCompleted.remember(true);
    if (assign(m_isOnboardingPresented, isPresented))
        emit onboardingPresentedChanged();
}

void reportScan(AppModel &app, const QString &running, const QString &done)
{
    // Set before the wait begins, because settling replaces exactly this text.
    app.setStatus(running);
    settleScanStatus(app, running, done).detach();
}

void openProfile(AppModel &app, const LibraryProfile &profile)
{
    // Selecting comes first, so that the wait in reportScan concerns this profile's scan.
    app.library().selectProfile(profile.id);
    reportScan(app, formatted("Lokales Profil %1 wird eingelesen…", profile.name),
               formatted("Lokales Profil %1 geöffnet", profile.name));
}

Task<bool> reportOutcome(AppModel &app, Task<> command, QString status)
{
    try {
        co_await command;
    } catch (const std::exception &error) {
        app.reportError(error);
        co_return false;
    }
    if (!status.isEmpty())
        app.setStatus(status);
    co_return true;
}

} // namespace brumelo
