/*
 * Takes a request that is accepted, changes it in one respect and checks which error, if any,
 * comes back. targetForErasing turns the mounted card into a Target; confirmForErasing and
 * isFreshlyPartitioned later hold the current state of the disks against it. Cleanup goes through
 * its own check with error cases that partly differ.
 */
#include "Disk.h"
#include "FormatError.h"

#include <gtest/gtest.h>

namespace brumelo::formatter {
namespace {

using enum FormatError::Case;
using Outcome = std::optional<FormatError::Case>;

// An empty optional, meaning that nothing was thrown.
constexpr Outcome accepted;

struct Request
{
    // path and uuid must stand before disks, whose initialiser copies them into the first
    // partition. Changing r.path or r.uuid afterwards leaves the disk as it was, which is how a
    // row makes the two disagree.
    QString path = "/media/anna/KARTE";
    QString uuid = "1AB0-9D35";
    std::vector<Disk> disks = {
        {.whole = {.objectPath = "sdb", .size = maximumCardBytes},
         .partitions = {{.objectPath = "sdb1", .uuid = uuid, .mountPoints = {path}}, {.objectPath = "sdb2"}},
         .isBuiltIn = false,
         .isRemovable = true},
        {.whole = {.objectPath = "sda", .size = 1, .uuid = "root", .mountPoints = {"/"}}},
    };

    // These references point into the vectors, so one taken before partitions is replaced or
    // cleared must not be used afterwards.
    Disk &card() { return disks[0]; }
    Block &volume() { return card().partitions[0]; }
    Block &neighbour() { return card().partitions[1]; }
};

// Only a FormatError becomes an outcome; any other exception goes on to the test and fails it.
Outcome outcomeOf(const std::function<void()> &check)
{
    try {
        check();
        return accepted;
    } catch (const FormatError &error) {
        return error.errorCase;
    }
}

TEST(Target, OnlyTheChosenRemovableCardIsAccepted)
{
    // Capacity matters for erasing alone, so cleanup accepts a card that is too large or reports
    // no size. Empty UUIDs are refused although both sides are equal, since they identify nothing.
    // What a neighbouring partition holds counts too, because erasing takes the whole card.
    const struct
    {
        const char *name;
        void (*change)(Request &);
        Outcome erasing;
        Outcome cleanup;
    } cases[] = {
        {"exactly the largest size", [](Request &) {}, accepted, accepted},
        {"one byte more", [](Request &r) { ++r.card().whole.size; }, unsupportedCapacity, accepted},
        {"no size", [](Request &r) { r.card().whole.size = 0; }, unsupportedCapacity, accepted},
        {"UUID in another case", [](Request &r) { r.uuid = "1ab0-9d35"; }, targetChanged, targetChanged},
        {"no UUID", [](Request &r) { r.uuid = r.volume().uuid = ""; }, targetChanged, targetChanged},
        {"built in", [](Request &r) { r.card().isBuiltIn = true; }, notRemovable, cleanupNotRemovable},
        {"fixed", [](Request &r) { r.card().isRemovable = false; }, notRemovable, cleanupNotRemovable},
        {"holds /home", [](Request &r) { r.neighbour().mountPoints = {"/home"}; }, notRemovable,
         cleanupNotRemovable},
        {"holds swap", [](Request &r) { r.neighbour().isClaimed = true; }, notRemovable, cleanupNotRemovable},
        {"..", [](Request &r) { r.path += "/../KARTE"; }, invalidTarget, cleanupInvalidTarget},
        {"a folder on it", [](Request &r) { r.path += "/01"; }, invalidTarget, cleanupInvalidTarget},
        {"the root", [](Request &r) { r.path = "/"; }, invalidTarget, cleanupInvalidTarget},
        {"two mounts in one place", [](Request &r) { r.neighbour().mountPoints = {r.path}; }, invalidTarget,
         cleanupInvalidTarget},
    };
    for (const auto &row : cases) {
        // A new request for each row keeps the changes from adding up.
        Request r;
        row.change(r);
        EXPECT_EQ(outcomeOf([&] { targetForErasing(r.disks, r.path, r.uuid); }), row.erasing) << row.name;
        EXPECT_EQ(outcomeOf([&] { targetForCleanup(r.disks, r.path, r.uuid); }), row.cleanup) << row.name;
    }
}

TEST(Target, ACardSwappedWhileUnmountingIsNotErased)
{
    Request request;
    const Target target = targetForErasing(request.disks, request.path, request.uuid);
    const auto confirm = [&] { confirmForErasing(request.disks, target); };

    // Unmounting empties the mount points, so the confirmation cannot ask for the path again and
    // has to go by the rest. A different UUID, or no partition at all, means that the card has
    // changed.
    request.volume().mountPoints.clear();
    EXPECT_EQ(outcomeOf(confirm), accepted);
    request.volume().uuid = "0000-0001";
    EXPECT_EQ(outcomeOf(confirm), targetChanged);
    request.card().partitions.clear();
    EXPECT_EQ(outcomeOf(confirm), targetChanged);
}

TEST(Target, OnlyTheCardsBlankPartitionGetsTheFileSystem)
{
    Request request;
    const Target target = targetForErasing(request.disks, request.path, request.uuid);
    // The new partition has neither a UUID nor a mount point, and the second one is gone.
    request.card().partitions = {{.objectPath = "sdb1", .size = 1}};
    EXPECT_TRUE(isFreshlyPartitioned(request.card(), target));

    // Each change breaks one condition: the same size to the byte, a partition still without a
    // UUID, no second partition, and a drive that is not built in.
    for (const auto intoAnotherDrive : std::initializer_list<void (*)(Disk &)>{
             [](Disk &disk) { --disk.whole.size; },
             [](Disk &disk) { disk.partitions[0].uuid = "0000-0001"; },
             [](Disk &disk) { disk.partitions.push_back({}); },
             [](Disk &disk) { disk.isBuiltIn = true; },
         }) {
        // Works on a copy, so that the next change starts from the accepted card.
        Disk disk = request.card();
        intoAnotherDrive(disk);
        EXPECT_FALSE(isFreshlyPartitioned(disk, target));
    }
}

} // namespace
} // namespace brumelo::formatter
