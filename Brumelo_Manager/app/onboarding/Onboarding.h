#pragma once

#include "appmodel/AppModel.h"
#include "library/volumes/BrumeloMountedVolume.h"
#include "platform/volumes/FileSystemIdentity.h"

namespace brumelo {

/// The state and the operations of one run of the onboarding assistant.
class Onboarding : public QObject
{
    Q_OBJECT

public:
    enum class Step { welcome, workspace, profile, featureTour };

    Onboarding(AppModel &app, QObject *parent);

    LibraryModel &library() const { return m_app.library(); }

    Step step() const { return m_step; }
    bool isWorking() const { return !m_operationText.isEmpty(); }
    const QString &operationText() const { return m_operationText; }

    /// The card that the new profile copies; none for an empty profile.
    const std::optional<Path> &sourceURL() const { return m_sourceURL; }
    const QString &profileName() const { return m_profileName; }
    std::optional<Path> storageBaseURL() const;
    void setProfileName(const QString &name);
    void setStorageBaseURL(const std::optional<Path> &folder);

    void goTo(Step step);
    void goBack();
    void startWithoutCard();
    void startFromCard(const Path &card, const QString &name);
    void openExistingProfile(const QUuid &id);

    /// Each ends on the next step or with `failed`.
    Task<> prepareCard(BrumeloMountedVolume volume);
    Task<> formatCard(BrumeloMountedVolume volume);
    Task<> createProfile();

signals:
    void changed();
    void failed(const QString &message);

private:
    void setOperationText(const QString &text);

    AppModel &m_app;
    Step m_step = Step::welcome;
    QString m_operationText;
    std::optional<Path> m_sourceURL;
    QString m_profileName;
    /// With the file system that held it when it was chosen.
    std::optional<ChosenFolder> m_storageBase;
};

} // namespace brumelo
