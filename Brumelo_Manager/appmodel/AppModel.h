#pragma once

#include "cards/CardModel.h"
#include "library/LibraryModel.h"

#include <QObject>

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

    /// The text of the status bar. Running work ends in "…".
    const QString &status() const { return m_status; }
    void setStatus(const QString &status);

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
    LibraryModel &m_library;
    CardModel &m_cards;
    Section m_section = Section::library;
    QString m_status = "Bereit";
    std::optional<QString> m_errorMessage;
    bool m_showError = false;
    bool m_isOnboardingPresented = false;
};

/// Waits for a command and tells whether it succeeded. Success sets `status` unless that is empty, and a
/// failure goes to the window's alert, also when the screen is gone by then.
Task<bool> reportOutcome(AppModel &app, Task<> command, QString status = {});

} // namespace brumelo
