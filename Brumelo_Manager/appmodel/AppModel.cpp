#include "appmodel/AppModel.h"

#include "base/Assign.h"
#include "library/profiles/StorageLocations.h"
#include "platform/host/UserDefaults.h"

namespace brumelo {

namespace {

const Setting<bool> onboardingCompleted{"onboarding.completed.v1", false};

} // namespace

AppModel::AppModel(LibraryModel &library, CardModel &cards) : m_library(library), m_cards(cards)
{
    // A store that cannot be read belongs to a user who is set up, and must not be set up over.
    const bool isSetUp =
        !library.profiles().empty() || library.profileStorageError() || storedActiveProfileID.stored();
    if (isSetUp)
        onboardingCompleted.remember(true);
    m_isOnboardingPresented = !onboardingCompleted.get();
    connect(&library, &LibraryModel::leftoversRecovered, this, &AppModel::setStatus);
    connect(&library, &LibraryModel::cardRemoved, this, [this] { setStatus("SD-Karte wurde entfernt"); });
}

void AppModel::setSection(Section section)
{
    if (assign(m_section, section))
        emit sectionChanged();
}

void AppModel::setStatus(const QString &status)
{
    if (assign(m_status, status))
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
    if (!isPresented)
        onboardingCompleted.remember(true);
    if (assign(m_isOnboardingPresented, isPresented))
        emit onboardingPresentedChanged();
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
