#pragma once

#include <QString>

#include <optional>

namespace brumelo {

/// The box's stored settings, as it printed them.
struct BrumeloDeviceSettings
{
    using Value = std::optional<qint64>;

    Value firmwareSettingsVersion;
    Value speakerMaximum;
    Value speakerMinimum;
    Value speakerInitial;
    Value headphoneMaximum;
    Value headphoneMinimum;
    Value headphoneInitial;
    Value equalizer;
    Value standbyTimer;
    Value invertedVolumeButtons;
    Value adminMenuLocked;
    Value pauseWhenCardRemoved;

    bool operator==(const BrumeloDeviceSettings &) const = default;
};

/// What the box prints when its port is opened.
struct StartupReport
{
    std::optional<QString> firmwareVersion;
    /// Nothing unless at least one value was found.
    std::optional<BrumeloDeviceSettings> settings;

    /// Takes what the line holds; a later value replaces an earlier one.
    void addLine(const QByteArray &bytes);
};

} // namespace brumelo
