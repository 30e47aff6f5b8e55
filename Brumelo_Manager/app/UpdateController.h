#pragma once

#include "platform/updates/Updater.h"

#include <QObject>

class QWidget;

namespace brumelo {

/// Checks for updates, at start-up and on request, and talks the user through one.
/// Without an updater it can do nothing, and its controls are disabled.
class UpdateController : public QObject
{
    Q_OBJECT

public:
    explicit UpdateController(QWidget *window, std::optional<Updater> updater = Updater::fromBuildSettings());

    bool isConfigured() const { return m_updater.has_value(); }
    bool canCheckForUpdates() const { return isConfigured() && !m_isChecking; }
    void checkForUpdates();

    bool automaticallyChecks() const;
    void setAutomaticallyChecks(bool isOn);

signals:
    void changed();

private:
    enum class Occasion { startUp, request };

    Task<> check(Occasion occasion);
    void setChecking(bool isChecking);

    QWidget *m_window;
    std::optional<Updater> m_updater;
    bool m_isChecking = false;
};

} // namespace brumelo
