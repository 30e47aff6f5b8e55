/*
 * Turns the stored audio preferences into bounded encoder settings, and those into ffmpeg options.
 * Presets and modes are stored as their display text, so rawValue defines the format that the
 * parsers search. Changing such a text makes values stored earlier unknown, and they then fall
 * back to the defaults.
 */
#include "audiofiles/AudioQuality.h"

#include "base/Text.h"

namespace brumelo {

namespace {

// Compares the text with each choice's rawValue, exactly and with case. Unknown or empty text
// gives nothing.
template <typename Choice, std::size_t count>
std::optional<Choice> withRawValue(const QString &text, const std::array<Choice, count> &choices)
{
    const auto found = std::ranges::find(choices, text, [](Choice choice) { return rawValue(choice); });
    return found == choices.end() ? std::nullopt : std::optional(*found);
}

int bitrateOf(AudioQualityPreset preset)
{
    using namespace audioSettings;
    switch (preset) {
    case AudioQualityPreset::compact:
        return 128;
    case AudioQualityPreset::standard:
        return 192;
    case AudioQualityPreset::high:
        return 256;
    case AudioQualityPreset::custom:
        // Zero counts as unset and gives the fallback of 192. Other values are clamped: 64 becomes
        // 96, 400 becomes 320.
        const int stored = customBitrateKbps.get();
        return stored == 0 ? customBitrateKbps.fallback
                           : std::clamp(stored, lowestBitrateKbps, highestBitrateKbps);
    }
    Q_UNREACHABLE();
}

} // namespace

// The bitrates in these texts repeat those in bitrateOf, so the two must change together.
QString rawValue(AudioQualityPreset preset)
{
    switch (preset) {
    case AudioQualityPreset::compact:
        return "Kompakt · 128 kb/s";
    case AudioQualityPreset::standard:
        return "Standard · 192 kb/s";
    case AudioQualityPreset::high:
        return "Hoch · 256 kb/s";
    case AudioQualityPreset::custom:
        return "Benutzerdefiniert";
    }
    Q_UNREACHABLE();
}

QString rawValue(AudioBitrateMode mode)
{
    return mode == AudioBitrateMode::vbr ? "VBR" : "CBR";
}

std::optional<AudioQualityPreset> parseAudioQualityPreset(const QString &text)
{
    return withRawValue(text, allAudioQualityPresets);
}

std::optional<AudioBitrateMode> parseAudioBitrateMode(const QString &text)
{
    return withRawValue(text, allAudioBitrateModes);
}

EncoderSettings currentEncoderSettings()
{
    using namespace audioSettings;
    const auto preset = parseAudioQualityPreset(qualityPreset.get()).value_or(AudioQualityPreset::standard);
    const auto mode = parseAudioBitrateMode(bitrateMode.get()).value_or(AudioBitrateMode::cbr);
    // The stored mode counts only for the custom preset. With VBR stored and the high preset
    // chosen, the result is CBR at 256.
    return {
        .mode = preset == AudioQualityPreset::custom ? mode : AudioBitrateMode::cbr,
        .bitrateKbps = bitrateOf(preset),
        .vbrQuality = std::clamp(vbrQuality.get(), 0, lowestVBRQuality),
    };
}

Arguments encoderArguments(const EncoderSettings &settings)
{
    // Just one of the two values is used: VBR with quality 2 gives "-q:a 2", CBR at 192 gives
    // "-b:a 192k".
    if (settings.mode == AudioBitrateMode::vbr)
        return {"-codec:a", "libmp3lame", "-q:a", QString::number(settings.vbrQuality)};
    return {"-codec:a", "libmp3lame", "-b:a", formatted("%1k", settings.bitrateKbps)};
}

} // namespace brumelo
