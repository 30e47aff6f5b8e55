#pragma once

#include "cards/CardModel.h"
#include "library/LibraryModel.h"

#include <QObject>
#include <QTimer>

namespace brumelo {

/// What the main window and every screen share. The two domain models outlive it.
class AppModel : public QObject
{
    Q_OBJECT

public:
    enum class Section { library, cards, brumelo, settings };

    AppModel(LibraryModel &library, CardModel &cards);

    LibraryModel &library() const { return m_library; }
    CardModel &cards() const { return m_cards; }

    Section section() const { return m_section; }
    void setSection(Section section);

    /// The text of the status bar. Running work ends in "…". While a command of the library has run for a
    /// moment, its `activity` stands there in place of the text that was set, which comes back after it.
    const QString &status() const
    {
        return m_statusStands || m_shownActivity.isEmpty() ? m_status : m_shownActivity;
    }
    void setStatus(const QString &status);
    /// Sets a text that stands also before a command's activity, until the next one is set: what the whole
    /// application is about to do, as closing once its work has ended.
    void announce(const QString &status);
    /// Sets `status` only while `former` is the text that was set last.
    void replaceStatus(const QString &former, const QString &status);

    /// Shows the window's alert.
    void reportError(const QString &message);
    void reportError(const std::exception &error) { reportError(messageOf(error)); }

    /// The latest error stays after its alert is dismissed.
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    bool showError() const { return m_showError; }
    void dismissError() { m_showError = false; }

    /// Closing the assistant, in whatever way, is remembered, so that it does not open by itself again.
    bool isOnboardingPresented() const { return m_isOnboardingPresented; }
    void setOnboardingPresented(bool isPresented);

signals:
    void sectionChanged();
    void statusChanged();
    void errorReported(const QString &message);
    void onboardingPresentedChanged();

private:
    void showStatus(const QString &status, bool stands);
    void followActivity();
    /// A scan that fails says which place could not be read; the next one that succeeds takes that back.
    void followScan();
    /// A card that comes back after one was pulled ends the news of its removal.
    void noticeArrivedCards();

    LibraryModel &m_library;
    CardModel &m_cards;
    Section m_section = Section::library;
    QString m_status = "Bereit";
    bool m_statusStands = false;
    /// A command that ends at once would only make the line flicker.
    QTimer m_activityDelay;
    QString m_shownActivity;
    bool m_wasScanning = false;
    QString m_failedScanStatus;
    /// The cards of the latest discovery that has ended.
    QStringList m_knownCards;
    std::optional<QString> m_errorMessage;
    bool m_showError = false;
    bool m_isOnboardingPresented = false;
};

/// Says `running` while the scan that has just begun runs, and `done` once it has read the library, unless
/// something else was said meanwhile.
void reportScan(AppModel &app, const QString &running, const QString &done);

/// Opens the profile, and says so once it has been read.
void openProfile(AppModel &app, const LibraryProfile &profile);

/// Waits for a command and tells whether it succeeded. Success sets `status` unless that is empty, and a
/// failure goes to the window's alert, also when the screen is gone by then.
Task<bool> reportOutcome(AppModel &app, Task<> command, QString status = {});

} // namespace brumelo
