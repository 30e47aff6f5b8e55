#include "platform/files/Files.h"
#include "platform/host/HostWording.h"
#include "platform/host/Locations.h"
#include "platform/host/Process.h"
#include "platform/host/UserDefaults.h"
#include "support/base/Expectations.h"
#include "support/platform/Sandbox.h"

namespace brumelo::test {
namespace {

TEST(Process, PassesArgumentsAsTheyAreAndKeepsTheStreamsApart)
{
    const auto result = runProcess(
        "/bin/sh", {"-c", "printf %s \"$0\"; head -c 200000 /dev/zero >&2; cat; exit 3", Path("a b;$x\xE4")});
    EXPECT_EQ(result.output, "a b;$x\xE4");
    EXPECT_EQ(result.errorOutput.size(), 200'000);
    EXPECT_EQ(result.exitStatus, 3);

    const File file = File::create(scratch("out"));
    EXPECT_EQ(runProcess("/bin/sh", {"-c", "echo a; kill -9 $$"}, {.output = {.file = &file}}).exitStatus,
              137);
    EXPECT_EQ(readFile(scratch("out")), "a\n");
    EXPECT_THROW(runProcess(scratch("missing"), {}), LaunchError);
}

TEST(Process, EndsTheChildOnAStopOrAnError)
{
    const Arguments endless{"-c", "echo started; exec sleep 1000"};
    std::stop_source source;
    const ProcessStream stopping{.consume = [&](QByteArrayView) { source.request_stop(); }};
    const Arguments launcher{"-c", "sleep 1000 & echo started; wait"};
    EXPECT_THROW(runProcess("/bin/sh", launcher, {.output = stopping, .stop = source.get_token()}),
                 Cancelled);

    const ProcessStream failing{.consume = [](QByteArrayView) { throw Error("Kaputt"); }};
    EXPECT_EQ(errorOf([&] { runProcess("/bin/sh", endless, {.output = failing}); }), "Kaputt");
}

TEST(UserDefaults, StoresDottedKeysAndFallsBackOnOtherTypes)
{
    const Setting<QString> text{"audio.qualityPreset", "Standard"};
    EXPECT_EQ(text.get(), "Standard");
    text.set("Hoch · 256, kb/s");
    EXPECT_EQ(text.get(), "Hoch · 256, kb/s");
    EXPECT_TRUE(readFile(userDefaultsFile()).contains("\naudio.qualityPreset="));
    EXPECT_EQ((Setting<int>{text.key, 7}.get()), 7);
    text.remove();
    EXPECT_FALSE(text.stored());
}

TEST(UserDefaults, AValueThatCannotBeStoredIsAnErrorAndNotInForce)
{
    createDirectory(userDefaultsFile());
    const Setting<QString> place{"library.place"};
    EXPECT_THROW(place.set("/neu"), FileError);
    EXPECT_FALSE(place.stored());
}

TEST(HostWording, SwapsOnlyWhatIsWrongHere)
{
    EXPECT_EQ(hostText("Es wird in den macOS-Papierkorb verschoben."),
              "Es wird in den Papierkorb verschoben.");
    const QString aboutTheCard = "SD-Karte bereinigt · macOS kann Systemordner erneut anlegen";
    EXPECT_EQ(hostText(aboutTheCard), aboutTheCard);
}

} // namespace
} // namespace brumelo::test
