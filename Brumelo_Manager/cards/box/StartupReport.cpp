/*
 * Picks the firmware version and the stored settings out of the lines that the box prints at
 * startup. Each line is searched for the version and for all known keys, and what it holds is
 * merged into the values of earlier lines. Lines without any of these change nothing.
 */
#include "cards/box/StartupReport.h"

#include "base/Text.h"

#include <QRegularExpression>

#include <vector>

namespace brumelo {

namespace {

/// All integers between the key and the end of the line.
std::vector<qint64> extractIntegers(const QString &key, const QString &line)
{
    static const QRegularExpression integer(R"(-?\d+)");
    const qsizetype start = line.indexOf(key, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};

    std::vector<qint64> values;
    for (const QRegularExpressionMatch &match : integer.globalMatch(line, start + key.size())) {
        if (const auto value = parseInteger(match.capturedView()))
            values.push_back(*value);
    }
    return values;
}

void parseSettingsReport(const QString &line, BrumeloDeviceSettings &settings)
{
    const auto fill = [&](const QString &key, const std::vector<BrumeloDeviceSettings::Value *> &fields) {
        const std::vector<qint64> values = extractIntegers(key, line);
        // Numbers are assigned by position and the shorter list decides: "Vol: 25 5 10" sets the
        // three speaker values and leaves those of the headphones as they were.
        for (size_t i = 0; i < std::min(values.size(), fields.size()); ++i)
            *fields[i] = values[i];
    };
    fill("Ver:", {&settings.firmwareSettingsVersion});
    fill("Vol:", {&settings.speakerMaximum, &settings.speakerMinimum, &settings.speakerInitial,
                  &settings.headphoneMaximum, &settings.headphoneMinimum, &settings.headphoneInitial});
    fill("EQ:", {&settings.equalizer});
    fill("ST:", {&settings.standbyTimer});
    fill("IB:", {&settings.invertedVolumeButtons});
    fill("AL:", {&settings.adminMenuLocked});
    fill("PCR:", {&settings.pauseWhenCardRemoved});
}

} // namespace

void StartupReport::addLine(const QByteArray &bytes)
{
    // Bytes that are not valid UTF-8 are dropped as a whole line, before any part is searched.
    if (!bytes.isValidUtf8())
        return;
    const QString line = QString::fromUtf8(bytes).trimmed();

    // Takes the rest of the line along with the number: "Box V3.1.2 beta" gives "V3.1.2 beta".
    static const QRegularExpression version(R"(V\d+\.\d+\.\d+[^\r\n]*)");
    if (const auto match = version.match(line); match.hasMatch())
        firmwareVersion = match.captured();

    // Starts from what is already known, so settings spread over several lines add up. The
    // comparison below keeps settings empty until a first value is found.
    BrumeloDeviceSettings values = settings.value_or(BrumeloDeviceSettings());
    parseSettingsReport(line, values);
    if (values != BrumeloDeviceSettings())
        settings = values;
}

} // namespace brumelo
