#include "app/settings/Sections.h"
#include "audiofiles/AudioQuality.h"
#include "base/Text.h"
#include "widgets/Form.h"
#include "widgets/controls/Label.h"
#include "widgets/controls/Pickers.h"

#include <QSlider>
#include <QWheelEvent>

namespace brumelo {

namespace {

/// Offers the stored texts of `values` and keeps `setting` at the one chosen.
Picker *settingPicker(const QString &title, const Setting<QString> &setting, const auto &values)
{
    std::vector<Picker::Choice> choices;
    for (const auto value : values)
        choices.push_back({rawValue(value), rawValue(value)});
    auto *picker = named(new Picker(title, choices), setting.key);
    picker->setValue(setting.get());
    QObject::connect(picker, &Picker::picked,
                     [&setting](const QVariant &value) { setting.remember(value.toString()); });
    return picker;
}

/// Leaves the wheel to the form, so that scrolling past never changes a setting.
class Slider : public QSlider
{
public:
    Slider() : QSlider(Qt::Horizontal) {}

protected:
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
};

struct SliderScale
{
    int minimum;
    int maximum;
    int step;
    QString valuePattern;
};

QWidget *sliderRow(const QString &title, const Setting<int> &setting, const SliderScale &scale)
{
    auto *slider = named(new Slider, setting.key, title);
    slider->setRange(scale.minimum / scale.step, scale.maximum / scale.step);
    slider->setPageStep(1);
    slider->setValue(setting.get() / scale.step);

    Label *value = label(formatted(scale.valuePattern, setting.get()), TextStyle::body, Tone::secondary);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(
        value->fontMetrics().horizontalAdvance(formatted(scale.valuePattern, scale.maximum)) + 12);
    QObject::connect(slider, &QSlider::valueChanged, value, [&setting, scale, value](int position) {
        setting.remember(position * scale.step);
        value->setText(formatted(scale.valuePattern, position * scale.step));
    });
    return formRow(title, expanding(row({expanding(slider), value})));
}

} // namespace

QWidget *audioQualitySection()
{
    using namespace audioSettings;
    Picker *preset = settingPicker("Qualität", qualityPreset, allAudioQualityPresets);
    Picker *mode = settingPicker("Bitratenmodus", bitrateMode, allAudioBitrateModes);
    QWidget *modeRow = formRow("Bitratenmodus", mode);
    QWidget *cbrRow =
        sliderRow("CBR-Bitrate", customBitrateKbps, {lowestBitrateKbps, highestBitrateKbps, 8, "%1 kb/s"});
    QWidget *vbrRow = sliderRow("VBR-Qualität", vbrQuality, {0, lowestVBRQuality, 1, "%1 · höher = kleiner"});
    QWidget *section = formSection(
        "Audio-Konvertierung und Editor",
        {
            formRow("Qualität", preset),
            modeRow,
            cbrRow,
            vbrRow,
            caption(
                "Diese Einstellung gilt für Audioimporte, Reparaturen und Exporte aus dem Audioeditor. Standard ist MP3 CBR mit 192 kb/s."),
        });

    const auto refresh = [=] {
        const bool isCustom = parseAudioQualityPreset(qualityPreset.get()) == AudioQualityPreset::custom;
        const bool isCbr = parseAudioBitrateMode(bitrateMode.get()) == AudioBitrateMode::cbr;
        modeRow->setVisible(isCustom);
        cbrRow->setVisible(isCustom && isCbr);
        vbrRow->setVisible(isCustom && !isCbr);
    };
    QObject::connect(preset, &Picker::picked, section, refresh);
    QObject::connect(mode, &Picker::picked, section, refresh);
    refresh();
    return section;
}

} // namespace brumelo
