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

std::optional<QString> keptCopiesText(const QStringList &copies, bool originalsAreWhole)
{
    if (copies.isEmpty())
        return std::nullopt;
    const QString names = copies.join(" · ");
    if (copies.size() == 1)
        return formatted(
            originalsAreWhole
                ? "Ein abgebrochener Umzug hat eine Kopie hinterlassen: %1. Sie bleibt erhalten, weil darin Daten liegen, die noch verwendet werden."
                : "Ein abgebrochener Umzug hat eine Kopie hinterlassen: %1. Sie bleibt erhalten, bis die Daten am bisherigen Ort wieder vollständig erreichbar sind.",
            names);
    return formatted(
        originalsAreWhole
            ? "Abgebrochene Umzüge haben %1 Kopien hinterlassen: %2. Sie bleiben erhalten, weil darin Daten liegen, die noch verwendet werden."
            : "Abgebrochene Umzüge haben %1 Kopien hinterlassen: %2. Sie bleiben erhalten, bis die Daten am bisherigen Ort wieder vollständig erreichbar sind.",
        copies.size(), names);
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
    attempt([&] {
        if (!fileInfo(m_copy) && (!m_place || m_place->isThere()))
            forget(m_copy);
    });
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
            // A later move may have made it a store of its own.
            const bool isStore =
                profiles && std::ranges::any_of(storeLocations(*profiles), [&](const Path &store) {
                    return isSameStorageLocation(copy, store);
                });
            const bool isThere = fileInfo(copy).has_value();
            if (isThere && !isStore && originalsAreWhole && !holdsStore(copy, *profiles)) {
                removeItem(copy);
                flushRemovalQuietly(copy.parent_path());
                forget(copy);
            } else if (isStore || isGone(copy)) {
                forget(copy);
            } else if (isThere) {
                kept << formatted("„%1“", copy);
            }
        });
    }
    return keptCopiesText(kept, originalsAreWhole);
}

} // namespace brumelo
