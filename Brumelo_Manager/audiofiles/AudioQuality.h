#pragma once

#include "platform/host/Process.h"
#include "platform/host/UserDefaults.h"

#include <array>
#include <optional>

namespace brumelo {

enum class AudioQualityPreset { compact, standard, high, custom };
enum class AudioBitrateMode { cbr, vbr };

inline constexpr std::array allAudioQualityPresets = {AudioQualityPreset::compact,
                                                      AudioQualityPreset::standard, AudioQualityPreset::high,
                                                      AudioQualityPreset::custom};
inline constexpr std::array allAudioBitrateModes = {AudioBitrateMode::cbr, AudioBitrateMode::vbr};

/// The text that is both shown and stored.
QString rawValue(AudioQualityPreset preset);
QString rawValue(AudioBitrateMode mode);
std::optional<AudioQualityPreset> parseAudioQualityPreset(const QString &text);
std::optional<AudioBitrateMode> parseAudioBitrateMode(const QString &text);

namespace audioSettings {

inline constexpr int lowestBitrateKbps = 96;
inline constexpr int highestBitrateKbps = 320;
inline constexpr int lowestVBRQuality = 9;

inline const Setting<QString> qualityPreset{"audio.qualityPreset", "Standard · 192 kb/s"};
inline const Setting<QString> bitrateMode{"audio.bitrateMode", "CBR"};
inline const Setting<int> customBitrateKbps{"audio.customBitrateKbps", 192};
inline const Setting<int> vbrQuality{"audio.vbrQuality", 2};

} // namespace audioSettings

struct EncoderSettings
{
    AudioBitrateMode mode = AudioBitrateMode::cbr;
    int bitrateKbps = 192;
    /// From 0, the best, to 9.
    int vbrQuality = 2;

    bool operator==(const EncoderSettings &) const = default;
};

/// Reads the stored settings afresh, with their defaults and bounds. Usable from any thread.
EncoderSettings currentEncoderSettings();

/// ffmpeg's output options for an MP3 of that quality.
Arguments encoderArguments(const EncoderSettings &settings);

} // namespace brumelo
