/*
 * Feeds lines of a box's startup output to StartupReport and compares the firmware version and
 * settings it gathers.
 */
#include "cards/box/StartupReport.h"

#include "support/base/Expectations.h"

namespace brumelo::test {
namespace {

StartupReport reportOf(const QByteArrayList &lines)
{
    StartupReport report;
    for (const QByteArray &line : lines)
        report.addLine(line);
    return report;
}

TEST(StartupReport, CollectsValuesOverLinesAndTheLaterOneWins)
{
    // Labels match in either case, but the lowercase v4.0.0 does not replace the version. Later
    // values win, so EQ ends at -3. The number too large to hold is passed over for the 7, and IB
    // without a number stays unset.
    const StartupReport report =
        reportOf({"Box V3.1.0", "x vol: 25, 5, 15", "EQ: 1", "eq:-3 ST: 99999999999999999999 7", "IB: aus",
                  "Box V3.3.3 beta\r", "Box v4.0.0"});
    EXPECT_EQ(report.firmwareVersion, "V3.3.3 beta");
    const BrumeloDeviceSettings expected{
        .speakerMaximum = 25, .speakerMinimum = 5, .speakerInitial = 15, .equalizer = -3, .standbyTimer = 7};
    EXPECT_EQ(report.settings, expected);
}

TEST(StartupReport, NoiseGivesNothing)
{
    // The stray byte FF makes the whole last line count for nothing, although a version and an
    // equalizer value follow it.
    const StartupReport report = reportOf({"", "Vol:", "\xFF V1.2.3 EQ: 2"});
    EXPECT_FALSE(report.firmwareVersion);
    EXPECT_FALSE(report.settings);
}

} // namespace
} // namespace brumelo::test
