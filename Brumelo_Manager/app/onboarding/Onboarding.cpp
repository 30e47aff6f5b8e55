#include "app/onboarding/Onboarding.h"

#include "base/Assign.h"
#include "base/Async.h"
#include "base/Text.h"
#include "library/profiles/StorageLocations.h"
#include "library/volumes/BrumeloCardPreparation.h"
#include "library/volumes/BrumeloDiskFormatterClient.h"
#include "library/volumes/VolumeDiscovery.h"
#include "platform/volumes/VolumeService.h"

namespace brumelo {

namespace {

constexpr char defaultProfileName[] = "Meine Brumelo-Box";

Task<BrumeloCardPreparationResult> addSystemFiles(Path card)
{
    return inBackground([card] { return BrumeloCardPreparation::prepareVolume(card); });
}

/// Each count with the noun that agrees with it.
QString preparedText(int added, int existing)
{
    if (added == 1)
        return formatted(existing == 1 ? "%1 Systemdatei ergänzt; %2 vorhandene Datei beibehalten."
                                       : "%1 Systemdatei ergänzt; %2 vorhandene Dateien beibehalten.",
                         added, existing);
    return formatted(existing == 1 ? "%1 Systemdateien ergänzt; %2 vorhandene Datei beibehalten."
                                   : "%1 Systemdateien ergänzt; %2 vorhandene Dateien beibehalten.",
                     added, existing);
}

} // namespace

Onboarding::Onboarding(AppModel &app, QObject *parent)
    : QObject(parent), m_app(app), m_profileName(defaultProfileName)
{
}

void Onboarding::setProfileName(const QString &name)
{
    if (assign(m_profileName, name))
        emit changed();
}

std::optional<Path> Onboarding::storageBaseURL() const
{
    return pathOf(m_storageBase);
}

void Onboarding::setStorageBaseURL(const std::optional<Path> &folder)
{
    if (assign(m_storageBase, chosenFolder(folder)))
        emit changed();
}

void Onboarding::setOperationText(const QString &text)
{
    if (assign(m_operationText, text))
        emit changed();
}

void Onboarding::goTo(Step step)
{
    m_step = step;
    emit changed();
}

void Onboarding::goBack()
{
    goTo(m_step == Step::profile ? Step::workspace : Step::welcome);
}

void Onboarding::startWithoutCard()
{
    m_sourceURL.reset();
    m_profileName = defaultProfileName;
    goTo(Step::profile);
}

void Onboarding::startFromCard(const Path &card, const QString &name)
{
    m_sourceURL = card;
    m_profileName = name;
    goTo(Step::profile);
}

void Onboarding::openExistingProfile(const QUuid &id)
{
    library().selectProfile(id);
    goTo(Step::featureTour);
}

Task<> Onboarding::prepareCard(BrumeloMountedVolume volume)
{
    setOperationText(formatted("Ergänze fehlende Systemdateien auf %1…", volume.name));
    const auto idle = onExit(this, [this] { setOperationText({}); });
    try {
        const auto result = co_await addSystemFiles(volume.url);
        m_app.setStatus(preparedText(result.addedFiles, result.existingFiles));
        library().refreshVolumes();
        startFromCard(volume.url, volume.name);
    } catch (const std::exception &error) {
        emit failed(messageOf(error));
    }
}

Task<> Onboarding::formatCard(BrumeloMountedVolume volume)
{
    setOperationText(formatted("Prüfe und formatiere %1…", volume.name));
    const auto idle = onExit(this, [this] { setOperationText({}); });
    try {
        // Erasing the disk would take the family's only copy of their library with it, also from a
        // partition other than the one the user chose.
        const bool holdsStores =
            co_await inBackground([volume, stores = storeLocations(library().profiles())] {
                return std::ranges::any_of(mountPointsOnDiskOf(volume), [&](const Path &mountPoint) {
                    return std::ranges::any_of(
                        stores, [&](const Path &store) { return isSameOrInside(store, mountPoint); });
                });
            });
        if (holdsStores)
            throw LibraryError(LibraryError::volumeHoldsStores);
        const auto systemFiles = co_await inBackground([volume] {
            auto files = BrumeloCardPreparation::unpackSystemFiles();
            // Erasing takes the whole disk, of which the volume may hold only a part. Without either
            // size the erase button stays disabled.
            const qint64 size =
                volumeService().diskSize(volume.disk).value_or(volume.totalCapacity.value_or(0));
            BrumeloCardPreparation::requireRoomOnErasedCard(files, size);
            return files;
        });
        const FormattedBrumeloVolume erased = co_await BrumeloDiskFormatterClient::format(volume);
        setOperationText("Kopiere die Brumelo-Systemdateien…");
        const auto result = co_await inBackground([card = erased.mountURL, systemFiles] {
            return BrumeloCardPreparation::prepareVolume(card, systemFiles);
        });
        m_app.setStatus(formatted(result.addedFiles == 1 ? "Karte formatiert; %1 Systemdatei geschrieben."
                                                         : "Karte formatiert; %1 Systemdateien geschrieben.",
                                  result.addedFiles));
        library().refreshVolumes();
        startFromCard(erased.mountURL, volume.name);
    } catch (const std::exception &error) {
        emit failed(messageOf(error));
    }
}

Task<> Onboarding::createProfile()
{
    setOperationText(m_sourceURL ? "Kopiere SD-Karteninhalt…" : "Erstelle leere Bibliothek…");
    const auto idle = onExit(this, [this] { setOperationText({}); });
    const QString name = m_profileName;
    try {
        co_await library().createProfile(name, m_sourceURL, m_storageBase);
        m_app.setStatus(formatted("Lokales Profil %1 erstellt", name));
        goTo(Step::featureTour);
    } catch (const std::exception &error) {
        emit failed(messageOf(error));
    }
}

} // namespace brumelo
