#include "library/profiles/MoveCopies.h"

#include "base/Text.h"
#include "library/files/Attempt.h"
#include "library/profiles/StorageLocations.h"
#include "platform/files/Files.h"
#include "platform/host/UserDefaults.h"

#include <algorithm>

namespace brumelo {

namespace {

const Setting<QStringList> recordedMoveCopies{"library.storageMoveCopies"};

void store(const QStringList &copies)
{
    if (copies.isEmpty())
        recordedMoveCopies.remove();
    else
        recordedMoveCopies.set(copies);
}

void forget(const Path &copy) noexcept
{
    QStringList copies = recordedMoveCopies.get();
    if (copies.removeAll(toText(copy)) > 0)
        attempt([&] { store(copies); });
}

/// Whether nothing is left of it. A drive that is not connected can leave its mount point, or nothing.
bool isGone(const Path &copy)
{
    const Path parent = copy.parent_path();
    return !fileInfo(copy) && isDirectory(parent) && !listDirectory(parent).empty();
}

bool holdsStore(const Path &copy, const LibraryProfiles &profiles)
{
    const Paths stores = storeLocations(profiles);
    return std::ranges::any_of(stores, [&](const Path &store) { return isSameOrInside(copy, store); });
}

} // namespace

void recordMoveCopy(const Path &copy)
{
    QStringList copies = recordedMoveCopies.get();
    if (!copies.contains(toText(copy)))
        store(copies << toText(copy));
}

RecordedMoveCopy::RecordedMoveCopy(Path copy, std::optional<ChosenFolder> place)
    : m_copy(std::move(copy)), m_place(std::move(place))
{
    recordMoveCopy(m_copy);
}

RecordedMoveCopy::~RecordedMoveCopy()
{
    if (!fileInfo(m_copy) && (!m_place || m_place->isThere()))
        forget(m_copy);
}

std::optional<QString> settleRecordedMoveCopies(const std::optional<LibraryProfiles> &profiles) noexcept
{
    const auto isWhole = [](const LibraryProfile &profile) {
        return isDirectory(profileContentURL(profile));
    };
    bool originalsAreWhole = false;
    attempt([&] {
        originalsAreWhole = profiles && !isArchiveBaseMissing() && std::ranges::all_of(*profiles, isWhole);
    });
    QStringList kept;
    for (const QString &text : recordedMoveCopies.get()) {
        const Path copy = toPath(text);
        attempt([&] {
            const bool isInUse = profiles && holdsStore(copy, *profiles);
            if (fileInfo(copy) && originalsAreWhole && !isInUse) {
                removeItem(copy);
                flushRemovalQuietly(copy.parent_path());
            }
            if (isGone(copy)) {
                forget(copy);
            } else if (fileInfo(copy)) {
                kept << formatted("„%1“", copy);
            }
        });
    }
    if (kept.isEmpty())
        return std::nullopt;
    return formatted(
        originalsAreWhole
            ? "Ein abgebrochener Umzug hat Kopien hinterlassen: %1. Sie bleiben, weil darin Daten liegen, die noch verwendet werden."
            : "Ein abgebrochener Umzug hat Kopien hinterlassen: %1. Sie bleiben, bis die Daten am bisherigen Ort wieder vollständig erreichbar sind.",
        kept.join(" · "));
}

} // namespace brumelo
